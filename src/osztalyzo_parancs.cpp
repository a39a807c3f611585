// osztalyzo_parancs.cpp — reading relalg-grade's command line.
#include "osztalyzo_parancs.h"

#include <algorithm>
#include <charconv>
#include <optional>

// Turns the argument list into an Osztalyzo_parancs, or into a message that says what is wrong.
// parancs_ertelmez goes through the arguments once: opcio reads the options, the first other
// argument is the sheet and the rest are submissions. Only then does ellenoriz test how they fit
// together, so options may stand before, between or after the names.
const char* const osztalyzo_sugo =
    "usage: relalg-grade [OPTIONS] SHEET SUBMISSION...   grade submissions\n"
    "       relalg-grade --check SHEET                  check a teacher's sheet\n"
    "       relalg-grade --student-copy SHEET [-o FILE] the sheet as students get it\n"
    "options:\n"
    "  --format=F     text (default), gradescope, prairielearn, junit, csv, coderunner\n"
    "  -o FILE        write the result to FILE, in one go\n"
    "  --task ID      grade one task only (exit 0 when it passes)\n"
    "  --answer -     read that task's lines from standard input\n"
    "  --max-rows N   a result of more rows fails as too large (default 100000)\n"
    "  --timeout S    a task graded longer fails as too slow (default 10; 0: none)\n"
    "  --compare OLD.csv   with a class run: whose scores changed\n"
    "exit codes: 0 every task passed, 1 some task failed or the submission was bad,\n"
    "            2 the sheet cannot be read or is invalid, or an option is wrong\n";

namespace {

// A new format has to be added here and in jelentes, which falls back to the plain text report for
// a single result whose format it does not test for.
constexpr const char* formatumok[] = {"text",  "gradescope", "prairielearn",
                                      "junit", "csv",        "coderunner"};

std::optional<std::size_t> szam(const std::string& s) {
  std::size_t n = 0;
  const auto [vege, hiba] = std::from_chars(s.data(), s.data() + s.size(), n);
  // Both tests are needed: from_chars stops without an error at the first character it cannot use,
  // so "10s" is caught by vege, while an empty text or a number too large for size_t is caught by
  // hiba.
  if (hiba != std::errc() || vege != s.data() + s.size()) return std::nullopt;
  return n;
}

// An option that takes a value: "--name=VALUE", or "--name VALUE".
std::optional<std::string> ertek(const std::vector<std::string>& arg, std::size_t& i,
                                 const std::string& nev) {
  if (arg[i].starts_with(nev + "=")) return arg[i].substr(nev.size() + 1);
  if (arg[i] != nev || i + 1 >= arg.size()) return std::nullopt;
  // Moving i makes the loop in parancs_ertelmez step over the value, which may itself start with a
  // dash, as in "--answer -".
  return arg[++i];
}

// One option at arg[i]: an empty text when it was read, else what is wrong.
std::optional<std::string> opcio(const std::vector<std::string>& arg, std::size_t& i,
                                 Osztalyzo_parancs& p) {
  using Mod = Osztalyzo_parancs::Mod;
  const std::string& a = arg[i];
  if (a == "--check")
    p.mod = Mod::ellenoriz;
  else if (a == "--student-copy")
    p.mod = Mod::diakpeldany;
  else if (a == "--help" || a == "-h")
    p.mod = Mod::sugo;
  else if (a == "--version")
    p.mod = Mod::verzio;
  else if (auto f = ertek(arg, i, "--format"))
    p.formatum = *f;
  else if (auto o = ertek(arg, i, "-o"))
    p.kimenet = *o;
  else if (auto t = ertek(arg, i, "--task"))
    p.feladat = *t;
  else if (auto c = ertek(arg, i, "--compare"))
    p.osszevetes = *c;
  else if (auto v = ertek(arg, i, "--answer")) {
    if (*v != "-") return "--answer takes - (standard input)";
    p.valasz_bemenetrol = true;
  } else if (auto m = ertek(arg, i, "--max-rows")) {
    if (!szam(*m)) return "--max-rows takes a number of rows";
    p.korlatok.max_sorok = *szam(*m);
  } else if (auto s = ertek(arg, i, "--timeout")) {
    if (!szam(*s)) return "--timeout takes whole seconds";
    p.korlatok.idokorlat = static_cast<unsigned>(*szam(*s));
  } else {
    return "unknown option " + a;
  }
  // nullopt tells the caller that the option was read; a text ends the parse.
  return std::nullopt;
}

std::optional<std::string> ellenoriz(const Osztalyzo_parancs& p) {
  using Mod = Osztalyzo_parancs::Mod;
  // Help and version need no sheet, so they pass before the tests that would ask for one.
  if (p.mod == Mod::sugo || p.mod == Mod::verzio) return std::nullopt;
  if (std::find(std::begin(formatumok), std::end(formatumok), p.formatum) == std::end(formatumok))
    return "unknown format " + p.formatum;
  if (p.lap.empty()) return "no SHEET given";
  if (p.mod != Mod::osztalyoz) {
    if (!p.beadasok.empty()) return "--check and --student-copy take the sheet alone";
    return std::nullopt;
  }
  // Answers come from exactly one source, standard input or named submissions; standard input
  // carries no task id, so --task must give it.
  if (p.valasz_bemenetrol && p.feladat.empty()) return "--answer - needs --task ID";
  if (p.valasz_bemenetrol && !p.beadasok.empty()) return "--answer - takes no SUBMISSION";
  if (!p.valasz_bemenetrol && p.beadasok.empty()) return "no SUBMISSION given";
  return std::nullopt;
}

}  // namespace

std::variant<Osztalyzo_parancs, std::string> parancs_ertelmez(const std::vector<std::string>& arg) {
  Osztalyzo_parancs p;
  for (std::size_t i = 0; i < arg.size(); ++i) {
    // A lone "-" counts as a name, not an option. In "--task 3 lap.txt a.txt" ertek uses up "3",
    // then lap.txt becomes the sheet and a.txt a submission.
    if (arg[i].size() > 1 && arg[i][0] == '-') {
      if (auto hiba = opcio(arg, i, p)) return *hiba;
    } else if (p.lap.empty()) {
      p.lap = arg[i];
    } else {
      p.beadasok.push_back(arg[i]);
    }
  }
  if (auto hiba = ellenoriz(p)) return *hiba;
  return p;
}
