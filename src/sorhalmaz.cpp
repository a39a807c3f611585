// sorhalmaz.cpp — sets of row texts, for union and difference.
#include "sorhalmaz.h"

#include <algorithm>
#include <bit>
#include <optional>
#include <string_view>
#include <vector>

#include "parhuzamos.h"
#include "sorolvaso.h"
#include "szoveg.h"

namespace {

constexpr std::uint64_t ures = 0;  // a slot holds a row's place plus one
constexpr std::uint64_t hely_maszk = (std::uint64_t{1} << 40) - 1;
constexpr std::uint64_t cimke_maszk = ~hely_maszk;
// The text each thread looks up in one round of a large lookup.
constexpr std::size_t tagsag_darabmeret = std::size_t{4} << 20;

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
  return (ertek & cimke_maszk) == (h & cimke_maszk) && sorok_[(ertek & hely_maszk) - 1] == sor;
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
  sorok_.reserve(tabla.sorok_szama());
  kotegenkent(tabla, [this](const Koteg& koteg) { betesz(koteg); });
}

void Sorhalmaz::betesz(const std::vector<std::string_view>& sorok) {
  while (2 * (sorok_.size() + sorok.size()) > helyek_.size())
    novel();
  kotegekben(
      [&](auto&& sor_teendo) {
        for (std::string_view sor : sorok)
          sor_teendo(sor);
      },
      [this](const Koteg& k) { betesz(k); });
}

// Hashes a batch and reads the first slots of all its rows, so that those
// memory reads overlap, then calls teendo(batch). A first slot whose tag
// matches mostly holds the row itself, so the text it will be compared
// with is asked for too, for the whole batch before any is compared.
template <class Teendo>
void Sorhalmaz::kotegenkent(Koteg& k, Teendo&& teendo) const {
  for (std::size_t j = 0; j < k.db; ++j)
    k.h[j] = szoveg_hash(k.sorok[j]);
  for (std::size_t j = 0; j < k.db; ++j)
    k.elso[j] = helyek_[k.h[j] & maszk_];
  for (std::size_t j = 0; j < k.db; ++j)
    if (k.elso[j] != ures && (k.elso[j] & cimke_maszk) == (k.h[j] & cimke_maszk))
      elore_betolt(sorok_[(k.elso[j] & hely_maszk) - 1].data());
  teendo(k);
}

// The rows that sorai(sor_teendo) hands to sor_teendo, a batch at a time.
template <class Sorai, class Teendo>
void Sorhalmaz::kotegekben(Sorai&& sorai, Teendo&& teendo) const {
  Koteg koteg;
  sorai([&](std::string_view sor) {
    koteg.sorok[koteg.db++] = sor;
    if (koteg.db < Koteg::meret) return;
    kotegenkent(koteg, teendo);
    koteg.elso_szam += koteg.db;
    koteg.db = 0;
  });
  kotegenkent(koteg, teendo);
}

// The rows of a contiguous table, a batch at a time.
template <class Teendo>
void Sorhalmaz::kotegenkent(const Tabla_rek& tabla, Teendo&& teendo) const {
  kotegekben([&](auto&& sor_teendo) { soronkent(tabla, sor_teendo); }, teendo);
}

void Sorhalmaz::betesz(const Koteg& koteg) {
  for (std::size_t j = 0; j < koteg.db; ++j) {
    // A first slot that looked empty before the batch may since have taken
    // a row of the same batch.
    const std::uint64_t h = koteg.h[j];
    const std::size_t i =
        keres(koteg.sorok[j], h, koteg.elso[j] != ures ? koteg.elso[j] : helyek_[h & maszk_]);
    if (helyek_[i] == ures) {
      sorok_.push_back(koteg.sorok[j]);
      helyek_[i] = (h & cimke_maszk) | sorok_.size();
    }
    if (sorhelyekkel_) sorhely_[koteg.elso_szam + j] = i;
  }
}

// Twice the slots, every row placed again.
void Sorhalmaz::novel() {
  helyek_.assign(2 * helyek_.size(), ures);
  maszk_ = helyek_.size() - 1;
  for (std::size_t r = 0; r < sorok_.size(); ++r) {
    const std::uint64_t h = szoveg_hash(sorok_[r]);
    std::size_t i = h & maszk_;
    while (helyek_[i] != ures)
      i = (i + 1) & maszk_;
    helyek_[i] = (h & cimke_maszk) | (r + 1);
  }
  sorhely_.clear();  // the slots of the first rows are gone
  sorhelyekkel_ = false;
}

bool Sorhalmaz::tartalmaz(std::string_view sor) const {
  const std::uint64_t h = szoveg_hash(sor);
  return helyek_[keres(sor, h, helyek_[h & maszk_])] != ures;
}

// A large stored text is looked up in pieces on several threads, each
// piece's answers gathered apart and then joined in order.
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
  std::vector<std::vector<char>> darabok(szalak_szama());
  korokben(
      *szoveg, tagsag_darabmeret,
      [&](std::size_t i, std::string_view darab) {
        darabok[i].clear();
        kotegekben([&](auto&& sorra) { szoveg_sorai(darab, sorra); }, valaszol(darabok[i]));
      },
      [&](std::size_t i) { bent.insert(bent.end(), darabok[i].begin(), darabok[i].end()); });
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
