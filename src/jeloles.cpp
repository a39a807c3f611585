// jeloles.cpp — a script's formulas and tables, and the documents of them.
#include "jeloles.h"

#include <ostream>

#include "keplet.h"
#include "kiszedes.h"
#include "kodlap.h"
#include "szkript.h"

namespace {

constexpr std::string_view nincs_keplet = "No formula: this line is not a well-formed expression.";

// The preamble declares UTF-8, and the T1 fonts set every letter of
// Windows-1250 (ő and ű among them) as one sign.
constexpr std::string_view latex_eleje =
    "% Written by relalg-tex; UTF-8.\n"
    "\\documentclass{article}\n"
    "\\usepackage[utf8]{inputenc}\n"
    "\\usepackage[T1]{fontenc}\n"
    "\\usepackage{mathptmx}\n"
    "\\usepackage{courier}\n"
    "\\usepackage{amsmath}\n"
    "\\usepackage{booktabs}\n"
    "\\usepackage{float}\n"
    "\\floatplacement{table}{H}\n"
    "\\begin{document}\n";

// One line's section: the source, the formula or a note that there is none, then the result. The
// result is a table when there is one, otherwise its message, so a failed line still gets a full
// section.
std::string latex_sor(const Sor_jelolese& s) {
  std::string ki = "\\subsection*{Line " + std::to_string(s.sorszam) + "}\n";
  ki += "\\noindent\\texttt{" + latex_cella(s.sor) + "}\n";
  if (s.keplet)
    ki += "\\[ " + *s.keplet + " \\]\n";
  else
    ki += "\n\\noindent\\emph{" + std::string(nincs_keplet) + "}\n";
  if (s.eredmeny.tabla) return ki + latex_tabla(*s.eredmeny.tabla);
  return ki + "\n\\noindent " + latex_cella(s.eredmeny.uzenet) + "\n";
}

// The same order of parts as in the LaTeX section; the blank lines keep the Markdown blocks apart.
std::string markdown_sor(const Sor_jelolese& s) {
  std::string ki = "### Line " + std::to_string(s.sorszam) + "\n\n" + markdown_kod(s.sor) + "\n\n";
  if (s.keplet)
    ki += "```math\n" + *s.keplet + "\n```\n\n";
  else
    ki += "*" + std::string(nincs_keplet) + "*\n\n";
  if (s.eredmeny.tabla) return ki + markdown_tabla(*s.eredmeny.tabla);
  return ki + markdown_szoveg(s.eredmeny.uzenet) + "\n";
}

}  // namespace

// Without a tree there is no formula, and `gyoker` is then not read. `keplet` may also give
// nothing for a tree it finds malformed.
Sor_jelolese sor_jelolese(std::size_t sorszam, std::string_view sor, const Sor_eredmenye& eredmeny,
                          const Kifejezesfa* fa, std::size_t gyoker, std::size_t max_sorok) {
  return {sorszam, utf8_ba(sor), fa != nullptr ? keplet(*fa, gyoker) : std::nullopt,
          eredmenykep(eredmeny, max_sorok)};
}

std::vector<Sor_jelolese> jelolesek(std::string_view szkript, std::size_t max_sorok) {
  std::vector<Sor_jelolese> ki;
  // Called during the run, once per reported line; the line's text is converted into a string of
  // its own at once, so the result holds no view into the script.
  auto figyelo = [&](std::size_t sorszam, std::string_view sor, const Sor_eredmenye& eredmeny,
                     const Kifejezesfa* fa, std::size_t gyoker) {
    ki.push_back(sor_jelolese(sorszam, sor, eredmeny, fa, gyoker, max_sorok));
  };
  // A stream without a buffer is in a bad state from the start, so writes to it are dropped.
  std::ostream semmi(nullptr);  // the output file's text goes nowhere
  futtat(szkript, semmi, figyelo, true);
  return ki;
}

std::string dokumentum(std::string_view szkript, const Dokumentum_beallitasok& beallitasok) {
  const std::vector<Sor_jelolese> sorok = jelolesek(szkript, beallitasok.max_sorok);
  std::string ki;
  // `toredek` matters for LaTeX only; Markdown has no preamble to leave out.
  const bool latex_dokumentum = !beallitasok.markdown && !beallitasok.toredek;
  if (latex_dokumentum) ki += latex_eleje;
  for (const Sor_jelolese& s : sorok) {
    // Puts a blank line before every section except one that opens the text, so a fragment starts
    // directly with its first heading.
    if (!ki.empty()) ki += '\n';
    ki += beallitasok.markdown ? markdown_sor(s) : latex_sor(s);
  }
  // LaTeX makes no page from an empty body; the empty box forces one when the script has no
  // expression lines.
  if (latex_dokumentum) ki += sorok.empty() ? "\\mbox{}\n\\end{document}\n" : "\\end{document}\n";
  return ki;
}
