// kombinaciok.h — walking the rows of a product or of a table of chosen
// combinations, whose rows are combinations of their factors' rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "tabla.h"

using Tenyezok_sorai = std::vector<Sorindex>;

// The rows of each factor, by row number.
inline Tenyezok_sorai tenyezok_sorai(const std::vector<const Tabla_rek*>& tenyezok) {
  Tenyezok_sorai sorok;
  sorok.reserve(tenyezok.size());
  for (const Tabla_rek* t : tenyezok)
    sorok.emplace_back(*t);
  return sorok;
}

// Composes the text of one combination after another: the rows of every
// factor but the last, each followed by ",", then the last factor's row.
// Consecutive combinations mostly share their first factors' rows, so that
// part is composed again only from the first factor whose row changed.
class Kombinacio_szoveg {
 public:
  explicit Kombinacio_szoveg(const Tenyezok_sorai& sorok)
      : sorok_(sorok),
        eleje_sorai_(sorok.size(), std::numeric_limits<std::size_t>::max()),
        eleje_hossza_(sorok.size(), 0) {}

  // The part before the last factor's row, for the combination `szamok`
  // (one row number per factor).
  template <class Szam>
  std::string_view eleje(const Szam* szamok) {
    const std::size_t k = sorok_.size();
    std::size_t i = 0;
    while (i + 1 < k && eleje_sorai_[i] == szamok[i])
      ++i;
    if (i + 1 < k) {
      eleje_.resize(eleje_hossza_[i]);
      for (; i + 1 < k; ++i) {
        eleje_sorai_[i] = szamok[i];
        (eleje_ += sorok_[i][szamok[i]]) += ',';
        eleje_hossza_[i + 1] = eleje_.size();
      }
    }
    return eleje_;
  }
  // The last factor's row; it is followed in memory by its "\n".
  template <class Szam>
  std::string_view utolso(const Szam* szamok) const {
    return sorok_.back()[szamok[sorok_.size() - 1]];
  }

 private:
  const Tenyezok_sorai& sorok_;
  std::string eleje_;
  std::vector<std::size_t> eleje_sorai_;   // the rows eleje_ was composed of
  std::vector<std::size_t> eleje_hossza_;  // where each factor's row starts in eleje_
};

// Calls teendo(szamok) for every combination of the rows of all factors but
// the last, in order; szamok holds a row number per factor, the last one
// left to the caller. A teendo that returns bool ends the walk with false,
// as it does in every walk below.
template <class Teendo>
void elotagonkent(const Tenyezok_sorai& sorok, Teendo&& teendo) {
  const std::size_t k = sorok.size();
  for (const auto& s : sorok)
    if (s.size() == 0) return;
  std::vector<std::size_t> szamok(k, 0);
  for (;;) {
    if (!tovabb(teendo, szamok)) return;
    std::size_t i = k - 1;
    while (i > 0 && ++szamok[i - 1] == sorok[i - 1].size())
      szamok[--i] = 0;
    if (i == 0) return;
  }
}

// Calls teendo(szamok) for every combination of a product, in order: the
// first factor's rows in order, each with every combination of the factors
// after it.
template <class Teendo>
void szorzatkent(const Tenyezok_sorai& sorok, Teendo&& teendo) {
  const std::size_t utolso = sorok.size() - 1;
  elotagonkent(sorok, [&](std::vector<std::size_t>& szamok) {
    for (szamok[utolso] = 0; szamok[utolso] < sorok[utolso].size(); ++szamok[utolso])
      if (!tovabb(teendo, static_cast<const std::size_t*>(szamok.data()))) return false;
    return true;
  });
}

// Calls teendo(eleje, utolso) for every combination of a product's rows in
// order but those at the positions `kihagyott` lists (ascending): the text
// before the last factor's row, and that row, followed in memory by its
// "\n".
template <class Teendo>
void kihagyasokkal(const Tenyezok_sorai& sorok, const std::vector<std::uint64_t>& kihagyott,
                   Teendo&& teendo) {
  Kombinacio_szoveg szoveg(sorok);
  const Sorindex& utolso = sorok.back();
  std::uint64_t hely = 0;
  auto kovetkezo = kihagyott.begin();
  elotagonkent(sorok, [&](const std::vector<std::size_t>& szamok) {
    const std::string_view eleje = szoveg.eleje(szamok.data());
    for (std::size_t r = 0; r < utolso.size(); ++r, ++hely) {
      if (kovetkezo != kihagyott.end() && *kovetkezo == hely) {
        ++kovetkezo;
        continue;
      }
      if (!tovabb(teendo, eleje, utolso[r])) return false;
    }
    return true;
  });
}

// Calls teendo(sor) for every row text of a product with rows left out, in
// order. Its combinations' texts are composed in a buffer that the next one
// reuses.
template <class Teendo>
void szurt_sorai(const Szurt_szorzat& szurt, Teendo&& teendo) {
  bool megy = true;
  auto tovabbad = [&](std::string_view sor) { return megy = tovabb(teendo, sor); };
  if (szurt.elotte != nullptr) soronkent(*szurt.elotte, tovabbad);
  std::string sor;
  if (megy)
    kihagyasokkal(tenyezok_sorai(szurt.tenyezok), szurt.kihagyott,
                  [&](std::string_view eleje, std::string_view utolso) {
                    (sor = eleje) += utolso;
                    return tovabbad(sor);
                  });
  if (megy && szurt.utana != nullptr) soronkent(*szurt.utana, tovabbad);
}

// Calls teendo(szamok) for every row of a product or a table of
// combinations, in order; the row numbers are std::size_t for a product and
// Sorszam for kept combinations.
template <class Teendo>
void kombinaciokent(const Tabla_rek& tabla, const Tenyezok_sorai& sorok, Teendo&& teendo) {
  if (const Kapcsolt* kapcsolt = std::get_if<Kapcsolt>(&tabla.sorok)) {
    // The rows that kept combinations take of the later factors lie
    // anywhere in them (those of the first factor ascend). Those of a
    // factor too large for the processor's caches are asked for some
    // combinations ahead: where they are first, then their texts.
    constexpr std::size_t hely_elore = 16, szoveg_elore = 8, nagy = std::size_t{1} << 15;
    std::vector<std::size_t> nagyok;
    for (std::size_t f = 1; f < sorok.size(); ++f)
      if (sorok[f].size() >= nagy) nagyok.push_back(f);
    const Kombinaciolista& kombinaciok = kapcsolt->kombinaciok;
    const std::size_t n = kombinaciok.size();
    for (std::size_t i = 0; i < n; ++i) {
      if (!nagyok.empty() && i + hely_elore < n) {
        const Sorszam* hely = kombinaciok[i + hely_elore];
        const Sorszam* szoveg = kombinaciok[i + szoveg_elore];
        for (const std::size_t f : nagyok) {
          sorok[f].helyet_betolt(hely[f]);
          sorok[f].szoveget_betolt(szoveg[f]);
        }
      }
      if (!tovabb(teendo, kombinaciok[i])) return;
    }
    return;
  }
  szorzatkent(sorok, teendo);
}

// The row texts of a table that is not a projection, as sorszovegenkent
// gives them.
template <class Teendo>
void sajat_sorszovegei(const Tabla_rek& tabla, Teendo&& teendo) {
  if (tabla.folytonos()) {
    soronkent(tabla, teendo);
    return;
  }
  if (const Szurt_szorzat* szurt = std::get_if<Szurt_szorzat>(&tabla.sorok)) {
    szurt_sorai(*szurt, teendo);
    return;
  }
  const auto sorok = tenyezok_sorai(tenyezoi(tabla));
  Kombinacio_szoveg szoveg(sorok);
  const std::size_t kell = static_cast<std::size_t>(tabla.oszlopszam() - 1);
  std::string sor;
  kombinaciokent(tabla, sorok, [&](const auto* szamok) {
    (sor = szoveg.eleje(szamok)) += szoveg.utolso(szamok);
    sor.append(hianyzo_vesszok(sor, kell), ',');
    return tovabb(teendo, std::string_view(sor));
  });
}

// Calls teendo(row, cells) for every row of a text of rows each followed by
// "\n", its cells cut as sor_cellai cuts them into `oszlopszam` (at least
// one), while teendo goes on; whether it took every row. The commas and
// line feeds of all the rows are found in one pass.
template <class Teendo>
bool szoveg_cellai(std::string_view szoveg, int oszlopszam, std::vector<std::string_view>& cellak,
                   Teendo& teendo) {
  cellak.resize(static_cast<std::size_t>(oszlopszam));
  std::string_view* const elso = cellak.data();
  std::string_view* const utolso = elso + oszlopszam - 1;
  std::string_view* cella = elso;
  const char* sor = szoveg.data();
  const char* p = sor;  // where the next cell starts
  auto resz = [](const char* eleje, const char* veg) {
    return std::string_view(eleje, static_cast<std::size_t>(veg - eleje));
  };
  return vesszok_es_sorvegek(szoveg.data(), szoveg.data() + szoveg.size(), [&](const char* jel) {
    if (*jel == ',') {
      if (cella != utolso) {
        *cella++ = resz(p, jel);
        p = jel + 1;
      }
      return true;
    }
    // A row with too few commas: its last cells are empty.
    for (; cella != utolso; ++cella, p = jel)
      *cella = resz(p, jel);
    *cella = resz(p, jel);
    const bool megy = tovabb(teendo, resz(sor, jel), static_cast<const std::string_view*>(elso));
    sor = p = jel + 1;
    cella = elso;
    return megy;
  });
}

// Calls teendo(row, cells) for every row of a table that is not a
// projection, in order, its cells cut as sor_cellai cuts them into
// `oszlopszam` (at least one). Stored rows are cut in one pass over their
// text.
template <class Teendo>
void cellankent(const Tabla_rek& tabla, int oszlopszam, Teendo&& teendo) {
  std::vector<std::string_view> cellak;
  auto sorra = [&](std::string_view sor) {
    sor_cellai(sor, oszlopszam, cellak);
    return tovabb(teendo, sor, static_cast<const std::string_view*>(cellak.data()));
  };
  if (!tabla.folytonos()) {
    sajat_sorszovegei(tabla, sorra);
    return;
  }
  folytonos_reszei(
      tabla,
      [&](std::string_view szoveg) { return szoveg_cellai(szoveg, oszlopszam, cellak, teendo); },
      sorra);
}

// Calls teendo(cells) for every row of a projection, in order, with the
// cells of its source row that it keeps, in its order.
template <class Teendo>
void vetitett_cellai(const Vetitett& v, Teendo&& teendo) {
  std::vector<std::string_view> megtartott(v.oszlopok.size());
  cellankent(*v.forras, v.vagas, [&](std::string_view, const std::string_view* cellak) {
    for (std::size_t i = 0; i < v.oszlopok.size(); ++i)
      megtartott[i] = cellak[v.oszlopok[i]];
    return tovabb(teendo, static_cast<const std::vector<std::string_view>&>(megtartott));
  });
}

// Calls teendo(row text) for every row of any table, in order. Row texts of
// combinations and projections are composed in a buffer that the next row
// reuses.
template <class Teendo>
void sorszovegenkent(const Tabla_rek& tabla, Teendo&& teendo) {
  const Vetitett* v = std::get_if<Vetitett>(&tabla.sorok);
  if (v == nullptr) {
    sajat_sorszovegei(tabla, teendo);
    return;
  }
  std::string sor;
  vetitett_cellai(*v, [&](const std::vector<std::string_view>& cellak) {
    sor = cellak[0];
    for (std::size_t i = 1; i < cellak.size(); ++i)
      (sor += ',') += cellak[i];
    return tovabb(teendo, std::string_view(sor));
  });
}
