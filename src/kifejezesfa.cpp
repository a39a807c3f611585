// kifejezesfa.cpp — recording an expression line's reductions as a tree.
#include "kifejezesfa.h"

#include <algorithm>
#include <utility>

#include "muveletek.h"
#include "sorkornyezet.h"
#include "tabla.h"
#include "tablak.h"
#include "uzenetek.h"
#include "verem.h"

// Appends a node and returns its index. Nodes refer to each other by index because the vector may
// move its elements as it grows.
std::size_t Kifejezesfa::uj_csomopont(const Muvelet* m, const Nev& nev, const Tablak& tablak,
                                      const Sorkornyezet& kornyezet) {
  Fa_csomopont cs;
  cs.muvelet = m;
  cs.nev = nev;
  // A recorded failure of the name comes first, then a table that bears it. Only a leaf gets the
  // missing-table message; an operator's node with neither stays without one.
  if (const Nev* hiba = kornyezet.Hiba(nev)) {
    cs.uzenet = *hiba;
  } else if ((cs.tabla = tablak.Tabla_mut(nev)) != nullptr) {
    // The row count is copied now, as the table may have changed by the time the tree is read.
    cs.sorok = cs.tabla->sorok_szama();
  } else if (m == nullptr) {
    cs.uzenet = Nev(std::string(uzenet::nincs_tabla) + nev.szoveg());
  }
  csomopontok_.push_back(std::move(cs));
  return csomopontok_.size() - 1;
}

// An operand that names a result of this line is that result's node;
// any other table operand is a leaf. Results taken off that no argument
// names (a text joined from several operands) still hang below.
void Kifejezesfa::operandusok(const Muvelet& m, const Nev& elso, const Nev& masodik,
                              std::span<const Elem> levett, const Tablak& tablak,
                              const Sorkornyezet& kornyezet) {
  std::vector<std::size_t> eredmenyek;  // the results taken off, topmost first
  for (auto e = levett.rbegin(); e != levett.rend(); ++e)
    if (e->csomopont != Elem::nincs_csomopont) eredmenyek.push_back(e->csomopont);
  gyerekek_.clear();
  const Nev* tablai[] = {&elso, &masodik};
  for (int i = 0; i < m.tabla_operandusok(); ++i) {
    // Operands are matched to results by name, topmost first.
    auto talalt = std::find_if(eredmenyek.begin(), eredmenyek.end(),
                               [&](std::size_t cs) { return csomopontok_[cs].nev == *tablai[i]; });
    if (talalt != eredmenyek.end()) {
      gyerekek_.push_back(*talalt);
      // A matched result is taken out so that it hangs below one operand only; a second operand of
      // the same name must find another result or become a leaf.
      eredmenyek.erase(talalt);
    } else {
      gyerekek_.push_back(uj_csomopont(nullptr, *tablai[i], tablak, kornyezet));
    }
  }
  // Reversed again, so the leftovers follow in stack order, bottom first. They push the child
  // count above the operator's table operands, which makes `keplet` refuse the line.
  gyerekek_.insert(gyerekek_.end(), eredmenyek.rbegin(), eredmenyek.rend());
  // With two table operands both names are tables; with one, the second name is the argument.
  argumentum_ = m.tabla_operandusok() < 2 ? masodik : Nev();
}

// Relies on `operandusok` having run for the same operator. Emptying the pending fields keeps one
// reduction's children, plan and argument from leaking into the next.
std::size_t Kifejezesfa::redukcio(const Muvelet& m, const Nev& eredmeny, const Tablak& tablak,
                                  const Sorkornyezet& kornyezet) {
  const std::size_t cs = uj_csomopont(&m, eredmeny, tablak, kornyezet);
  csomopontok_[cs].gyerekek = std::exchange(gyerekek_, {});
  csomopontok_[cs].terv = std::exchange(terv_, {});
  csomopontok_[cs].argumentum = std::exchange(argumentum_, {});
  return cs;
}

void Kifejezesfa::vege(const Nev& eredmeny, const Verem& verem, const Tablak& tablak,
                       const Sorkornyezet& kornyezet) {
  const std::span<const Elem> elemek = verem.Elemek();
  // The last reduction is the root only if it alone is left on the stack and bears the delivered
  // name.
  if (elemek.size() == 1 && elemek[0].csomopont != Elem::nincs_csomopont &&
      csomopontok_[elemek[0].csomopont].nev == eredmeny) {
    gyoker_ = elemek[0].csomopont;
    return;
  }
  const bool hibas = kornyezet.Hiba(eredmeny) != nullptr;
  gyoker_ = uj_csomopont(nullptr, eredmeny, tablak, kornyezet);
  csomopontok_[gyoker_].kifejezes_hiba = hibas;
  // Unfinished reductions stay reachable as children of the new root; having children without an
  // operator also tells `keplet` that there is no formula.
  for (const Elem& e : elemek)
    if (e.csomopont != Elem::nincs_csomopont) csomopontok_[gyoker_].gyerekek.push_back(e.csomopont);
}
