// kifejezesfa.cpp — recording an expression line's reductions as a tree.
#include "kifejezesfa.h"

#include <algorithm>
#include <utility>

#include "muveletek.h"
#include "sorkornyezet.h"
#include "tabla.h"
#include "tablak.h"

void Kifejezesfa::levesz(std::size_t db) {
  levett_.clear();
  for (; db > 0 && !tukor_.empty(); --db) {
    if (tukor_.back() >= 0) levett_.push_back(static_cast<std::size_t>(tukor_.back()));
    tukor_.pop_back();
  }
  if (!tukor_.empty()) tukor_.pop_back();  // the operator
}

std::size_t Kifejezesfa::uj_csomopont(const Muvelet* m, const Nev& nev, const Tablak& tablak,
                                      const Sorkornyezet& kornyezet) {
  Fa_csomopont cs;
  cs.muvelet = m;
  cs.nev = nev;
  if (const Nev* hiba = kornyezet.Hiba(nev)) {
    cs.uzenet = *hiba;
  } else if ((cs.tabla = tablak.Tabla_mut(nev)) != nullptr) {
    cs.sorok = cs.tabla->sorok_szama();
  }
  csomopontok_.push_back(std::move(cs));
  return csomopontok_.size() - 1;
}

// An operand that names a result of this line is that result's node;
// any other table operand is a leaf. Results taken off that no argument
// names (a text joined from several operands) still hang below.
void Kifejezesfa::operandusok(const Muvelet& m, const Nev& elso, const Nev& masodik,
                              const Tablak& tablak, const Sorkornyezet& kornyezet) {
  gyerekek_.clear();
  const Nev* tablai[] = {&elso, &masodik};
  for (int i = 0; i < m.tabla_operandusok; ++i) {
    auto talalt = std::find_if(levett_.begin(), levett_.end(),
                               [&](std::size_t cs) { return csomopontok_[cs].nev == *tablai[i]; });
    if (talalt != levett_.end()) {
      gyerekek_.push_back(*talalt);
      levett_.erase(talalt);
    } else {
      gyerekek_.push_back(uj_csomopont(nullptr, *tablai[i], tablak, kornyezet));
    }
  }
  gyerekek_.insert(gyerekek_.end(), levett_.rbegin(), levett_.rend());
  levett_.clear();
}

void Kifejezesfa::redukcio(const Muvelet& m, const Nev& eredmeny, const Tablak& tablak,
                           const Sorkornyezet& kornyezet) {
  const std::size_t cs = uj_csomopont(&m, eredmeny, tablak, kornyezet);
  csomopontok_[cs].gyerekek = std::exchange(gyerekek_, {});
  csomopontok_[cs].terv = std::exchange(terv_, {});
  tukor_.push_back(static_cast<std::ptrdiff_t>(cs));
}

std::size_t Kifejezesfa::gyoker(const Nev& eredmeny, const Tablak& tablak,
                                const Sorkornyezet& kornyezet) {
  if (tukor_.size() == 1 && tukor_.back() >= 0 &&
      csomopontok_[static_cast<std::size_t>(tukor_.back())].nev == eredmeny)
    return static_cast<std::size_t>(tukor_.back());
  const std::size_t gyoker = uj_csomopont(nullptr, eredmeny, tablak, kornyezet);
  for (std::ptrdiff_t elem : tukor_)
    if (elem >= 0) csomopontok_[gyoker].gyerekek.push_back(static_cast<std::size_t>(elem));
  return gyoker;
}
