// The table store: cutting header and body texts, lookup by name, row texts,
// operand values and rendering.
#include "tablak.h"
#include "epito.h"
#include "sorolvaso.h"
#include "tesztsegito.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <vector>

namespace {

using Nevek = std::vector<std::string>;

struct Fejlec_eset {
  std::string szoveg;
  std::string nev;
  Nevek attributumok;
  friend void PrintTo(const Fejlec_eset& e, std::ostream* os) { *os << '"' << e.szoveg << '"'; }
};

class Fejlec_bontas : public testing::TestWithParam<Fejlec_eset> {};

TEST_P(Fejlec_bontas, CutsNameAndAttributes) {
  const Fejlec f = fejlec_bontas(GetParam().szoveg);
  EXPECT_EQ(f.nev.szoveg(), GetParam().nev);
  EXPECT_EQ(*f.attributumok, GetParam().attributumok);
}

INSTANTIATE_TEST_SUITE_P(
    Esetek, Fejlec_bontas,
    testing::Values(
        Fejlec_eset{"R(x,y)", "R", {"x", "y"}}, Fejlec_eset{"R(x, y)", "R", {"x", "y"}},
        Fejlec_eset{"R(x , y)", "R", {"x", "y"}}, Fejlec_eset{"R( x, y)", "R", {"x", "y"}},
        Fejlec_eset{"R(x,y)  ", "R", {"x", "y"}}, Fejlec_eset{"R(x,yz", "R", {"x", "yz"}},
        Fejlec_eset{"T (n, m)", "T", {"n", "m"}}, Fejlec_eset{"My Table(a)", "MyTable", {"a"}},
        Fejlec_eset{"R(first name,age)", "R", {"first", "age"}},
        Fejlec_eset{"K(x,y),w", "K", {"x", "y)", "w"}}, Fejlec_eset{"R(a,,b)", "R", {"a", "", "b"}},
        Fejlec_eset{"R(x\t,y)", "R", {"x\t", "y"}}, Fejlec_eset{"R(f(x),y)", "R", {"f(x)", "y"}},
        Fejlec_eset{"R()", "R", {""}}, Fejlec_eset{"R(", "R", {""}},
        Fejlec_eset{"ABC", "ABC", {"ABC"}}, Fejlec_eset{"A B,C", "AB,C", {"A", "C"}},
        Fejlec_eset{"", "", {""}}, Fejlec_eset{"   ", "", {""}}));

// The cells of every data row of a table, row by row.
std::vector<Nevek> cellak(const Tabla_rek& t) {
  std::vector<Nevek> ki;
  std::vector<std::string_view> sor;
  const Sorindex sorok(t);
  for (std::size_t r = 0; r < sorok.size(); ++r) {
    sor_cellai(sorok[r], t.oszlopszam(), sor);
    ki.emplace_back(sor.begin(), sor.end());
  }
  return ki;
}

struct Torzs_eset {
  std::string fejlec;
  std::string torzs;
  std::vector<Nevek> sorok;
  friend void PrintTo(const Torzs_eset& e, std::ostream* os) {
    *os << e.fejlec << " " << testing::PrintToString(e.torzs);
  }
};

class Ujtabla : public testing::TestWithParam<Torzs_eset> {};

TEST_P(Ujtabla, CutsOneRowPerLine) {
  Tablak tablak;
  tablak.Ujtabla(GetParam().torzs, GetParam().fejlec);
  const Tabla_rek* t = tablak.Tabla_mut("R");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(cellak(*t), GetParam().sorok);
  EXPECT_EQ(t->sorok_szama(), GetParam().sorok.size());
}

INSTANTIATE_TEST_SUITE_P(
    Esetek, Ujtabla,
    testing::Values(Torzs_eset{"R(x,y)", "a,b\nc,d\n", {{"a", "b"}, {"c", "d"}}},
                    Torzs_eset{"R(x,y)", "a,b\nc,d", {{"a", "b"}, {"c", "d"}}},
                    Torzs_eset{"R(x,y)", "", {}}, Torzs_eset{"R(x,y)", "\n", {}},
                    Torzs_eset{"R(x,y)", "'x',1\n", {{"'x'", "1"}}},
                    Torzs_eset{"R(x,y)", " a , b \n", {{" a ", " b "}}},
                    Torzs_eset{"R(x,y)", "a\nb,c\n", {{"a", ""}, {"b", "c"}}},
                    Torzs_eset{"R(x,y,z)", "a,b\n", {{"a", "b", ""}}},
                    Torzs_eset{"R(x,y)", "a,b,c\n", {{"a", "b,c"}}},
                    Torzs_eset{"R(x)", "a,b\n", {{"a,b"}}},
                    Torzs_eset{"R(x,y)", "a,b\n\nc,d\n", {{"a", "b"}, {"", ""}, {"c", "d"}}}));

// Random texts of rows from a few bytes, around the sixteen and eight bytes
// that the row cutter looks at in one step: cutting the whole text in one
// pass must give each row's cells as cutting that row alone does, and a
// block's rows must come out whole or completed as each line demands.
TEST(Ujtabla, CuttingAWholeTextAgreesWithCuttingEachRow) {
  std::mt19937 veletlen(20261214);
  auto szam = [&](int n) { return static_cast<int>(veletlen() % static_cast<unsigned>(n)); };
  for (int eset = 0; eset < 2000; ++eset) {
    std::vector<std::string> sorok(static_cast<std::size_t>(szam(6)));
    std::string szoveg;
    for (std::string& sor : sorok) {
      for (int i = szam(40); i > 0; --i)
        sor += ",,ab'1"[szam(6)];
      (szoveg += sor) += '\n';
    }
    const int oszlopszam = 1 + szam(5);

    std::vector<std::vector<std::string>> egyenkent, egyben;
    std::vector<std::string_view> cellak;
    for (const std::string& sor : sorok) {
      sor_cellai(sor, oszlopszam, cellak);
      egyenkent.emplace_back(cellak.begin(), cellak.end());
    }
    auto gyujt = [&](std::string_view sor, const std::string_view* c) {
      EXPECT_EQ(sor, sorok[egyben.size()]);
      egyben.emplace_back(c, c + oszlopszam);
    };
    std::vector<std::string_view> munka;
    EXPECT_TRUE(szoveg_cellai(szoveg, oszlopszam, munka, gyujt));
    EXPECT_EQ(egyben, egyenkent) << testing::PrintToString(szoveg) << " in " << oszlopszam;

    std::string fejlec = "R(a";
    for (int i = 1; i < oszlopszam; ++i)
      fejlec += ",a";
    Tablak tablak;
    tablak.Ujtabla(szoveg, fejlec + ")");
    std::vector<std::string> vart, kapott;
    for (std::string sor : sorok)
      vart.push_back(sor.append(hianyzo_vesszok(sor, oszlopszam - 1), ','));
    if (szoveg == "\n") vart.clear();  // a block of one empty line has no rows
    sorszovegenkent(*tablak.Tabla_mut("R"),
                    [&](std::string_view sor) { kapott.emplace_back(sor); });
    EXPECT_EQ(kapott, vart) << testing::PrintToString(szoveg);
  }
}

// A list keeps its first row in itself and the rest in blocks that double
// in size: every row must come back in order across the blocks' bounds, for
// lists of every size up to a few blocks, a row set by number must land in
// its place, and a walk must stop where it is told to.
TEST(Sorlista, RowsInOrderAcrossBlocks) {
  for (const std::size_t meret : {0, 1, 2, 3, 4, 5, 8, 9, 300}) {
    std::vector<std::string> szovegek;
    for (std::size_t i = 0; i < meret; ++i)
      szovegek.push_back(std::to_string(i));
    Sorlista lista;
    for (const std::string& sz : szovegek)
      lista.push_back(sz);
    for (const std::size_t hova : {std::size_t{0}, meret / 2, meret - 1}) {
      if (hova >= meret) continue;
      lista.beallit(hova, "x");
      szovegek[hova] = "x";
    }
    ASSERT_EQ(lista.size(), szovegek.size());
    std::vector<std::string> sorban;
    EXPECT_TRUE(lista.mindegyik([&](std::string_view sor) {
      sorban.emplace_back(sor);
      return true;
    }));
    EXPECT_EQ(sorban, szovegek) << meret << " rows";
  }
  Sorlista lista;
  for (int i = 0; i < 300; ++i)
    lista.push_back("r");
  std::size_t lattott = 0;
  EXPECT_FALSE(lista.mindegyik([&](std::string_view) { return ++lattott < 40; }));
  EXPECT_EQ(lattott, 40u);
}

// The combinations of a list of three factors, read from place `hely` on.
std::vector<std::vector<Sorszam>> olvasva(const Kombinaciolista& l, std::size_t hely) {
  std::vector<std::vector<Sorszam>> olvasott;
  l.sorra(hely, l.size(), [&](const Sorszam* szamok, std::size_t) {
    olvasott.emplace_back(szamok, szamok + 3);
    return true;
  });
  return olvasott;
}

// A join's parts keep their combinations in lists of their own, joined in
// order: whatever the lists' sizes against their blocks, the joined list
// holds every combination once, in order, and the appended list is left
// empty.
TEST(Kombinaciolista, AppendsAnotherListInOrderAcrossBlocks) {
  auto lista = [](Sorszam elso, std::size_t db) {
    Kombinaciolista l(3);
    for (Sorszam i = elso; i < elso + db; ++i) {
      const Sorszam szamok[] = {i, i + 1, i + 2};
      l.hozzaad(szamok);
    }
    return l;
  };
  for (const std::size_t elso_db : {0, 1, 4095, 4096, 5000})
    for (const std::size_t masodik_db : {0, 1, 4097, 9000}) {
      Kombinaciolista l = lista(0, elso_db);
      Kombinaciolista masik = lista(static_cast<Sorszam>(elso_db), masodik_db);
      l.hozzafuz(std::move(masik));
      ASSERT_EQ(l.size(), elso_db + masodik_db);
      EXPECT_EQ(masik.size(), 0u);
      const std::vector<std::vector<Sorszam>> olvasott = olvasva(l, 0);
      for (std::size_t i = 0; i < l.size(); ++i)
        ASSERT_EQ(olvasott[i],
                  (std::vector<Sorszam>{static_cast<Sorszam>(i), static_cast<Sorszam>(i + 1),
                                        static_cast<Sorszam>(i + 2)}))
            << elso_db << " + " << masodik_db << ", combination " << i;
    }
}

// A theta join hands the list each earlier choice's last-factor rows at
// once. Whether they are kept as a group of bits or one by one, and however
// the list is cut into parts and joined, a reader started at any place
// reads every combination from there on, in order.
TEST(Kombinaciolista, ReadsGroupsAndRunsFromAnyPlace) {
  using Szamok = std::vector<Sorszam>;
  // Each entry: the first factor's row, then the last factor's rows.
  struct Bovites {
    Sorszam elso;
    Szamok utolsok;
  };
  auto sorok = [](Sorszam eleje, Sorszam vege, Sorszam lepes) {
    Szamok s;
    for (Sorszam r = eleje; r < vege; r += lepes)
      s.push_back(r);
    return s;
  };
  const std::vector<Bovites> bovitesek = {
      {0, {5}},                   // one row: one by one
      {1, sorok(0, 64, 1)},       // a whole word
      {2, sorok(100, 400, 2)},    // a group from word 1 on, across words
      {3, sorok(0, 15, 1)},       // too few for a group
      {4, sorok(0, 6400, 100)},   // too sparse for a group
      {5, {63, 64}},              // across a word's end, one by one
      {6, sorok(130, 200, 1)},    // a group that starts and ends inside words
      {7, sorok(7000, 7300, 3)},  // a group far from row 0
  };
  // The combinations expected.
  std::vector<Szamok> vart;
  for (const Bovites& b : bovitesek)
    for (const Sorszam u : b.utolsok)
      vart.push_back({b.elso, b.elso + 10, u});
  auto resze = [&](std::size_t eleje, std::size_t vege) {
    Kombinaciolista l(3);
    for (std::size_t i = eleje; i < vege; ++i) {
      Sorszam szamok[] = {bovitesek[i].elso, bovitesek[i].elso + 10, 0};
      if (bovitesek[i].utolsok.size() > 1) {
        l.hozzaad_utolsokkal(szamok, bovitesek[i].utolsok);
        continue;
      }
      szamok[2] = bovitesek[i].utolsok[0];
      l.hozzaad(szamok);
    }
    return l;
  };
  for (std::size_t vagas = 0; vagas <= bovitesek.size(); ++vagas) {
    Kombinaciolista l = resze(0, vagas);
    l.hozzafuz(resze(vagas, bovitesek.size()));
    ASSERT_EQ(l.size(), vart.size());
    for (std::size_t hely = 0; hely <= vart.size(); ++hely) {
      ASSERT_EQ(olvasva(l, hely),
                std::vector<Szamok>(vart.begin() + static_cast<long>(hely), vart.end()))
          << "parts cut before entry " << vagas << ", read from " << hely;
    }
  }
}

// The row index of a union's result lists the rows itself; moved (as the
// index of a factor is, among a product's factors), it must still give
// them.
TEST(Sorindex, AListOfItsOwnMovesAlong) {
  Tablak tablak;
  tablak.Ujtabla("1\n2\n", "A(x)");
  tablak.Ujtabla("2\n3\n", "B(x)");
  const Nev unio = Tesztsor(tablak)("union", Nev("A"), Nev("B"));
  std::vector<Sorindex> indexek;
  for (int i = 0; i < 20; ++i)
    indexek.emplace_back(*tablak.Tabla_mut(unio));
  for (const Sorindex& index : indexek) {
    ASSERT_EQ(index.size(), 3u);
    EXPECT_EQ(index[0], "1");
    EXPECT_EQ(index[2], "3");
  }
}

// A product's row count is its operands' counts multiplied, held at the
// largest number there is once it does not fit; an empty operand still
// makes the product empty.
TEST(Szorzat, CountsRowsUntilTheyDoNotFit) {
  Tablak tablak;
  tablak.Ujtabla("1\n2\n3\n4\n", "N(x)");
  tablak.Ujtabla("", "U(y)");
  Tesztsor sor(tablak);
  auto sorai = [&](const Nev& nev) { return tablak.Tabla_mut(nev)->sorok_szama(); };
  Nev szorzat("N");
  for (int tenyezok = 2; tenyezok <= 31; ++tenyezok)
    szorzat = sor("product", szorzat, Nev("N"));
  EXPECT_EQ(sorai(szorzat), std::size_t{1} << 62);  // 4^31
  const Nev tul_nagy = sor("product", szorzat, Nev("N"));
  EXPECT_EQ(sorai(tul_nagy), std::numeric_limits<std::size_t>::max());
  EXPECT_EQ(sorai(sor("product", Nev("N"), tul_nagy)), std::numeric_limits<std::size_t>::max());
  EXPECT_EQ(sorai(sor("product", tul_nagy, Nev("U"))), 0u);
  EXPECT_EQ(sorai(sor("product", Nev("U"), tul_nagy)), 0u);
}

TEST(Ujtabla, ShortRowRendersWithItsEmptyCells) {
  Tablak tablak;
  tablak.Ujtabla("1\n2,3\n", "R(x,y)");
  EXPECT_EQ(Tabla_toString(tablak, "R"), "Rx,y\n1,\n2,3\n");
  EXPECT_EQ(Sora(*tablak.Tabla_mut("R"), 1), "1,");
}

TEST(Tablak, LookupFindsFirstOfName) {
  Tablak tablak;
  EXPECT_EQ(tablak.Tabla_mut("R"), nullptr);
  EXPECT_EQ(tablak.Tabla_mut(""), nullptr);
  tablak.Ujtabla("1\n", "R(a)");
  tablak.Ujtabla("2\n", "R(b)");
  EXPECT_NE(tablak.Tabla_mut("R"), nullptr);
  EXPECT_EQ(Tabla_toString(tablak, "R"), "Ra\n1\n");
  EXPECT_EQ(tablak.Tabla_mut("r"), nullptr);
  EXPECT_EQ(tablak.Tabla_mut("R "), nullptr);
}

TEST(Tablak, RenameHandsTheNameToTheNextNamesake) {
  Tablak tablak;
  tablak.Ujtabla("1\n", "R(a)");
  tablak.Ujtabla("2\n", "R(b)");
  Tesztsor sor(tablak);
  EXPECT_EQ(sor("rename", "R", "S(c)").szoveg(), "S");
  EXPECT_EQ(Tabla_toString(tablak, "R"), "Rb\n2\n");
  EXPECT_EQ(Tabla_toString(tablak, "S"), "Sc\n1\n");
  // Renamed back, the earlier table wins the name again.
  sor("rename", "S", "R(d)");
  EXPECT_EQ(Tabla_toString(tablak, "R"), "Rd\n1\n");
  sor("rename", "R", "Q(e)");
  EXPECT_EQ(Tabla_toString(tablak, "R"), "Rb\n2\n");
  // The last namesake renamed away leaves the name to no table.
  sor("rename", "R", "P(f)");
  EXPECT_EQ(tablak.Tabla_mut("R"), nullptr);
  sor("rename", "P", "R(g)");
  EXPECT_EQ(Tabla_toString(tablak, "R"), "Rg\n2\n");
}

TEST(Tablak, RowTexts) {
  Tablak tablak;
  tablak.Ujtabla("1,2\n", "R(a,b)");
  tablak.Ujtabla("x\n", "E(a)");
  EXPECT_EQ(Sora(*tablak.Tabla_mut("R"), 0), "a,b");
  EXPECT_EQ(Sora(*tablak.Tabla_mut("R"), 1), "1,2");
  EXPECT_EQ(Sora(*tablak.Tabla_mut("E"), 0), "a");
  EXPECT_EQ(Sora(*tablak.Tabla_mut("E"), 1), "x");
}

TEST(Tablak, OperandValues) {
  Tablak tablak;
  tablak.Ujtabla("p,q,r,s\n", "R(a,b,a,c)");
  const Tabla_rek* t = tablak.Tabla_mut("R");
  const std::pair<std::string, std::string> esetek[] = {
      {"'x'", "'x'"},                    // a quoted literal keeps its quotes
      {"12ab", "12ab"},                  // a leading digit makes a literal, whatever follows
      {"b", "q"},       {"a", "p"},      // of two equal attribute names the first wins
      {"c", "s"},       {"nincs", "s"},  // an unknown name gives the last column
      {"-a", "s"},      {"", "s"},
  };
  for (const auto& [operandus, vart] : esetek)
    EXPECT_EQ(ertek(*t, 1, operandus), vart) << operandus;
  EXPECT_EQ(ertek(*t, 0, "b"), "b");
}

TEST(Tablak, EmptyAttributeNameIsFound) {
  Tablak tablak;
  tablak.Ujtabla("p,q\n", "R(,b)");
  EXPECT_EQ(ertek(*tablak.Tabla_mut("R"), 1, ""), "p");
}

TEST(Tablak, Rendering) {
  Tablak tablak;
  tablak.Ujtabla("1,2\n3,4\n", "R(a,b)");
  tablak.Ujtabla("", "U(a,b)");
  tablak.Ujtabla("x\ny\n", "E(a)");
  EXPECT_EQ(Tabla_toString(tablak, "R"), "Ra,b\n1,2\n3,4\n");
  EXPECT_EQ(Tabla_toString(tablak, "U"), "Ua,b\n");
  EXPECT_EQ(Tabla_toString(tablak, "E"), "Ea\nx\ny\n");
  EXPECT_EQ(Tabla_toString(tablak, "bajvan"),
            "Nincs ilyen t\xE1"
            "bla: bajvan\n");
}

}  // namespace
