// sorolvaso.h — reading a table's rows, whatever its kind (tabla.h).
//
// Every decision made by a table's kind is made here: the questions that
// the operators, the join planner and the rendering ask of a table, and the
// walks over its rows. Each is a visit that names every kind (Fajtankent),
// so that a new kind stops the build wherever rows are read by kind. A
// reader that does not take some kinds says which it takes; a table of
// another kind reaching it is its caller's fault (fajtahiba).
//
// The walks, from the narrowest:
//   - soronkent, folytonos_reszei and Sorindex: the rows of a contiguous
//     table, each in one piece where it lies;
//   - kombinaciokent: the rows of a product or of kept combinations, as one
//     row number per factor, whose texts Kombinacio_szoveg composes;
//   - sorszovegenkent: the row texts of any table;
//   - cellankent: the cells of the rows of any table but a projection.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "szoveg.h"
#include "tabla.h"

// ---- Questions by kind ----

// Whether each of its row texts lies in one piece, followed in memory by
// its "\n": a stored or a listed table.
bool folytonos(const Tabla_rek& tabla);

// Whether its rows are every combination of its factors' rows, in product
// order: a product.
bool teljes_szorzat(const Tabla_rek& tabla);

// Whether its rows are combinations of its factors' rows that kombinaciokent
// walks: a product or a table of kept combinations.
bool kombinaciokent_olvashato(const Tabla_rek& tabla);

// Whether cellankent reads its rows: a table of any kind but a projection.
bool cellankent_olvashato(const Tabla_rek& tabla);

// The contiguous tables whose rows a product, a table of combinations or a
// product with rows left out combines, in order; a contiguous table is its
// own single factor. A projection has none.
std::vector<const Tabla_rek*> tenyezoi(const Tabla_rek& tabla);

// Whether the rows of a product or a table of combinations lack commas: only
// when the table has more columns than its factors together.
bool potolni_kell(const Tabla_rek& tabla);

// Whether a table's row texts are every combination of its factors' rows
// joined by ",", none completed with commas: then which rows it holds is
// known from its factors alone, and it can stand as its factors in a
// product. A product whose rows need no commas added.
bool tenyezokent_olvashato(const Tabla_rek& tabla);

// Turns a table whose rows are composed when read into a stored table with
// the same rows, for readers that need every row text in one piece.
// Contiguous tables stay as they are.
void folytonossa(Tabla_rek& tabla);

// Called where a reader meets a kind of table it does not take: a fault of
// the caller, never of a script.
[[noreturn]] void fajtahiba();

// ---- Walks ----

// Calls teendo(arg...) for a walk over rows; whether the walk goes on. A
// teendo that returns bool ends the walk by returning false.
template <class Teendo, class... Arg>
bool tovabb(Teendo& teendo, Arg&&... arg) {
  if constexpr (std::is_void_v<std::invoke_result_t<Teendo&, Arg...>>) {
    teendo(std::forward<Arg>(arg)...);
    return true;
  } else {
    return teendo(std::forward<Arg>(arg)...);
  }
}

// Calls teendo(row text) for every row of a text of rows each followed by
// "\n", in order, while teendo goes on; whether it took every row.
template <class Teendo>
bool szoveg_sorai(std::string_view szoveg, Teendo& teendo) {
  const char* eleje = szoveg.data();
  return sorvegek(eleje, eleje + szoveg.size(), [&](const char* sorveg) {
    const std::string_view sor(eleje, static_cast<std::size_t>(sorveg - eleje));
    eleje = sorveg + 1;
    return tovabb(teendo, sor);
  });
}

// ---- Contiguous tables ----

// The parts of a contiguous table in the order of its rows: the stored
// table it begins with (or none), then the lists whose rows follow.
struct Folytonos_reszek {
  const Tarolt* tarolt = nullptr;
  std::vector<const Lista*> listak;
};
Folytonos_reszek reszekre_bont(const Tabla_rek& tabla);

// The rows of a contiguous table in parts: szovegre(text) for the stored
// rows it begins with, as one text of rows each followed by "\n", then
// sorra(row) for each listed row after them. Either ends the walk by
// returning false.
template <class Szovegre, class Sorra>
void folytonos_reszei(const Tabla_rek& tabla, Szovegre&& szovegre, Sorra&& sorra) {
  const Folytonos_reszek reszek = reszekre_bont(tabla);
  if (reszek.tarolt != nullptr && !tovabb(szovegre, reszek.tarolt->szoveg)) return;
  for (const Lista* l : reszek.listak)
    if (!l->sorok.mindegyik([&](std::string_view sor) { return tovabb(sorra, sor); })) return;
}

// Calls teendo(row text) for every row of a contiguous table, in order, or
// until a teendo that returns bool returns false.
template <class Teendo>
void soronkent(const Tabla_rek& tabla, Teendo&& teendo) {
  folytonos_reszei(
      tabla, [&](std::string_view szoveg) { return szoveg_sorai(szoveg, teendo); }, teendo);
}

// The rows of a contiguous table by number, each row text followed in
// memory by its "\n": a listed table's rows gathered in one array (a list
// keeps them in blocks, and reading rows by number is the joins' innermost
// step), or where each row of a stored table starts, four bytes a row (a
// stored text of 4 GiB or more is gathered as a list's rows are).
class Sorindex {
 public:
  explicit Sorindex(const Tabla_rek& tabla);
  Sorindex(Sorindex&&) = default;  // the rows it lists stay where they are
  Sorindex(const Sorindex&) = delete;
  Sorindex& operator=(const Sorindex&) = delete;

  std::size_t size() const { return kezdet_ == nullptr ? sajat_.size() : kezdet_->size() - 1; }
  std::string_view operator[](std::size_t i) const {
    if (kezdet_ == nullptr) return sajat_[i];
    const std::size_t eleje = (*kezdet_)[i];
    return std::string_view(szoveg_.data() + eleje, (*kezdet_)[i + 1] - eleje - 1);
  }
  // For walks in a scattered order: start loading where row i is, and,
  // some steps later (once that has arrived), its text. Either may cross
  // into the next cache line: a stored row ends where the next one starts,
  // and its "\n" is read too.
  void helyet_betolt(std::size_t i) const {
    if (kezdet_ == nullptr) {
      elore_betolt(sajat_.data() + i);
      return;
    }
    elore_betolt(&(*kezdet_)[i]);
    elore_betolt(&(*kezdet_)[i + 1]);
  }
  void szoveget_betolt(std::size_t i) const {
    const std::string_view sor = (*this)[i];
    elore_betolt(sor.data());
    elore_betolt(sor.data() + sor.size());
  }

 private:
  void tarolt_kezdetei(const Tarolt& t);
  // Every row's text, gathered in sajat_.
  void sorai_egyenkent(const Tabla_rek& tabla);

  std::vector<std::string_view> sajat_;  // the rows gathered one by one
  std::string_view szoveg_;
  const std::vector<std::uint32_t>* kezdet_ = nullptr;  // null for rows gathered in sajat_
};

// ---- Combinations of factor rows ----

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
        k_(sorok.size()),
        eleje_sorai_(sorok.size(), std::numeric_limits<std::size_t>::max()),
        eleje_hossza_(sorok.size(), 0) {}

  // The part before the last factor's row, for the combination `szamok`
  // (one row number per factor).
  template <class Szam>
  std::string_view eleje(const Szam* szamok) {
    const std::size_t k = k_;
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
    return sorok_[k_ - 1][szamok[k_ - 1]];
  }

 private:
  const Tenyezok_sorai& sorok_;
  const std::size_t k_;  // the factors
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

// Calls teendo(szamok) for the kept combinations [eleje, vege), in order.
template <class Teendo>
void kapcsolt_kombinacioi(const Kapcsolt& kapcsolt, const Tenyezok_sorai& sorok, std::size_t eleje,
                          std::size_t vege, Teendo&& teendo) {
  // The rows that kept combinations take of the later factors lie anywhere
  // in them (those of the first factor ascend). Those of a factor too large
  // for the processor's caches are asked for some combinations ahead: where
  // they are first, then their texts.
  constexpr std::size_t hely_elore = 16, szoveg_elore = 8, nagy = std::size_t{1} << 15;
  std::vector<std::size_t> nagyok;
  for (std::size_t f = 1; f < sorok.size(); ++f)
    if (sorok[f].size() >= nagy) nagyok.push_back(f);
  const std::size_t k = sorok.size();
  kapcsolt.kombinaciok.sorra(eleje, vege, [&](const Sorszam* szamok, std::size_t utana) {
    if (!nagyok.empty() && utana >= hely_elore)
      for (const std::size_t f : nagyok) {
        sorok[f].helyet_betolt(szamok[hely_elore * k + f]);
        sorok[f].szoveget_betolt(szamok[szoveg_elore * k + f]);
      }
    return tovabb(teendo, szamok);
  });
}

// Calls teendo(szamok) for every row of a table that kombinaciokent_olvashato,
// in order, with `sorok` the rows of its factors; the row numbers are
// std::size_t for a product and Sorszam for kept combinations.
template <class Teendo>
void kombinaciokent(const Tabla_rek& tabla, const Tenyezok_sorai& sorok, Teendo&& teendo) {
  std::visit(
      Fajtankent{[](const Tarolt&) { fajtahiba(); }, [](const Lista&) { fajtahiba(); },
                 [&](const Szorzat&) { szorzatkent(sorok, teendo); },
                 [&](const Kapcsolt& k) {
                   kapcsolt_kombinacioi(k, sorok, 0, k.kombinaciok.size(), teendo);
                 },
                 [](const Szurt_szorzat&) { fajtahiba(); }, [](const Vetitett&) { fajtahiba(); }},
      tabla.sorok);
}

// Calls teendo(szamok) for the rows [eleje, vege) of a table of kept
// combinations, in order, with `sorok` the rows of its factors.
template <class Teendo>
void kapcsolt_reszei(const Tabla_rek& tabla, const Tenyezok_sorai& sorok, std::size_t eleje,
                     std::size_t vege, Teendo&& teendo) {
  std::visit(
      Fajtankent{[](const Tarolt&) { fajtahiba(); }, [](const Lista&) { fajtahiba(); },
                 [](const Szorzat&) { fajtahiba(); },
                 [&](const Kapcsolt& k) { kapcsolt_kombinacioi(k, sorok, eleje, vege, teendo); },
                 [](const Szurt_szorzat&) { fajtahiba(); }, [](const Vetitett&) { fajtahiba(); }},
      tabla.sorok);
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

// ---- Row texts and cells of any table ----
// Row texts that are composed (of combinations and projections) lie in a
// buffer that the next row reuses.

// Calls teendo(sor) for every row text of a table that
// kombinaciokent_olvashato, in order, completed with the commas its columns
// need.
template <class Teendo>
void kombinaciok_szovegei(const Tabla_rek& tabla, Teendo&& teendo) {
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

// Calls teendo(sor) for every row text of a product with rows left out, in
// order.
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

// Calls teendo(row, cells) for every row of a text of rows each followed by
// "\n", its cells cut as sor_cellai cuts them into `oszlopszam` (at least
// one), while teendo goes on; whether it took every row. The commas and
// line feeds of all the rows are found in one pass. Made part of each
// reader that calls it, where teendo's own data is at hand: called, it
// would reach that data through pointers on every row (a selection over a
// stored table ran 1.5% more instructions so).
template <class Teendo>
[[gnu::always_inline]] inline bool szoveg_cellai(std::string_view szoveg, int oszlopszam,
                                                 std::vector<std::string_view>& cellak,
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

// Calls teendo(row, cells) for every row of a table that
// cellankent_olvashato, in order, its cells cut as sor_cellai cuts them into
// `oszlopszam` (at least one). Stored rows are cut in one pass over their
// text: a stored table's, and those a list begins with.
template <class Teendo>
void cellankent(const Tabla_rek& tabla, int oszlopszam, Teendo&& teendo) {
  std::vector<std::string_view> cellak;
  auto sorra = [&](std::string_view sor) {
    sor_cellai(sor, oszlopszam, cellak);
    return tovabb(teendo, sor, static_cast<const std::string_view*>(cellak.data()));
  };
  auto szovegre = [&](std::string_view szoveg) {
    return szoveg_cellai(szoveg, oszlopszam, cellak, teendo);
  };
  std::visit(Fajtankent{[&](const Tarolt& t) { szovegre(t.szoveg); },
                        [&](const Lista&) { folytonos_reszei(tabla, szovegre, sorra); },
                        [&](const Szorzat&) { kombinaciok_szovegei(tabla, sorra); },
                        [&](const Kapcsolt&) { kombinaciok_szovegei(tabla, sorra); },
                        [&](const Szurt_szorzat& sz) { szurt_sorai(sz, sorra); },
                        [](const Vetitett&) { fajtahiba(); }},
             tabla.sorok);
}

// A walk of the projection's source rows, by their cells, that calls
// teendo(cells) with the cells of each row that the projection keeps, in
// its order, gathered in `megtartott`.
template <class Teendo>
auto vetito(const Vetitett& v, std::vector<std::string_view>& megtartott, Teendo& teendo) {
  megtartott.resize(v.oszlopok.size());
  return [&v, &megtartott, &teendo](std::string_view, const std::string_view* cellak) {
    for (std::size_t i = 0; i < v.oszlopok.size(); ++i)
      megtartott[i] = cellak[v.oszlopok[i]];
    return tovabb(teendo, static_cast<const std::vector<std::string_view>&>(megtartott));
  };
}

// Calls teendo(cells) for every row of a projection, in order, with the
// cells of its source row that it keeps, in its order.
template <class Teendo>
void vetitett_cellai(const Vetitett& v, Teendo&& teendo) {
  std::vector<std::string_view> megtartott;
  cellankent(*v.forras, v.vagas, vetito(v, megtartott, teendo));
}

// The same for the rows of `darab`, a piece of the stored text that is the
// projection's source (each row followed by "\n").
template <class Teendo>
void vetitett_darab_cellai(const Vetitett& v, std::string_view darab, Teendo&& teendo) {
  std::vector<std::string_view> megtartott, cellak;
  auto soronkent_vetit = vetito(v, megtartott, teendo);
  szoveg_cellai(darab, v.vagas, cellak, soronkent_vetit);
}

// Calls teendo(sor) for every row text of a projection, in order.
template <class Teendo>
void vetitett_sorai(const Vetitett& v, Teendo&& teendo) {
  std::string sor;
  vetitett_cellai(v, [&](const std::vector<std::string_view>& cellak) {
    sor = cellak[0];
    for (std::size_t i = 1; i < cellak.size(); ++i)
      (sor += ',') += cellak[i];
    return tovabb(teendo, std::string_view(sor));
  });
}

// Calls teendo(row text) for every row of any table, in order.
template <class Teendo>
void sorszovegenkent(const Tabla_rek& tabla, Teendo&& teendo) {
  std::visit(Fajtankent{[&](const Tarolt&) { soronkent(tabla, teendo); },
                        [&](const Lista&) { soronkent(tabla, teendo); },
                        [&](const Szorzat&) { kombinaciok_szovegei(tabla, teendo); },
                        [&](const Kapcsolt&) { kombinaciok_szovegei(tabla, teendo); },
                        [&](const Szurt_szorzat& sz) { szurt_sorai(sz, teendo); },
                        [&](const Vetitett& v) { vetitett_sorai(v, teendo); }},
             tabla.sorok);
}
