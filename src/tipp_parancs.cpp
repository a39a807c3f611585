// tipp_parancs.cpp — reading relalg-hints's command line, and running a
// script for its diagnostics alone.
#include "tipp_parancs.h"

#include <ostream>
#include <streambuf>
#include <string_view>
#include <utility>

#include "szkript.h"

// Reads the command line of relalg-hints, then runs the script's text for its diagnostics and
// formats them. The language starts from LANG and may be replaced by an option, and the finished
// `Tipp_parancs` steers the output through its `json`, `nyelv` and `szkript` fields.
const char* const tipp_sugo =
    "usage: relalg-hints SCRIPT [--json] [--lang en|hu]\n"
    "  Runs SCRIPT as relalg does, writes no output file, and prints where the\n"
    "  script takes a path that follows the rules but may surprise:\n"
    "  FILE:LINE:COLUMN: KIND: TEXT, one per line.\n"
    "  --json        a JSON array of {line, column, kind, text} instead\n"
    "  --lang en|hu  the language of the texts (default: from LANG)\n"
    "  Exit code: 0 no diagnostics, 1 some, 2 the script cannot be read.\n";

namespace {

// The output file's text, thrown away: only the diagnostics are wanted.
class Elnyelo : public std::streambuf {
 protected:
  // Must not return end-of-file, which the stream would take for a failed write and answer by
  // setting its error state.
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
  // Claims that all `n` characters were written, for the same reason.
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

}  // namespace

std::variant<Tipp_parancs, std::string> tipp_parancs_ertelmez(const std::vector<std::string>& arg,
                                                              const char* lang) {
  Tipp_parancs p;
  // Only the start is compared, so "hu_HU.UTF-8" picks Hungarian. It runs before the loop so that
  // --lang can override it.
  if (lang != nullptr && std::string_view(lang).starts_with("hu")) p.nyelv = Nyelv::magyar;
  for (std::size_t i = 0; i < arg.size(); ++i) {
    const std::string& a = arg[i];
    // Carries the language known so far: "--lang hu --help" answers in Hungarian, but in "--help
    // --lang hu" the option is not reached.
    if (a == "--help" || a == "-h")
      return Tipp_parancs{Tipp_parancs::Mod::sugo, {}, false, p.nyelv};
    if (a == "--version") return Tipp_parancs{Tipp_parancs::Mod::verzio, {}, false, p.nyelv};
    if (a == "--json") {
      p.json = true;
    } else if (a == "--lang") {
      const std::string nyelv = i + 1 < arg.size() ? arg[++i] : "";
      if (nyelv != "en" && nyelv != "hu") return "--lang takes en or hu";
      p.nyelv = nyelv == "hu" ? Nyelv::magyar : Nyelv::angol;
    } else if (a.size() > 1 && a[0] == '-') {
      return "unknown option " + a;
    } else if (!p.szkript.empty()) {
      return "one script at a time: " + p.szkript + " and " + a;
    } else {
      p.szkript = a;
    }
  }
  if (p.szkript.empty()) return "no script given";
  return p;
}

std::string tippek_kiirva(const Tipp_parancs& p, std::string szkript, bool& volt_tipp) {
  // Declared before `ki`, which keeps a pointer to it, and so destroyed after it.
  Elnyelo elnyelo;
  std::ostream ki(&elnyelo);
  Diagnozisok d;
  futtat(Szkript(szkript), ki, {}, false, {}, &d);
  volt_tipp = !d.mind().empty();
  // `p.szkript` only labels the lines here; the text that ran came in as the `szkript` parameter.
  return p.json ? diagnozisok_jsonban(d, p.nyelv) : diagnozisok_sorokban(d, p.szkript, p.nyelv);
}
