// Built with a name hash under which every two names of the same bytes in
// another order have the same hash: names must still be told apart by their
// bytes, so every script gives what it gives with the real hash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "nev.h"
#include "szkript.h"
#include "szoveg.h"

namespace {

std::string futtatva(const std::string& szkript) {
  std::ostringstream ki;
  futtat(std::string_view(szkript), ki);
  return ki.str();
}

TEST(NevhashUtkozes, TheHashCollidesHere) {
  EXPECT_EQ(Nev("unioAB").hash(), Nev("unioBA").hash());
}

TEST(NevhashUtkozes, AnagramNamesStayApart) {
  const std::string tablak = "AB(x)\n1\n\nBA(x)\n2\n\n";
  const std::string sorok =
      "AB\nBA\nunion(AB,BA)\nunion(BA,AB)\nunion(AB,BA)\nminus(AB,BA)\nminus(BA,AB)\n";
  const std::string vart =
      "ABx\n1\n"
      "BAx\n2\n"
      "unioABBAx\n1\n2\n"
      "unioBAABx\n2\n1\n"
      "unioABBAx\n1\n2\n"
      "kivonABBAx\n1\n"
      "kivonBAABx\n2\n";
  const std::string szkript = tablak + sorok;
  EXPECT_EQ(futtatva(szkript), szkript + "\n" + vart);
}

TEST(NevhashUtkozes, TheTextHashCollidesHere) {
  EXPECT_EQ(szoveg_hash("1"), szoveg_hash("12"));
}

// Rows that begin with another row of the other table: a row is found in a
// set only when the whole of it is there.
TEST(NevhashUtkozes, RowsThatBeginAnotherRowStayApart) {
  const std::string tablak = "A(x)\n1\n123\n\nB(x)\n12\n1\n\n";
  const std::string sorok = "union(B,A)\nminus(A,B)\nminus(B,A)\n";
  const std::string vart =
      "unioBAx\n12\n1\n123\n"
      "kivonABx\n123\n"
      "kivonBAx\n12\n";
  const std::string szkript = tablak + sorok;
  EXPECT_EQ(futtatva(szkript), szkript + "\n" + vart);
}

TEST(NevhashUtkozes, GoldenScriptsGiveTheirOutputs) {
  int esetek = 0;
  for (const auto& bejegyzes : std::filesystem::directory_iterator(RELALG_GOLDEN)) {
    if (bejegyzes.path().extension() != ".in") continue;
    std::filesystem::path kimenet = bejegyzes.path();
    kimenet.replace_extension(".out");
    std::ifstream be(bejegyzes.path(), std::ios::binary), vart(kimenet, std::ios::binary);
    const std::string szkript{std::istreambuf_iterator<char>(be), {}};
    const std::string vart_szoveg{std::istreambuf_iterator<char>(vart), {}};
    EXPECT_EQ(futtatva(szkript), vart_szoveg) << bejegyzes.path();
    ++esetek;
  }
  EXPECT_GT(esetek, 0);
}

}  // namespace
