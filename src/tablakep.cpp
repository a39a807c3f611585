// tablakep.cpp — results as LaTeX and Markdown tables.
#include "tablakep.h"

#include <sstream>
#include <string_view>

#include "kimenet.h"
#include "kiszedes.h"
#include "kodlap.h"
#include "megjelenites.h"
#include "sorolvaso.h"
#include "tabla.h"

namespace {

// A row text cut into `oszlopok` cells, the last one holding the rest.
std::vector<std::string> cellak(std::string_view sor, std::size_t oszlopok) {
  // Yields one cell per column and at least one even for zero columns; `i + 1 < oszlopok` keeps
  // the unsigned count from wrapping there. For two columns, "1,'a,b'" becomes "1" and "'a,b'":
  // only the first comma is a cut, so the quoted one survives.
  std::vector<std::string> ki;
  for (std::size_t i = 0; i + 1 < oszlopok; ++i) {
    const std::size_t vesszo = sor.find(',');
    ki.push_back(utf8_ba(sor.substr(0, vesszo)));
    // A row that runs out of commas leaves an empty rest, so the later cells are empty: "1" cut
    // into three gives "1", "" and "".
    sor = vesszo == std::string_view::npos ? std::string_view() : sor.substr(vesszo + 1);
  }
  ki.push_back(utf8_ba(sor));
  return ki;
}

// What the output file holds for a result without a table, without its
// line feed.
std::string uzenete(const Sor_eredmenye& eredmeny) {
  std::ostringstream szoveg;
  {
    // The inner scope destroys `ki` before the stream's string is moved out, so whatever it writes
    // up to its end is in the text.
    Kimenet ki(szoveg);
    eredmeny_kiir(eredmeny, ki);
  }
  std::string s = std::move(szoveg).str();
  if (!s.empty() && s.back() == '\n') s.pop_back();
  return utf8_ba(s);
}

// Shared by both formats: {"a", "b"} with "| ", " | " and " |\n" gives "| a | b |\n". `cella`
// escapes each cell, while the separators go in raw.
template <class Cella>
std::string sorba(const std::vector<std::string>& cellak, std::string_view kezdet,
                  std::string_view koz, std::string_view veg, Cella&& cella) {
  std::string ki(kezdet);
  for (std::size_t i = 0; i < cellak.size(); ++i) {
    if (i > 0) ki += koz;
    ki += cella(cellak[i]);
  }
  return ki += veg;
}

}  // namespace

Eredmenykep eredmenykep(const Sor_eredmenye& eredmeny, std::size_t max_sorok) {
  const Tabla_rek* t = eredmeny.tabla;
  // A message wins even when a table is present, and past this test `t` is not null.
  if (eredmeny.uzenet != nullptr || t == nullptr) return {std::nullopt, uzenete(eredmeny)};
  return {tablakep(eredmeny.nev.szoveg(), *t, max_sorok), {}};
}

Tablakep tablakep(std::string_view nev, const Tabla_rek& tabla, std::size_t max_sorok) {
  Tablakep kep;
  kep.nev = utf8_ba(nev);
  for (const std::string& a : *tabla.fejlec)
    kep.attributumok.push_back(utf8_ba(a));
  // A table without attributes still gets one column, so its row texts are kept whole.
  const std::size_t oszlopok = std::max<std::size_t>(kep.attributumok.size(), 1);
  // The callback tests the limit only after storing a row, so a limit of 0 has to be caught here
  // or one row would slip in.
  if (max_sorok > 0)
    sorszovegenkent(tabla, [&](std::string_view sor) {
      kep.sorok.push_back(cellak(sor, oszlopok));
      return kep.sorok.size() < max_sorok;
    });
  // With 120 rows and a limit of 50 this is 70.
  kep.tobbi = tabla.sorok_szama() - kep.sorok.size();
  return kep;
}

std::string tobbi_sor(std::size_t tobbi) {
  if (tobbi == 0) return {};
  return "and " + std::to_string(tobbi) + (tobbi == 1 ? " more row" : " more rows");
}

std::string latex_tabla(const Tablakep& tabla) {
  // The same minimum of one as in `tablakep`, so the column specification matches the cells of
  // each row.
  const std::size_t oszlopok = std::max<std::size_t>(tabla.attributumok.size(), 1);
  std::string ki = "\\begin{table}\n\\centering\n\\caption{" + latex_cella(tabla.nev) + "}\n";
  ki += "\\begin{tabular}{" + std::string(oszlopok, 'l') + "}\n\\toprule\n";
  ki += sorba(tabla.attributumok, "", " & ", " \\\\\n\\midrule\n", latex_cella);
  for (const std::vector<std::string>& sor : tabla.sorok)
    ki += sorba(sor, "", " & ", " \\\\\n", latex_cella);
  ki += "\\bottomrule\n\\end{tabular}\n";
  // The blank line ends the paragraph in LaTeX, which puts the count under the tabular and not
  // beside it.
  if (tabla.tobbi > 0) ki += "\n\\smallskip\n" + tobbi_sor(tabla.tobbi) + "\n";
  return ki += "\\end{table}\n";
}

std::string markdown_tabla(const Tablakep& tabla) {
  std::string ki = "Table " + markdown_kod(tabla.nev) + ":\n\n";
  // A Markdown table needs a header and a delimiter row, so a table without attributes gets an
  // empty header over its single column.
  if (tabla.attributumok.empty()) {
    ki += "| |\n| --- |\n";
  } else {
    ki += sorba(tabla.attributumok, "| ", " | ", " |\n", markdown_szoveg);
    // The delimiter row passes through unescaped, since its dashes are syntax and not text.
    ki += sorba(std::vector<std::string>(tabla.attributumok.size(), "---"), "| ", " | ", " |\n",
                [](const std::string& s) { return s; });
  }
  for (const std::vector<std::string>& sor : tabla.sorok)
    ki += sorba(sor, "| ", " | ", " |\n", markdown_szoveg);
  if (tabla.tobbi > 0) ki += "\n" + tobbi_sor(tabla.tobbi) + "\n";
  return ki;
}
