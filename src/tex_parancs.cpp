// tex_parancs.cpp — reading relalg-tex's command line.
#include "tex_parancs.h"

#include <charconv>
#include <optional>

// Turns the arguments of relalg-tex into a `Tex_parancs`, or into a text that says what is wrong.
// One pass from left to right fills the settings, and the first error or request for help or
// version ends it. Defaults stay in place for options that are not given.
const char* const tex_sugo =
    "usage: relalg-tex SCRIPT [--markdown] [--fragment] [--rows N] [-o FILE]\n"
    "  Writes every expression line of SCRIPT as a formula with its result\n"
    "  as a table: a LaTeX document, or with --markdown a Markdown one.\n"
    "  --fragment  LaTeX without its preamble, to paste into a document\n"
    "  --rows N    the first N rows of each table (default 50)\n"
    "  -o FILE     write to FILE instead of standard output\n";

namespace {

// Accepts digits only, and all of the text: "50" gives 50, while "50x", "-1" and a number too
// large for the type give nothing.
std::optional<std::size_t> szam(const std::string& s) {
  std::size_t n = 0;
  const auto [vege, hiba] = std::from_chars(s.data(), s.data() + s.size(), n);
  if (hiba != std::errc() || vege != s.data() + s.size()) return std::nullopt;
  return n;
}

}  // namespace

std::variant<Tex_parancs, std::string> tex_parancs_ertelmez(const std::vector<std::string>& arg) {
  Tex_parancs p;
  for (std::size_t i = 0; i < arg.size(); ++i) {
    const std::string& a = arg[i];
    const bool erteke_van = i + 1 < arg.size();
    // Returns at once, so later arguments go unchecked, but an error before this one has already
    // won.
    if (a == "--help" || a == "-h") return Tex_parancs{Tex_parancs::Mod::sugo, {}, {}, {}};
    if (a == "--version") return Tex_parancs{Tex_parancs::Mod::verzio, {}, {}, {}};
    if (a == "--markdown") {
      p.beallitasok.markdown = true;
    } else if (a == "--fragment") {
      p.beallitasok.toredek = true;
    } else if (a == "--rows") {
      // `++i` consumes the value, so the loop does not take it for the script.
      const std::optional<std::size_t> n = erteke_van ? szam(arg[++i]) : std::nullopt;
      if (!n) return "--rows takes a number of rows";
      p.beallitasok.max_sorok = *n;
    } else if (a == "-o") {
      if (!erteke_van) return "-o takes a file name";
      p.kimenet = arg[++i];
    } else if (a.size() > 1 && a[0] == '-') {
      return "unknown option " + a;
    } else if (!p.szkript.empty()) {
      return "one script at a time: " + p.szkript + " and " + a;
    } else {
      // A lone "-" also lands here, as an option needs more than one character.
      p.szkript = a;
    }
  }
  if (p.szkript.empty()) return "no script given";
  return p;
}
