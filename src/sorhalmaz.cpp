// sorhalmaz.cpp — sets of row texts, for union and difference.
#include "sorhalmaz.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "parhuzamos.h"
#include "sorlista.h"
#include "sorolvaso.h"
#include "szoveg.h"

namespace {

// A slot holds the address of a row's text under the top bits of its hash:
// the addresses that user space is given on the platforms this builds for
// fit in the low 48 bits.
constexpr std::uint64_t ures = 0;
constexpr std::uint64_t cim_maszk = (std::uint64_t{1} << 48) - 1;
constexpr std::uint64_t cimke_maszk = ~cim_maszk;
// The text that a thread looks up at a time in a large lookup.
constexpr std::size_t tagsag_darabmeret = std::size_t{4} << 20;
// The text that a thread puts in at a time when a large set is built.
constexpr std::size_t epites_darabmeret = std::size_t{1} << 20;

std::uint64_t rese_erteke(std::uint64_t h, const char* sor) {
  return (h & cimke_maszk) | reinterpret_cast<std::uintptr_t>(sor);
}

const char* sora(std::uint64_t ertek) {
  return reinterpret_cast<const char*>(static_cast<std::uintptr_t>(ertek & cim_maszk));
}

// Slots that the threads of a build share are read and claimed with the
// compiler's atomic operations (std::atomic_ref is missing from some of
// the standard libraries this builds with). A slot names a row text that
// was in place before the threads started, so no order beyond the slot's
// own is needed.
std::uint64_t olvasott(const std::uint64_t& rese) {
  return __atomic_load_n(&rese, __ATOMIC_RELAXED);
}
bool lefoglalta(std::uint64_t& rese, std::uint64_t& vart, std::uint64_t ertek) {
  return __atomic_compare_exchange_n(&rese, &vart, ertek, false, __ATOMIC_RELAXED,
                                     __ATOMIC_RELAXED);
}

// The row text whose first byte `eleje` is, up to the "\n" that follows it.
std::string_view sor_innen(const char* eleje) {
  const auto* vege = static_cast<const char*>(std::memchr(eleje, '\n', PTRDIFF_MAX));
  return {eleje, static_cast<std::size_t>(vege - eleje)};
}

}  // namespace

// The slot that holds the row text, or the empty slot that ends its search:
// a walk from its first slot, whose value was read already.
std::size_t Sorhalmaz::keres(std::string_view sor, std::uint64_t h, std::uint64_t ertek) const {
  std::size_t i = h & maszk_;
  for (; ertek != ures && !egyezik(ertek, h, sor); ertek = helyek_[i])
    i = (i + 1) & maszk_;
  return i;
}

bool Sorhalmaz::egyezik(std::uint64_t ertek, std::uint64_t h, std::string_view sor) const {
  if ((ertek & cimke_maszk) != (h & cimke_maszk)) return false;
  // memchr stops at the first "\n", so no byte past the set's row is read.
  const char* sajat = sora(ertek);
  return std::memchr(sajat, '\n', sor.size() + 1) == sajat + sor.size() &&
         std::memcmp(sajat, sor.data(), sor.size()) == 0;
}

// Up to `meret` rows, with their numbers, hashes and the values of their
// first slots.
struct Sorhalmaz::Koteg {
  static constexpr std::size_t meret = 16;
  std::size_t elso_szam = 0, db = 0;
  std::string_view sorok[meret];
  std::uint64_t h[meret], elso[meret];
};

Sorhalmaz::Sorhalmaz(const Tabla_rek& tabla, bool sorhelyekkel)
    : helyek_(std::bit_ceil(std::max<std::size_t>(16, 2 * tabla.sorok_szama())), ures),
      maszk_(helyek_.size() - 1),
      sorhely_(sorhelyekkel ? tabla.sorok_szama() : 0),
      sorhelyekkel_(sorhelyekkel) {
  if (const std::optional<std::string_view> szoveg =
          sorhelyekkel ? std::nullopt : szalakra_valo_szoveg(tabla)) {
    szalakon_epit(*szoveg);
    return;
  }
  kotegenkent(tabla, [this](const Koteg& koteg) { betesz(koteg); });
}

// A large stored text is put in by pieces on several threads at once, each
// thread's rows claiming their empty slots in one atomic step. Which of
// equal rows a slot then names depends on the threads' timing; what the set
// holds does not.
void Sorhalmaz::szalakon_epit(std::string_view szoveg) {
  const std::vector<std::string_view> darabok = szalakra_darabolva(szoveg, epites_darabmeret);
  std::atomic<std::size_t> db{0};
  szabad_szalakon(darabok.size(), [&](std::size_t, std::size_t i) {
    std::size_t ujak = 0;
    kotegekben([&](auto&& sorra) { szoveg_sorai(darabok[i], sorra); },
               [&](const Koteg& k) { egyszerre_betesz(k, ujak); });
    db += ujak;
  });
  db_ = db;
}

// Puts a batch's rows while other threads put theirs, counting in `ujak`
// the rows that were not held yet. A slot read empty may be claimed by
// another thread first; it then holds that thread's row, which is compared
// as any other.
void Sorhalmaz::egyszerre_betesz(const Koteg& k, std::size_t& ujak) {
  for (std::size_t j = 0; j < k.db; ++j) {
    const std::uint64_t h = k.h[j];
    std::size_t i = h & maszk_;
    std::uint64_t ertek = k.elso[j] != ures ? k.elso[j] : olvasott(helyek_[i]);
    for (;;) {
      if (ertek == ures) {
        if (lefoglalta(helyek_[i], ertek, rese_erteke(h, k.sorok[j].data()))) {
          ++ujak;
          break;
        }
        continue;
      }
      if (egyezik(ertek, h, k.sorok[j])) break;
      i = (i + 1) & maszk_;
      ertek = olvasott(helyek_[i]);
    }
  }
}

void Sorhalmaz::betesz(const Sorlista& sorok) {
  while (2 * (db_ + sorok.size()) > helyek_.size())
    novel();
  kotegekben(
      [&](auto&& sor_teendo) {
        sorok.mindegyik([&](std::string_view sor) {
          sor_teendo(sor);
          return true;
        });
      },
      [this](const Koteg& k) { betesz(k); });
}

// A batch's first step: its rows hashed and their first slots asked for.
void Sorhalmaz::hashel(Koteg& k) const {
  for (std::size_t j = 0; j < k.db; ++j) {
    k.h[j] = szoveg_hash(k.sorok[j]);
    elore_betolt(&helyek_[k.h[j] & maszk_]);
  }
}

// Its second, a batch later: the first slots read. A first slot whose tag
// matches mostly holds the row itself, so the text it will be compared
// with is asked for too, up to its "\n", which may lie in the next cache
// line.
void Sorhalmaz::slotjai(Koteg& k) const {
  for (std::size_t j = 0; j < k.db; ++j) {
    k.elso[j] = olvasott(helyek_[k.h[j] & maszk_]);
    if (k.elso[j] != ures && (k.elso[j] & cimke_maszk) == (k.h[j] & cimke_maszk)) {
      elore_betolt(sora(k.elso[j]));
      elore_betolt(sora(k.elso[j]) + k.sorok[j].size());
    }
  }
}

// The rows that sorai(sor_teendo) hands to sor_teendo, a batch at a time,
// three batches in flight, so that the memory each step reads has arrived
// by the next: the newest hashed, the one before it given its first
// slots, the oldest handed to teendo(batch). A slot read before the
// batches ahead of it were handed on may since have taken one of their
// rows; one that held a row holds it still.
template <class Sorai, class Teendo>
void Sorhalmaz::kotegekben(Sorai&& sorai, Teendo&& teendo) const {
  std::array<Koteg, 3> kotegek;
  std::size_t teli = 0;  // the batches filled
  auto lep = [&] {
    hashel(kotegek[teli % 3]);
    if (teli >= 1) slotjai(kotegek[(teli - 1) % 3]);
    if (teli >= 2) teendo(kotegek[(teli - 2) % 3]);
    ++teli;
  };
  sorai([&](std::string_view sor) {
    Koteg& k = kotegek[teli % 3];
    if (k.db == 0) k.elso_szam = teli * Koteg::meret;
    k.sorok[k.db++] = sor;
    if (k.db < Koteg::meret) return;
    lep();
    kotegek[teli % 3].db = 0;
  });
  if (kotegek[teli % 3].db > 0) lep();
  if (teli >= 1) slotjai(kotegek[(teli - 1) % 3]);
  if (teli >= 2) teendo(kotegek[(teli - 2) % 3]);
  if (teli >= 1) teendo(kotegek[(teli - 1) % 3]);
}

// The rows of a contiguous table, a batch at a time.
template <class Teendo>
void Sorhalmaz::kotegenkent(const Tabla_rek& tabla, Teendo&& teendo) const {
  kotegekben([&](auto&& sor_teendo) { soronkent(tabla, sor_teendo); }, teendo);
}

void Sorhalmaz::betesz(const Koteg& koteg) {
  for (std::size_t j = 0; j < koteg.db; ++j) {
    // A first slot that looked empty when it was read may since have taken
    // a row of this batch or the one before.
    const std::uint64_t h = koteg.h[j];
    const std::size_t i =
        keres(koteg.sorok[j], h, koteg.elso[j] != ures ? koteg.elso[j] : helyek_[h & maszk_]);
    if (helyek_[i] == ures) {
      helyek_[i] = rese_erteke(h, koteg.sorok[j].data());
      ++db_;
    }
    if (sorhelyekkel_) sorhely_[koteg.elso_szam + j] = i;
  }
}

// Twice the slots, every row placed again.
void Sorhalmaz::novel() {
  const std::vector<std::uint64_t> regiek = std::exchange(helyek_, {});
  helyek_.assign(2 * regiek.size(), ures);
  maszk_ = helyek_.size() - 1;
  for (const std::uint64_t regi : regiek) {
    if (regi == ures) continue;
    const char* sor = sora(regi);
    const std::uint64_t h = szoveg_hash(sor_innen(sor));
    std::size_t i = h & maszk_;
    while (helyek_[i] != ures)
      i = (i + 1) & maszk_;
    helyek_[i] = rese_erteke(h, sor);
  }
  sorhely_.clear();  // the slots of the first rows are gone
  sorhelyekkel_ = false;
}

bool Sorhalmaz::tartalmaz(std::string_view sor) const {
  const std::uint64_t h = szoveg_hash(sor);
  return helyek_[keres(sor, h, helyek_[h & maszk_])] != ures;
}

// A large stored text is looked up in pieces on several threads, each
// piece's answers gathered apart and handed on in order while the threads
// look up the pieces after it.
std::vector<char> Sorhalmaz::tagsag(const Tabla_rek& masik) const {
  std::vector<char> bent;
  bent.reserve(masik.sorok_szama());
  auto valaszol = [this](std::vector<char>& cel) {
    return [this, &cel](const Koteg& k) {
      for (std::size_t j = 0; j < k.db; ++j)
        cel.push_back(helyek_[keres(k.sorok[j], k.h[j], k.elso[j])] != ures);
    };
  };
  const std::optional<std::string_view> szoveg = szalakra_valo_szoveg(masik);
  if (!szoveg) {
    kotegenkent(masik, valaszol(bent));
    return bent;
  }
  const std::vector<std::string_view> darabok = szalakra_darabolva(*szoveg, tagsag_darabmeret);
  std::vector<std::vector<char>> valaszok(futoszalag_helyei());
  darabok_futoszalagon(
      darabok.size(),
      [&](std::size_t hely, std::size_t k) {
        valaszok[hely].clear();
        kotegekben([&](auto&& sorra) { szoveg_sorai(darabok[k], sorra); },
                   valaszol(valaszok[hely]));
      },
      [&](std::size_t hely) {
        bent.insert(bent.end(), valaszok[hely].begin(), valaszok[hely].end());
      });
  return bent;
}

std::vector<char> Sorhalmaz::talalatok(const Tabla_rek& masik) const {
  std::vector<char> talalt(helyek_.size());
  kotegenkent(masik, [&](const Koteg& k) {
    for (std::size_t j = 0; j < k.db; ++j)
      talalt[keres(k.sorok[j], k.h[j], k.elso[j])] = 1;
  });
  std::vector<char> bent(sorhely_.size());
  for (std::size_t r = 0; r < sorhely_.size(); ++r)
    bent[r] = talalt[sorhely_[r]];
  return bent;
}
