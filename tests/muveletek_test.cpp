// The set operators on tables large enough to matter, with many repeated
// rows: union and difference must keep exactly the rows, in exactly the
// order, that comparing every row with every other gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "tablak.h"
#include "tesztsegito.h"

namespace {

// Rows over a tiny alphabet, so that most of them repeat.
std::vector<std::string> veletlen_sorok(std::mt19937& veletlen, int db, int oszlopok) {
  std::vector<std::string> sorok;
  for (int i = 0; i < db; ++i) {
    std::string sor = std::to_string(veletlen() % 7);
    for (int k = 1; k < oszlopok; ++k)
      sor += ",'" + std::string(1, static_cast<char>('a' + veletlen() % 3)) + "'";
    sorok.push_back(sor);
  }
  return sorok;
}

std::string torzs(const std::vector<std::string>& sorok) {
  std::string t;
  for (const std::string& s : sorok)
    t += s + "\n";
  return t;
}

bool benne(const std::vector<std::string>& sorok, const std::string& sor) {
  for (const std::string& s : sorok)
    if (s == sor) return true;
  return false;
}

TEST(Halmazmuveletek, AgreeWithComparingEveryRow) {
  std::mt19937 veletlen(42);
  for (int eset = 0; eset < 40; ++eset) {
    const int oszlopok = 1 + eset % 3;
    const std::vector<std::string> a =
        veletlen_sorok(veletlen, static_cast<int>(veletlen() % 300), oszlopok);
    const std::vector<std::string> b =
        veletlen_sorok(veletlen, static_cast<int>(veletlen() % 300), oszlopok);
    Tablak tablak;
    tablak.Ujtabla(torzs(a), "A(x,y,z)");
    tablak.Ujtabla(torzs(b), "B(x,y,z)");
    // Rows with fewer cells than the tables' three columns get empty cells.
    auto kiegeszitve = [](std::string sor) {
      while (std::count(sor.begin(), sor.end(), ',') < 2)
        sor += ',';
      return sor;
    };

    std::string unio = "unioABx,y,z\n", kivon = "kivonABx,y,z\n";
    std::vector<std::string> ka, kb;
    for (const std::string& s : a)
      ka.push_back(kiegeszitve(s));
    for (const std::string& s : b)
      kb.push_back(kiegeszitve(s));
    for (const std::string& s : ka)
      unio += s + "\n";
    for (const std::string& s : kb)
      if (!benne(ka, s)) unio += s + "\n";
    for (const std::string& s : ka)
      if (!benne(kb, s)) kivon += s + "\n";

    Tesztsor sor(tablak);
    Nev nev = sor("union", "A", "B");
    EXPECT_EQ(Tabla_toString(tablak, nev), unio) << "case " << eset;
    nev = sor("minus", "A", "B");
    EXPECT_EQ(Tabla_toString(tablak, nev), kivon) << "case " << eset;
  }
}

}  // namespace

namespace {

// A table as its row texts, each with at least the commas its columns need.
struct Modell {
  Nev nev;
  int oszlopok;
  std::vector<std::string> sorok;
};

std::string kiegeszitve(std::string sor, int oszlopok) {
  while (std::count(sor.begin(), sor.end(), ',') < oszlopok - 1)
    sor += ',';
  return sor;
}

// Unions that extend the latest union, and unions that start again from an
// earlier one, over tables of different widths: each result must be what
// comparing every row gives.
TEST(Halmazmuveletek, UnionChainsAgreeWithComparingEveryRow) {
  std::mt19937 veletlen(7);
  for (int eset = 0; eset < 20; ++eset) {
    Tablak tablak;
    std::vector<Modell> alapok;
    for (int t = 0; t < 4; ++t) {
      const int oszlopok = 1 + static_cast<int>(veletlen() % 3);
      const std::vector<std::string> sorok =
          veletlen_sorok(veletlen, static_cast<int>(veletlen() % 8), oszlopok);
      const std::string nev(1, static_cast<char>('A' + t));
      tablak.Ujtabla(torzs(sorok),
                     nev + "(" + std::string("x,y,z").substr(0, 2 * oszlopok - 1) + ")");
      Modell m{Nev(nev), oszlopok, {}};
      for (const std::string& s : sorok)
        m.sorok.push_back(kiegeszitve(s, oszlopok));
      alapok.push_back(m);
    }
    std::vector<Modell> eredmenyek = {alapok[0]};
    Tesztsor sor(tablak);
    for (int lepes = 0; lepes < 30; ++lepes) {
      const Modell& a =
          veletlen() % 4 == 0 ? eredmenyek[veletlen() % eredmenyek.size()] : eredmenyek.back();
      const Modell& b = alapok[veletlen() % alapok.size()];
      Modell uj{Nev(), a.oszlopok, a.sorok};
      for (const std::string& s : b.sorok)
        if (!benne(a.sorok, s)) uj.sorok.push_back(kiegeszitve(s, a.oszlopok));
      uj.nev = sor("union", a.nev, b.nev);
      std::string vart =
          uj.nev.szoveg() + std::string("x,y,z").substr(0, 2 * a.oszlopok - 1) + "\n";
      for (const std::string& s : uj.sorok)
        vart += s + "\n";
      ASSERT_EQ(Tabla_toString(tablak, uj.nev), vart) << "case " << eset << " step " << lepes;
      eredmenyek.push_back(std::move(uj));
    }
  }
}

}  // namespace
