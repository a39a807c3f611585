// The numbers that a run gives its observers for the script's lines: every
// header and every expression line by its place among the script's lines,
// counted from 1 over the text as written (a byte-order mark and the
// carriage returns before line feeds change no number; a lone carriage
// return ends no line).
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "szkript.h"

namespace {

// The lines a run tells about, in the order it tells them: "F" for a
// header, "K" for an expression line, then the number and the text.
std::string elmondott_sorok(const std::string& szkript) {
  std::ostringstream ki;
  std::string sorok;
  auto feljegyez = [&](char fajta, std::size_t sorszam, std::string_view sor) {
    sorok += fajta + std::to_string(sorszam) + ":" + std::string(sor) + " ";
  };
  futtat(
      szkript, ki,
      [&](std::size_t sorszam, std::string_view sor, const Sor_eredmenye&, const Kifejezesfa*,
          std::size_t) { feljegyez('K', sorszam, sor); },
      false,
      [&](std::size_t sorszam, std::string_view fejlec) { feljegyez('F', sorszam, fejlec); });
  return sorok;
}

TEST(SzkriptSorai, HeadersAndExpressionLinesByTheirNumberInTheScript) {
  struct Eset {
    std::string szkript;
    std::string sorok;
  };
  const Eset esetek[] = {
      {"R(a)\n1\n\nR\nproject(R,a)", "F1:R(a) K4:R K5:project(R,a) "},
      {"\xEF\xBB\xBFR(a)\r\n1\r\n\r\n\r\nR\r\n", "F1:R(a) K5:R "},
      // A carriage return not before a line feed stays in its line.
      {"R(a)\r1\n2\n\nR(a)\r1", "F1:R(a)\r1 K4:R(a)\r1 "},
      // Rows on both sides of a line go to one block, under the last line.
      {"R(a)\n1\nS(b)\n2\n\nR\nS", "F3:S(b) K1:R(a) K6:R K7:S "},
      {"R(a)\n\n\n1\n\nR", "F1:R(a) K6:R "},
      {"1\n\nX", "K3:X "},
      {"1\n\nX\n'y'", "F3:X "},
      {"E(x)\n\nT(x)\n1", "F3:T(x) K1:E(x) "},
      {"", ""},
  };
  for (const Eset& eset : esetek)
    EXPECT_EQ(elmondott_sorok(eset.szkript), eset.sorok) << eset.szkript;
}

}  // namespace
