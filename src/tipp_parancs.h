// tipp_parancs.h — relalg-hints's command line: the script, the options
// (which may stand before or after it), and its help text.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "diagnozis.h"

struct Tipp_parancs {
  enum class Mod { tippek, sugo, verzio } mod = Mod::tippek;
  std::string szkript;
  bool json = false;
  Nyelv nyelv = Nyelv::angol;
};

// The command line after the program's name, or what is wrong with it.
// `lang` is the LANG variable's value, which picks the language unless
// --lang does.
std::variant<Tipp_parancs, std::string> tipp_parancs_ertelmez(const std::vector<std::string>& arg,
                                                              const char* lang);

// The diagnostics of a script's text, as the command line asks for them.
std::string tippek_kiirva(const Tipp_parancs& p, std::string szkript, bool& volt_tipp);

extern const char* const tipp_sugo;
