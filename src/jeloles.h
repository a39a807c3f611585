// jeloles.h — a script in the notation of relational algebra: every
// expression line with its formula and its result as a table, and the one
// document (LaTeX or Markdown) that relalg-tex writes of them. The script
// is Windows-1250, as every script; what comes out is UTF-8.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tablakep.h"

class Kifejezesfa;
struct Sor_eredmenye;

struct Sor_jelolese {
  std::size_t sorszam;                // among the script's lines, from 1
  std::string sor;                    // the line as written
  std::optional<std::string> keplet;  // LaTeX; nothing for a line that is no expression
  Eredmenykep eredmeny;
};

// One expression line's notation, from what a run tells its observer
// (szkript.h) of the line; `fa` is null when the run recorded no tree.
Sor_jelolese sor_jelolese(std::size_t sorszam, std::string_view sor, const Sor_eredmenye& eredmeny,
                          const Kifejezesfa* fa, std::size_t gyoker, std::size_t max_sorok);

// Runs the script as relalg does and gives every expression line's
// notation, each table with at most `max_sorok` rows. The run's output file
// is not kept.
std::vector<Sor_jelolese> jelolesek(std::string_view szkript, std::size_t max_sorok);

struct Dokumentum_beallitasok {
  bool markdown = false;  // else LaTeX
  bool toredek = false;   // LaTeX without its preamble, to paste into another document
  std::size_t max_sorok = 50;
};

std::string dokumentum(std::string_view szkript, const Dokumentum_beallitasok& beallitasok);
