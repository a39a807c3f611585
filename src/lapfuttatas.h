// lapfuttatas.h — the grader's one door into the engine: a data set's
// tables and a task's lines run as one script, and what the grader needs of
// the run: every line's operators and condition keywords as the engine
// applied them, and the last line's result. Nothing else of the engine is
// used by the grader, so this file is where it meets the engine's
// interfaces.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// What one expression line applied, each keyword once, in order of first use.
struct Sor_muveletei {
  std::vector<std::string> muveletek;   // operator keywords: "select", "product", ...
  std::vector<std::string> feltetelek;  // condition keywords: "EQ", "AND", ...
};

struct Futas {
  enum class Vege { tabla, uzenet, tul_nagy, nincs_memoria } vege = Vege::tabla;
  std::vector<Sor_muveletei> sorok;       // per line, up to the line that ended the run
  std::string uzenet;                     // the last line's message (Windows-1250)
  std::vector<std::string> attributumok;  // the result's attribute names
  std::vector<std::string> sorszovegek;   // its row texts, in the engine's order
  std::size_t sorok_szama = 0;            // its rows, also when too many to read
};

// Runs `tablak` (table blocks) followed by `sorok` (expression lines, at
// least one). A line whose result has more than `max_sorok` rows ends the
// run as too large, without its rows being read.
Futas futtat_sorokat(std::string_view tablak, const std::vector<std::string>& sorok,
                     std::size_t max_sorok);

// The engine's value test: a line that starts like this is a data row.
bool adatsor(std::string_view sor);
bool ismert_muvelet(std::string_view kulcsszo);
bool ismert_feltetel(std::string_view kulcsszo);
