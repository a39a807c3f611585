// tabla.h — one table: its name, its attribute names, and its rows in one
// of six kinds. How the rows of each kind are read is sorolvaso.h's.
//
// A table is its name, its attribute names (row 0) and its data rows. How
// it holds its rows depends on how it came about, but every kind gives the
// same row texts, and every reader sees only those. The kinds, each
// described where it is defined below:
//   - stored (Tarolt) and listed (Lista): the "contiguous" kinds, whose row
//     texts each lie in one piece, followed in memory by "\n";
//   - a product (Szorzat), chosen combinations (Kapcsolt) and a product with
//     rows left out (Szurt_szorzat): rows made of the rows of their factors,
//     contiguous tables, the row text of a combination being its factors'
//     row texts joined by ",";
//   - a projection (Vetitett): rows made of cells of another table's rows.
// The rows of the last four are composed whenever they are read, and never
// stored.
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
// so rows may refer to the texts of other tables for the whole run. The one
// change of representation is that a table of any of the last four kinds
// can be turned into a stored table with the same rows, for operators that
// need each row text in one piece.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "kombinaciolista.h"
#include "nev.h"
#include "sorlista.h"

struct Tabla_rek;

// The fewest and the most commas that one of a text's rows holds, as the
// script reader counts them.
struct Vesszoszam {
  std::size_t legkevesebb;
  std::size_t legtobb;
};

// Stored rows: one text of rows, each row text followed by "\n"; a table of
// the script shares the script's text.
struct Tarolt {
  std::shared_ptr<const void> tulaj;  // the text's owner: the table itself, or the script
  std::string_view szoveg;            // the rows, each followed by "\n"
  std::size_t sorok = 0;
  // The most commas a row holds, when the reader counted them (a table of
  // the script's own text), else nem_szamolt.
  static constexpr std::size_t nem_szamolt = static_cast<std::size_t>(-1);
  std::size_t legtobb_vesszo = nem_szamolt;
  // Where each row starts, then the end of the text, in a text of less
  // than 4 GiB: noted the first time the rows are read by number
  // (Sorindex), and kept.
  mutable std::vector<std::uint32_t> kezdet;
};

// Listed rows: rows that lie elsewhere (in stored tables, or in the list's
// own text), each referred to where it lies; a list may also begin with
// every row of another contiguous table (a union does).
struct Lista {
  const Tabla_rek* elotag = nullptr;         // a contiguous table whose rows come first
  Sorlista sorok;                            // row texts, each followed in memory by "\n"
  std::shared_ptr<const std::string> sajat;  // rows that had to be completed with commas
  std::size_t osszes = 0;                    // the rows with those of elotag
};

// A product: every combination of the rows of its factors, in factor order.
// Its operands are contiguous tables, whose factor each is, or products,
// whose factors they bring; any other operand is stored first (szoroz).
struct Szorzat {
  const Tabla_rek* bal;
  const Tabla_rek* jobb;
  std::size_t osszes;  // the rows: sorok_szorzata of the operands' counts
};

// a * b, or the largest number there is when that does not fit: the rows
// of a product too large to count.
std::size_t sorok_szorzata(std::size_t a, std::size_t b);

// Chosen combinations of the rows of its factors, in the order of the
// product they were chosen from.
struct Kapcsolt {
  std::vector<const Tabla_rek*> tenyezok;  // contiguous tables, in order
  Kombinaciolista kombinaciok;
};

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
  // The number of data rows; for a product too large to count, the largest
  // number there is.
  std::size_t sorok_szama() const;
};

// A visitor of the table kinds made of one function per kind, for
// std::visit: a kind that some visit leaves out does not compile.
template <class... Fv>
struct Fajtankent : Fv... {
  using Fv::operator()...;
};
template <class... Fv>
Fajtankent(Fv...) -> Fajtankent<Fv...>;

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
