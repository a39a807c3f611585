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
