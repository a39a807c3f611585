// tabla.h — one table: its kinds, and how the rows of each kind are read.
//
// A table is its name, its attribute names (row 0) and its data rows. How
// it holds its rows depends on how it came about, but every kind gives the
// same row texts, and every reader sees only those:
//   - stored (Tarolt): one text of rows, each row text followed by "\n"; a
//     table of the script shares the script's text;
//   - listed (Lista): rows that lie elsewhere (in stored tables, or in the
//     list's own text), each referred to where it lies; a list may also
//     begin with every row of another contiguous table (a union does);
//   - product (Szorzat): every combination of the rows of its factors, in
//     factor order, produced whenever it is read and never stored;
//   - combinations (Kapcsolt): chosen combinations of rows of its factors,
//     each kept as one row number per factor.
// The first two kinds are "contiguous": each row text lies in one piece,
// followed by its "\n". The factors of the last two are contiguous tables,
// and the row text of a combination is its factors' row texts joined by ",".
//
// Invariant: a row text holds at least oszlopszam() - 1 commas, so that its
// cells are found by counting commas: every cell but the last ends at a ",",
// and the last one takes the rest of the row, commas included. Rows that lack
// commas are completed when they enter a table; combinations are completed
// when they are read (only a table with more columns than its factors
// together needs that).
//
// Tables never leave the catalogue (tablak.h), and a table's rows never
// change once built (rename changes only the name and the attribute names),
// so rows may refer to the texts of other tables for the whole run. The one change of
// representation is that a product or a table of combinations can be turned
// into a stored table with the same rows, for operators that need each row
// text in one piece.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "nev.h"
#include "sorlista.h"
#include "szoveg.h"

struct Tabla_rek;

struct Tarolt {
  std::shared_ptr<const void> tulaj;  // the text's owner: the table itself, or the script
  std::string_view szoveg;            // the rows, each followed by "\n"
  std::size_t sorok = 0;
  // Where each row starts, then the end of the text: noted the first time
  // the rows are read by number (Sorindex), and kept.
  mutable std::vector<std::size_t> kezdet;
};

struct Lista {
  const Tabla_rek* elotag = nullptr;         // a contiguous table whose rows come first
  Sorlista sorok;                            // row texts, each followed in memory by "\n"
  std::shared_ptr<const std::string> sajat;  // rows that had to be completed with commas
  std::size_t osszes = 0;                    // the rows with those of elotag
};

struct Szorzat {
  const Tabla_rek* bal;
  const Tabla_rek* jobb;
  std::size_t osszes;  // the rows: sorok_szorzata of the operands' counts
};

// a * b, or the largest number there is when that does not fit: the rows
// of a product too large to count.
std::size_t sorok_szorzata(std::size_t a, std::size_t b);

// A factor row's number in a kept combination. Combinations are kept only
// of factors with fewer rows than that (Kivalaszt stores a larger product
// first).
using Sorszam = std::uint32_t;

// Combinations of factor rows, one row number per factor, kept in blocks so
// that a long list grows without being moved.
class Kombinaciolista {
 public:
  explicit Kombinaciolista(std::size_t tenyezok) : k_(tenyezok) {}
  void hozzaad(const Sorszam* szamok) {
    if (db_ % blokk == 0) blokkok_.emplace_back(new Sorszam[blokk * k_]);  // not zeroed first
    std::copy(szamok, szamok + k_, &blokkok_.back()[(db_ % blokk) * k_]);
    ++db_;
  }
  std::size_t size() const { return db_; }
  // The row numbers of combination i.
  const Sorszam* operator[](std::size_t i) const { return &blokkok_[i / blokk][(i % blokk) * k_]; }

 private:
  // Combinations per block: small enough for the blocks of a few factors to
  // come from the heap rather than a mapping of their own each.
  static constexpr std::size_t blokk = std::size_t{1} << 12;
  std::size_t k_;
  std::size_t db_ = 0;
  std::vector<std::unique_ptr<Sorszam[]>> blokkok_;
};

struct Kapcsolt {
  std::vector<const Tabla_rek*> tenyezok;  // contiguous tables, in order
  Kombinaciolista kombinaciok;
};

// A visitor of the table kinds made of one function per kind, for
// std::visit: a kind that some visit leaves out does not compile.
template <class... Fv>
struct Fajtankent : Fv... {
  using Fv::operator()...;
};
template <class... Fv>
Fajtankent(Fv...) -> Fajtankent<Fv...>;

// A product's rows with some left out, between the rows of two other
// tables: the rows of `elotte` (a contiguous table, or none), then every
// combination of the factors' rows in product order but those at the
// positions that `kihagyott` lists (ascending), then the rows of `utana` (a
// listed table outside the catalogue, or none). Union and difference over a
// product give it, so that they never store the product's rows; the
// combinations need no commas added for the table's columns.
struct Szurt_szorzat {
  const Tabla_rek* elotte = nullptr;
  std::vector<const Tabla_rek*> tenyezok;  // contiguous tables, in order
  std::vector<std::uint64_t> kihagyott;
  std::shared_ptr<const Tabla_rek> utana;
  std::size_t osszes = 0;  // the rows
};

// A projection's rows, read from its source whenever they are read: for
// every row of `forras` (a table of any kind but this one), the cells of the
// columns `oszlopok` joined by ",". The source's row is cut into `vagas`
// cells, enough to reach every listed column. A row so made holds the commas
// the table's columns need.
struct Vetitett {
  const Tabla_rek* forras;
  std::vector<std::size_t> oszlopok;
  int vagas;
};

// A table's attribute names (row 0). The catalogue keeps one list of each
// names it has met, which every table with those names shares.
using Attributumok = std::shared_ptr<const std::vector<std::string>>;

struct Tabla_rek {
  Nev nev;
  Attributumok fejlec;
  std::variant<Tarolt, Lista, Szorzat, Kapcsolt, Szurt_szorzat, Vetitett> sorok;
  std::size_t sorrend = 0;  // position in the catalogue: earlier tables win lookups

  int oszlopszam() const { return static_cast<int>(fejlec->size()); }
  // The attribute names joined by ",".
  std::string fejlecsor() const;
  bool folytonos() const;
  // The number of data rows; for a product too large to count, the largest
  // number there is.
  std::size_t sorok_szama() const;
};

// The rows of a contiguous table by number, each row text followed in
// memory by its "\n": a listed table's rows gathered in one array (a list
// keeps them in blocks, and reading rows by number is the joins' innermost
// step), or where each row of a stored table starts.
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
  // some steps later (once that has arrived), its text.
  void helyet_betolt(std::size_t i) const {
    elore_betolt(kezdet_ == nullptr ? static_cast<const void*>(sajat_.data() + i) : &(*kezdet_)[i]);
  }
  void szoveget_betolt(std::size_t i) const { elore_betolt((*this)[i].data()); }

 private:
  std::vector<std::string_view> sajat_;  // a list's rows, with those it begins with
  std::string_view szoveg_;
  const std::vector<std::size_t>* kezdet_ = nullptr;  // null for a list
};

// Calls teendo(row text) for every row of a contiguous table, in order, or
// until a teendo that returns bool returns false.
template <class Teendo>
void soronkent(const Tabla_rek& tabla, Teendo&& teendo);

// The same in parts: szovegre(text) for the stored rows a contiguous table
// begins with, as one text of rows each followed by "\n", then sorra(row)
// for each listed row after them. Either ends the walk by returning false.
template <class Szovegre, class Sorra>
void folytonos_reszei(const Tabla_rek& tabla, Szovegre&& szovegre, Sorra&& sorra);

// The contiguous tables whose rows a product, a table of combinations or a
// product with rows left out combines, in order; a contiguous table is its
// own single factor.
std::vector<const Tabla_rek*> tenyezoi(const Tabla_rek& tabla);

// Whether the rows of a product or a table of combinations lack commas: only
// when the table has more columns than its factors together.
bool potolni_kell(const Tabla_rek& tabla);

// Cuts a row text into `oszlopszam` cells: every cell but the last ends at a
// ",", the last one takes the rest of the row.
void sor_cellai(std::string_view sor, int oszlopszam, std::vector<std::string_view>& cellak);

// How many of the `kell` commas a row text lacks.
std::size_t hianyzo_vesszok(std::string_view sor, std::size_t kell);

// The value test: a text whose first character is "'" or a decimal digit is
// a value; any other text is a name or a keyword.
bool ertekszo(std::string_view szoveg);

// The first column that bears the name, or the last column when none does.
int oszlop_vagy_utolso(const Tabla_rek& tabla, std::string_view nev);

// Turns a product or a table of combinations into a stored table with the
// same rows, for readers that need every row text in one piece. Contiguous
// tables stay as they are.
void folytonossa(Tabla_rek& tabla);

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

template <class Szovegre, class Sorra>
void folytonos_reszei(const Tabla_rek& tabla, Szovegre&& szovegre, Sorra&& sorra) {
  // A list's rows follow those of the table it begins with, and so on: the
  // chain is walked from its first table, with a stack of its own.
  std::vector<const Lista*> listak;
  const Tabla_rek* t = &tabla;
  while (const Lista* l = std::get_if<Lista>(&t->sorok)) {
    listak.push_back(l);
    if (l->elotag == nullptr) break;
    t = l->elotag;
  }
  if (const Tarolt* tarolt = std::get_if<Tarolt>(&t->sorok))
    if (!tovabb(szovegre, tarolt->szoveg)) return;
  for (auto l = listak.rbegin(); l != listak.rend(); ++l)
    if (!(*l)->sorok.mindegyik([&](std::string_view sor) { return tovabb(sorra, sor); })) return;
}

template <class Teendo>
void soronkent(const Tabla_rek& tabla, Teendo&& teendo) {
  folytonos_reszei(
      tabla,
      [&](std::string_view szoveg) {
        const char* p = szoveg.data();
        const char* const veg = p + szoveg.size();
        while (p < veg) {
          const char* sorveg = bajtig(p, veg, '\n');
          if (!tovabb(teendo, std::string_view(p, static_cast<std::size_t>(sorveg - p))))
            return false;
          p = sorveg + 1;
        }
        return true;
      },
      teendo);
}
