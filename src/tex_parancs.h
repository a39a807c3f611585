// tex_parancs.h — relalg-tex's command line: the script, the options (which
// may stand before or after it), and its help text.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "jeloles.h"

struct Tex_parancs {
  enum class Mod { iras, sugo, verzio } mod = Mod::iras;
  std::string szkript;
  std::string kimenet;  // -o FILE, or empty for standard output
  Dokumentum_beallitasok beallitasok;
};

// The command line after the program's name, or what is wrong with it.
std::variant<Tex_parancs, std::string> tex_parancs_ertelmez(const std::vector<std::string>& arg);

extern const char* const tex_sugo;
