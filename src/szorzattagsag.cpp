// szorzattagsag.cpp — which row texts a product holds.
#include "szorzattagsag.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "sorolvaso.h"

Szorzattagsag::Szorzattagsag(std::vector<const Tabla_rek*> tenyezok)
    : tenyezok_(std::move(tenyezok)) {
  halmazok_.reserve(tenyezok_.size());
  for (const Tabla_rek* t : tenyezok_)
    halmazok_.emplace_back(*t, false);
}

// Calls teendo(darabok) for every split of the row text into a row of each
// factor: darabok holds the pieces, one per factor. Which pieces can still
// be followed by rows of the factors after them is worked out first, from
// the last factor back, so the walk tries no dead end.
template <class Teendo>
void Szorzattagsag::bontasonkent(std::string_view sor, Teendo&& teendo) {
  const std::size_t k = tenyezok_.size();
  // Piece j starts at kezdet[j]: the row's start, or just after a comma;
  // a piece ends at a comma or at the row's end (veg[m]).
  std::vector<std::size_t>& kezdet = munka_.kezdet;
  std::vector<std::size_t>& veg = munka_.veg;
  kezdet.assign(1, 0);
  veg.clear();
  for (std::size_t i = sor.find(','); i != std::string_view::npos; i = sor.find(',', i + 1)) {
    veg.push_back(i);
    kezdet.push_back(i + 1);
  }
  veg.push_back(sor.size());
  const std::size_t m = veg.size() - 1;  // the commas
  auto darab = [&](std::size_t j, std::size_t e) {
    return sor.substr(kezdet[j], veg[e] - kezdet[j]);
  };
  // folytathato[i * (m + 1) + j]: factors i.. cover the text from kezdet[j].
  std::vector<char>& folytathato = munka_.folytathato;
  folytathato.assign(k * (m + 1), 0);
  for (std::size_t j = 0; j <= m; ++j)
    folytathato[(k - 1) * (m + 1) + j] = halmazok_[k - 1].tartalmaz(darab(j, m));
  for (std::size_t i = k - 1; i-- > 0;)
    for (std::size_t j = 0; j <= m; ++j)
      for (std::size_t e = j; e < m && !folytathato[i * (m + 1) + j]; ++e)
        folytathato[i * (m + 1) + j] =
            folytathato[(i + 1) * (m + 1) + e + 1] && halmazok_[i].tartalmaz(darab(j, e));
  if (!folytathato[0]) return;

  // A walk over the splits, with the piece each factor has so far, where
  // each piece starts and the next end to try.
  std::vector<std::string_view>& darabok = munka_.darabok;
  std::vector<std::size_t>& eleje = munka_.eleje;
  std::vector<std::size_t>& kovetkezo = munka_.kovetkezo;
  darabok.assign(k, {});
  eleje.assign(k, 0);
  kovetkezo.assign(k, 0);
  std::size_t i = 0;
  for (;;) {
    if (i + 1 == k) {
      darabok[i] = darab(eleje[i], m);
      teendo(darabok.data());
      if (i == 0) return;
      --i;
      continue;
    }
    const std::size_t j = eleje[i];
    std::size_t e = kovetkezo[i];
    while (e < m &&
           !(folytathato[(i + 1) * (m + 1) + e + 1] && halmazok_[i].tartalmaz(darab(j, e))))
      ++e;
    if (e == m) {
      if (i == 0) return;
      --i;
      continue;
    }
    darabok[i] = darab(j, e);
    kovetkezo[i] = e + 1;
    ++i;
    eleje[i] = kovetkezo[i] = e + 1;
  }
}

bool Szorzattagsag::tartalmaz(std::string_view sor) {
  bool van = false;
  bontasonkent(sor, [&](const std::string_view*) { van = true; });
  return van;
}

void Szorzattagsag::bontasonkent(std::string_view sor, Bontasok& bontasok) {
  bontasonkent(sor, [&](const std::string_view* darabok) {
    bontasok.darabok.insert(bontasok.darabok.end(), darabok, darabok + bontasok.k);
  });
}

// The rows of each factor that the pieces name, then every combination of
// them, by its position in the product.
std::vector<std::uint64_t> Szorzattagsag::bontasok_helyei(const Bontasok& bontasok) const {
  const std::size_t k = bontasok.k;
  std::vector<std::unordered_map<std::string_view, std::vector<std::size_t>>> sorai(k);
  for (std::size_t d = 0; d < bontasok.darabok.size(); ++d)
    sorai[d % k][bontasok.darabok[d]];
  std::vector<std::uint64_t> lepes(k, 1);  // how far apart the positions of one factor's rows are
  for (std::size_t i = k; i-- > 0;) {
    std::size_t r = 0;
    soronkent(*tenyezok_[i], [&](std::string_view sor) {
      if (auto it = sorai[i].find(sor); it != sorai[i].end()) it->second.push_back(r);
      ++r;
    });
    if (i > 0) lepes[i - 1] = lepes[i] * tenyezok_[i]->sorok_szama();
  }

  std::vector<std::uint64_t> helyek;
  std::vector<const std::vector<std::size_t>*> listak(k);
  std::vector<std::size_t> szamlalo(k);
  for (std::size_t eleje = 0; eleje < bontasok.darabok.size(); eleje += k) {
    for (std::size_t i = 0; i < k; ++i)
      listak[i] = &sorai[i].at(bontasok.darabok[eleje + i]);
    // Every combination of the listed rows, as an odometer.
    std::fill(szamlalo.begin(), szamlalo.end(), 0);
    for (;;) {
      std::uint64_t hely = 0;
      for (std::size_t i = 0; i < k; ++i)
        hely += (*listak[i])[szamlalo[i]] * lepes[i];
      helyek.push_back(hely);
      std::size_t i = k;
      while (i > 0 && ++szamlalo[i - 1] == listak[i - 1]->size())
        szamlalo[--i] = 0;
      if (i == 0) break;
    }
  }
  std::sort(helyek.begin(), helyek.end());
  helyek.erase(std::unique(helyek.begin(), helyek.end()), helyek.end());
  return helyek;
}
