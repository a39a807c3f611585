// osztalyzo_parancs.h — relalg-grade's command line: what to do, the files,
// and the options, which may stand before or after the file names.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "ertekeles.h"

struct Osztalyzo_parancs {
  enum class Mod { osztalyoz, ellenoriz, diakpeldany, sugo, verzio } mod = Mod::osztalyoz;
  std::string lap;
  std::vector<std::string> beadasok;
  std::string formatum = "text";   // text, gradescope, prairielearn, junit, csv, coderunner
  std::string kimenet;             // -o FILE, or empty for standard output
  std::string feladat;             // --task ID
  bool valasz_bemenetrol = false;  // --answer -
  std::string osszevetes;          // --compare OLD.csv
  Korlatok korlatok;
};

// The command line after the program's name, or what is wrong with it.
std::variant<Osztalyzo_parancs, std::string> parancs_ertelmez(const std::vector<std::string>& arg);

extern const char* const osztalyzo_sugo;
