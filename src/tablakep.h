// tablakep.h — a line's result as the documents of relalg-tex show it: a
// table of its first rows, cut into cells as the output file has them, or
// the message that stands in its place; and that table written as a LaTeX
// tabular or as a Markdown table. Every text here is UTF-8.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct Sor_eredmenye;
struct Tabla_rek;

struct Tablakep {
  std::string nev;  // the result's name, its caption
  std::vector<std::string> attributumok;
  // The first rows, each cut at its commas into one cell per attribute, the
  // last cell holding the rest: joined by "," a row is the output's line.
  std::vector<std::vector<std::string>> sorok;
  std::size_t tobbi = 0;  // the rows not shown
};

// A line's result: its table, or else the output's message in its place.
struct Eredmenykep {
  std::optional<Tablakep> tabla;
  std::string uzenet;
};

// The result as the output file renders it, with at most `max_sorok` rows.
Eredmenykep eredmenykep(const Sor_eredmenye& eredmeny, std::size_t max_sorok);
// The table named `nev` (Windows-1250) as the output file renders it, with
// at most `max_sorok` rows.
Tablakep tablakep(std::string_view nev, const Tabla_rek& tabla, std::size_t max_sorok);

// A tabular with booktabs rules in a table with the name as its caption,
// and a line that counts the rows not shown.
std::string latex_tabla(const Tablakep& tabla);
// A GitHub-flavoured table under a line that names it, and a line that
// counts the rows not shown.
std::string markdown_tabla(const Tablakep& tabla);
// The line that counts the rows not shown, in words; empty when none is left out.
std::string tobbi_sor(std::size_t tobbi);
