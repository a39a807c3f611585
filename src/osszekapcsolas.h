// osszekapcsolas.h — selection over a product: the join planner and its
// plans in words. The walk that runs a plan is bejaras.h's.
//
// A selection over a product, or over earlier chosen combinations of a
// product's rows, gives exactly the combinations, in exactly the order, that
// filtering every combination would give. The planner reads the compiled
// condition for what every accepting combination must satisfy (equal cells
// in two factors, a test on one factor) and writes it down as a plan, with
// a plan of its own for each group of rows whose surplus commas shift the
// later factors' cells; the walk makes only the combinations that the plans
// let through and checks the whole condition on each of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "feltetel.h"
#include "tabla.h"

// How a selection over a product or a table of combinations runs.
//
// Invariants, when the table is planned (tartalek is nincs):
//   - helyek has one entry per column of the table, and the columns of each
//     factor stand side by side in factor order: column c of the table is
//     column c - elso_oszlop of factor helyek[c].tenyezo;
//   - tenyezok holds every factor, in the product's factor order, which is
//     the order the walk takes them in: that keeps the product's row order;
//   - a key of factor i names an earlier factor, so the first factor has
//     none; every column that a filter or key names is in its factor's
//     `olvasott`;
//   - csoportok holds a plan for every factor but the last and every shift
//     that its rows with surplus commas can give, by factor and then shift.
// A group's plan (Csoport::terv) holds the same, with these differences:
//   - the group's factor stands for the rows up to it, composed and cut at
//     every comma: its columns are the table's first columns, and its
//     filters are tested once for those rows; the factors before it are
//     unused, and no key names them;
//   - a later factor's columns are read `eltolas` columns further on:
//     column c of the table is column c - eltolas - elso_oszlop of factor
//     helyek[c].tenyezo; and the table's last column, which then holds
//     cells of several factors, is at no factor (tenyezo is osszetett);
//   - it has no groups of its own.
// When the table is not planned, helyek, tenyezok, csak_egeszben and
// csoportok are empty.
struct Osszekapcsolasi_terv {
  // Why every combination of the table is checked on its composed row text.
  enum class Tartalek : std::uint8_t {
    nincs,                     // it is not: the table is planned
    kivalasztott_kombinaciok,  // the table holds combinations an earlier selection chose
    eltero_oszlopok,           // the table's columns are not its factors' columns together
  };

  // A column of the table, as a column of one of its factors.
  struct Hely {
    std::size_t tenyezo;
    int oszlop;
  };
  static constexpr std::size_t osszetett = static_cast<std::size_t>(-1);

  // A required equality between a column of a factor and a column of an
  // earlier factor: the factor's rows are found by the earlier one's cell.
  struct Kulcs {
    int oszlop;
    std::size_t elozo;
    int elozo_oszlop;
    bool operator==(const Kulcs&) const = default;
  };

  struct Tenyezo {
    int oszlopszam = 0;
    std::size_t elso_oszlop = 0;  // the table's column where its columns start
    std::vector<int> olvasott;    // its columns that some comparison reads, ascending
    std::vector<int> helye;       // for each of its columns, its place in `olvasott`, or -1
    int vagas = 1;                // how many cells a row is cut into to reach every column read
    // Comparisons that read this factor's columns only (the first factor's
    // also those of literals only): its rows that fail one take no part.
    std::vector<Feltetel::Kotelezo> szurok;
    std::vector<Kulcs> kulcsok;
    // A factor with no key after the first is walked whole for every choice
    // of the earlier factors, so its candidates' cells are cut once and kept.
    bool ismetelt = false;
    // Whether its last column, like the others, ends at a comma: in every
    // factor but the last, whose last column takes the rest of the row.
    // The commas after it are the row's surplus, which shifts the later
    // factors' cells.
    bool darabokra = false;
  };

  // Rows with surplus commas in a factor (not the last), by the shift that
  // they and the rows before them give the later factors' cells: every
  // column of a combination they make is a piece of those rows' text, or a
  // later factor's cell `eltolas` columns further on. Once the shift reaches
  // the later factors' columns less one (at least 1), none of their cells
  // keeps a column of its own, so every larger shift shares that group.
  struct Csoport;

  Tartalek tartalek = Tartalek::nincs;
  std::vector<Hely> helyek;
  std::vector<Tenyezo> tenyezok;
  // Comparisons every accepting combination passes the same way that read
  // two factors but require no equality (LT, EQ failing, NEQ holding), or
  // that read a column at no factor: only the whole condition checks them.
  std::vector<Feltetel::Kotelezo> csak_egeszben;
  std::vector<Csoport> csoportok;
};

struct Osszekapcsolasi_terv::Csoport {
  std::size_t tenyezo;
  std::size_t eltolas;
  Osszekapcsolasi_terv terv;
};

// The shift that `tobblet` surplus commas in the rows up to factor f give
// the later factors' cells, and so the group whose plan the combinations
// made with those rows run. From the later factors' columns less one (at
// least 1) on, a shift leaves none of their cells a column of its own, so
// it counts as that one.
std::size_t csoport_eltolasa(const Osszekapcsolasi_terv& terv, std::size_t f, std::size_t tobblet);

// The plan of a selection with the condition over a product or a table of
// combinations (tenyezoi). A product's factors' rows are read for the
// surplus commas they hold, which call for groups.
Osszekapcsolasi_terv osszekapcsolas_terve(const Tabla_rek& tabla, const Feltetel& feltetel);

// The words of a plan: in English, or keyed for the playground, which says
// them in its own languages. A keyed phrase is "\x01" KEY, then "\x1f" ARG
// for each of its arguments, then "\x02"; an argument is a number, a name,
// a condition or a keyed phrase. Names and conditions stand in both as they
// are.
enum class Tervnyelv : std::uint8_t { angol, kulcsos };

// The plan in words, one line per factor and a line for what is left to the
// whole condition, each ended by "\n"; then each group's heading, and its
// lines indented by two blanks. Columns bear the table's names.
std::string terv_leirasa(const Osszekapcsolasi_terv& terv, const Tabla_rek& tabla,
                         const Feltetel& feltetel, Tervnyelv nyelv = Tervnyelv::angol);

// How a selection without a join ran, in words: its result is an earlier
// table of its name (korabbi), or its condition is checked on every row.
std::string kivalasztas_leirasa(bool korabbi, Tervnyelv nyelv);
