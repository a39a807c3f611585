// The set operators on tables large enough to matter, with many repeated
// rows: union and difference must keep exactly the rows, in exactly the
// order, that comparing every row with every other gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <unordered_set>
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

// Tables of more than a megabyte, whose sets are built on several threads
// on a machine of more than one core: rows repeat within each table and
// across both, in pieces that different threads put in at once. Under the
// tests' weak text hash (relalg_nevhash_utkozes) rows of one first byte
// share their slots' run, where the threads claim slots against each
// other. Every row must still be found.
TEST(Halmazmuveletek, LargeTablesAgreeWithAModelSet) {
  std::mt19937 veletlen(2027);
  // Rows of a small pool, and rows of a list, each led by one of 52
  // letters, that a table holds once at most; the tables share half of
  // theirs.
  std::vector<std::string> lista;
  for (int i = 0; i < 60000; ++i) {
    const int betu = i % 52;
    lista.push_back(std::string(1, static_cast<char>(betu < 26 ? 'A' + betu : 'a' + betu - 26)) +
                    std::to_string(i) + ",'alma'");
  }
  auto sorok = [&](int poolbol, int lista_eleje) {
    std::vector<std::string> s(lista.begin() + lista_eleje, lista.begin() + lista_eleje + 40000);
    for (int i = 0; i < poolbol; ++i)
      s.push_back(std::to_string(veletlen() % 500) + (veletlen() % 2 ? ",'alma'" : ",'korte'"));
    std::shuffle(s.begin(), s.end(), veletlen);
    return s;
  };
  const std::vector<std::string> a = sorok(120000, 0), b = sorok(100000, 20000);
  ASSERT_GT(torzs(b).size(), std::size_t{1} << 20);
  Tablak tablak;
  tablak.Ujtabla(torzs(a), "A(x,y)");
  tablak.Ujtabla(torzs(b), "B(x,y)");
  const std::unordered_set<std::string> a_sorai(a.begin(), a.end()), b_sorai(b.begin(), b.end());
  std::string unio = "unioABx,y\n" + torzs(a), a_b = "kivonABx,y\n", b_a = "kivonBAx,y\n";
  for (const std::string& s : b)
    if (!a_sorai.contains(s)) unio += s + "\n";
  for (const std::string& s : a)
    if (!b_sorai.contains(s)) a_b += s + "\n";
  for (const std::string& s : b)
    if (!a_sorai.contains(s)) b_a += s + "\n";

  // Texts of megabytes: a failure shows where they part, not both whole.
  auto egyezik = [](const std::string& kapott, const std::string& vart) {
    const auto elteres = std::mismatch(kapott.begin(), kapott.end(), vart.begin(), vart.end());
    const auto hol = static_cast<std::size_t>(elteres.first - kapott.begin());
    return kapott == vart ? ::testing::AssertionSuccess()
                          : ::testing::AssertionFailure()
                                << "from byte " << hol << ": \"" << kapott.substr(hol, 40)
                                << "\" where \"" << vart.substr(hol, 40) << "\" was expected";
  };
  Tesztsor sor(tablak);
  // Built over A; over B, the smaller; over B, noting where its rows went.
  EXPECT_TRUE(egyezik(Tabla_toString(tablak, sor("union", "A", "B")), unio));
  EXPECT_TRUE(egyezik(Tabla_toString(tablak, sor("minus", "A", "B")), a_b));
  EXPECT_TRUE(egyezik(Tabla_toString(tablak, sor("minus", "B", "A")), b_a));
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

namespace {

// Union and difference with a product on either side, read from its
// factors, must give the rows that storing the product and comparing every
// row gives. Factors have short rows, rows with surplus commas (so that a
// text may split into factor rows in more than one way) and repeated rows;
// the other table holds rows of the product and rows that only look alike.
TEST(Halmazmuveletek, ProductsReadFromTheirFactorsAgreeWithStoringThem) {
  std::mt19937 veletlen(2026);
  const std::vector<std::string> cellak = {"1", "2", "'a'", "'a,b'", "", "1,2"};
  auto sor = [&](int cellaszam) {
    std::string s;
    for (int c = 0; c < cellaszam; ++c)
      s += (c > 0 ? "," : "") + cellak[veletlen() % cellak.size()];
    return s;
  };
  for (int eset = 0; eset < 300; ++eset) {
    Tablak tablak;
    const int tenyezok = 2 + static_cast<int>(veletlen() % 2);
    std::vector<std::vector<std::string>> tenyezo_sorok;  // with the commas their columns need
    for (int t = 0; t < tenyezok; ++t) {
      const int oszlopok = 1 + static_cast<int>(veletlen() % 2);
      std::vector<std::string> sorok;
      for (int r = static_cast<int>(veletlen() % 5); r > 0; --r)
        sorok.push_back(sor(1 + static_cast<int>(veletlen() % 3)));
      const std::string nev(1, static_cast<char>('F' + t));
      tablak.Ujtabla(torzs(sorok), nev + (oszlopok == 1 ? "(p)" : "(p,q)"));
      if (sorok.size() == 1 && sorok[0].empty()) sorok.clear();  // the body "\n" holds no row
      for (std::string& s : sorok)
        s = kiegeszitve(s, oszlopok);
      tenyezo_sorok.push_back(sorok);
    }
    // The product's rows, composed.
    std::vector<std::string> szorzat = {""};
    for (const auto& sorok : tenyezo_sorok) {
      std::vector<std::string> uj;
      for (const std::string& eleje : szorzat)
        for (const std::string& s : sorok)
          uj.push_back(eleje.empty() && &sorok == &tenyezo_sorok.front() ? s : eleje + "," + s);
      szorzat = uj;
    }
    std::vector<std::string> masik;
    for (int r = static_cast<int>(veletlen() % 6); r > 0; --r)
      masik.push_back(!szorzat.empty() && veletlen() % 2
                          ? szorzat[veletlen() % szorzat.size()]
                          : sor(2 + static_cast<int>(veletlen() % 4)));
    const int masik_oszlopai = 1 + static_cast<int>(veletlen() % 4);
    tablak.Ujtabla(
        torzs(masik),
        std::string("M(") + std::string("w,x,y,z").substr(0, 2 * masik_oszlopai - 1) + ")");
    if (masik.size() == 1 && masik[0].empty()) masik.clear();
    for (std::string& s : masik)
      s = kiegeszitve(s, masik_oszlopai);

    // The stored way, row by row.
    std::vector<std::string> szorzat_masik_nelkul, masik_szorzat_nelkul;
    for (const std::string& s : szorzat)
      if (!benne(masik, s)) szorzat_masik_nelkul.push_back(s);
    for (const std::string& s : masik)
      if (!benne(szorzat, s)) masik_szorzat_nelkul.push_back(s);
    Tesztsor muvelet(tablak);
    Nev szorzatnev("F");
    for (int t = 1; t < tenyezok; ++t)
      szorzatnev = muvelet("product", szorzatnev, Nev(std::string(1, static_cast<char>('F' + t))));
    const Tabla_rek& p = *tablak.Tabla_mut(szorzatnev);

    const std::string p_fejlec = p.fejlecsor();
    auto kiirva = [](const std::string& fej, const std::vector<std::string>& a,
                     const std::vector<std::string>& b, int oszlopok) {
      std::string ki = fej + "\n";
      for (const std::string& s : a)
        ki += kiegeszitve(s, oszlopok) + "\n";
      for (const std::string& s : b)
        ki += kiegeszitve(s, oszlopok) + "\n";
      return ki;
    };
    const int p_oszlopai = p.oszlopszam();
    const std::string m_fejlec = std::string("w,x,y,z").substr(0, 2 * masik_oszlopai - 1);
    EXPECT_EQ(Tabla_toString(tablak, muvelet("minus", szorzatnev, "M")),
              "kivon" + szorzatnev.szoveg() + "M" +
                  kiirva(p_fejlec, szorzat_masik_nelkul, {}, p_oszlopai))
        << "case " << eset;
    EXPECT_EQ(
        Tabla_toString(tablak, muvelet("minus", "M", szorzatnev)),
        "kivonM" + szorzatnev.szoveg() + kiirva(m_fejlec, masik_szorzat_nelkul, {}, masik_oszlopai))
        << "case " << eset;
    EXPECT_EQ(Tabla_toString(tablak, muvelet("union", szorzatnev, "M")),
              "unio" + szorzatnev.szoveg() + "M" +
                  kiirva(p_fejlec, szorzat, masik_szorzat_nelkul, p_oszlopai))
        << "case " << eset;
    EXPECT_EQ(Tabla_toString(tablak, muvelet("union", "M", szorzatnev)),
              "unioM" + szorzatnev.szoveg() +
                  kiirva(m_fejlec, masik, szorzat_masik_nelkul, masik_oszlopai))
        << "case " << eset;
  }
}

}  // namespace
