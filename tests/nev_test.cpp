// Names: a composed name is its parts' bytes one after the other, whatever
// way it was put together, and what it knows of itself (length, hash, first
// line feed, parentheses) is what its bytes say.
#include "nev.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A name of the given text built from one-byte leaves, nested to the left
// or to the right.
Nev balra(const std::string& szoveg) {
  Nev ki;
  for (char c : szoveg)
    ki = Nev::osszetett({ki, Nev(std::string_view(&c, 1))});
  return ki;
}
Nev jobbra(const std::string& szoveg) {
  Nev ki;
  for (auto it = szoveg.rbegin(); it != szoveg.rend(); ++it)
    ki = Nev::osszetett({Nev(std::string_view(&*it, 1)), ki});
  return ki;
}

TEST(Nev, AnyCompositionOfTheSameBytesIsTheSameName) {
  for (const std::string szoveg : {"", "a", "unioAB", "kivonunioABD\nx", "a(b)c [d]"}) {
    const Nev level(szoveg);
    for (const Nev& nev : {balra(szoveg), jobbra(szoveg),
                           Nev::osszetett({Nev(szoveg.substr(0, szoveg.size() / 2)), Nev(),
                                           Nev(szoveg.substr(szoveg.size() / 2))})}) {
      EXPECT_EQ(nev.szoveg(), szoveg);
      EXPECT_EQ(nev.size(), szoveg.size());
      EXPECT_EQ(nev.hash(), level.hash()) << szoveg;
      EXPECT_TRUE(nev == level) << szoveg;
      EXPECT_EQ(nev.elso_sorveg(), szoveg.find('\n')) << szoveg;
      EXPECT_EQ(nev.zarojeles(), szoveg.find_first_of("()") != std::string::npos) << szoveg;
      EXPECT_EQ(nev.szokozos(), szoveg.find(' ') != std::string::npos) << szoveg;
    }
  }
}

TEST(Nev, DifferentBytesAreDifferentNames) {
  const std::vector<Nev> nevek = {Nev("unioAB"),
                                  Nev("unioBA"),
                                  Nev("unioA"),
                                  balra("unioABC"),
                                  Nev::osszetett({Nev("unio"), Nev("A"), Nev("C")}),
                                  Nev()};
  for (std::size_t i = 0; i < nevek.size(); ++i)
    for (std::size_t j = 0; j < nevek.size(); ++j)
      EXPECT_EQ(nevek[i] == nevek[j], i == j) << nevek[i].szoveg() << " " << nevek[j].szoveg();
}

TEST(Nev, ManyPartsAreComposedInOrder) {
  std::vector<Nev> reszek;
  std::string vart;
  for (int i = 0; i < 10; ++i) {
    reszek.emplace_back(std::to_string(i));
    vart += std::to_string(i);
  }
  EXPECT_EQ(Nev::osszetett(reszek).szoveg(), vart);
}

TEST(Nev, DeepNamesAreReadAndComparedWithoutRecursion) {
  const int melyseg = 200'000;  // far deeper than a call stack holds
  Nev bal, jobb;
  for (int i = 0; i < melyseg; ++i) {
    bal = Nev::osszetett({Nev("u"), bal, Nev("B")});
    jobb = Nev::osszetett({Nev("u"), jobb, Nev("B")});
  }
  EXPECT_EQ(bal.size(), 2u * melyseg);
  EXPECT_TRUE(bal == jobb);
  const std::string szoveg = bal.szoveg();
  EXPECT_EQ(szoveg.substr(0, 3), "uuu");
  EXPECT_EQ(szoveg.substr(szoveg.size() - 3), "BBB");
}

}  // namespace
