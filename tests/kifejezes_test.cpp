// The reducer on the stacks that only malformed lines leave behind, and the
// parser's result names: what reaches an operation is what its result name
// is composed of.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "kifejezesfa.h"
#include "muveletek.h"
#include "sorkornyezet.h"
#include "szkript.h"
#include "tablak.h"
#include "verem.h"

namespace {

std::string lepes_utan(Verem& verem) {
  Tablak tablak;
  Sorkornyezet kornyezet;
  vegrehajt(tablak, kornyezet, verem);
  return verem.Top().szoveg();
}

TEST(Vegrehajt, EmptyStackCallsNothing) {
  Verem verem;
  EXPECT_EQ(lepes_utan(verem), "bajvan");
  EXPECT_TRUE(verem.Urese());
  EXPECT_TRUE(verem.Egye());
}

// Pushes `elemek` (bottom first): a keyword pushes its operator, any other
// text an operand.
void betesz(Verem& verem, const std::vector<std::pair<std::string, bool>>& elemek) {
  for (const auto& [adat, op] : elemek) {
    if (op)
      verem.Push(*kulcsszava(adat));
    else
      verem.Push(Nev(adat));
  }
}

TEST(Vegrehajt, OperandsReachTheOperationInWrittenOrder) {
  struct Eset {
    std::vector<std::pair<std::string, bool>> verem;  // bottom first
    std::string eredmeny;
  };
  const Eset esetek[] = {
      {{{"minus", true}, {"A", false}, {"B", false}}, "kivonAB"},
      {{{"union", true}, {"A", false}}, "unioA"},  // union(A,): an empty first operand
      {{{"product", true}}, "szoroz"},
      {{{"union", true}, {"A", false}, {"R", false}, {"D", false}}, "unioR\nAD"},
      {{{"rename", true}, {"A", false}, {"S(x)", false}}, "S"},
      // An operand text that holds a line feed (the name of an earlier
      // result with three operands): the operands are joined, each followed
      // by a line feed, and cut again at the first one.
      {{{"union", true}, {"X\nY", false}}, "unioYX"},
      {{{"union", true}, {"A", false}, {"X\nY", false}}, "unioY\nAX"},
      {{{"minus", true}, {"A", false}, {"B", false}, {"X\nY", false}}, "kivonY\nB\nAX"},
      {{{"union", true}, {"P\nQ", false}, {"B", false}}, "unioP\nQB"},
      {{{"union", true}, {"A", false}, {"P\nQ", false}, {"B", false}}, "unioP\nQ\nAB"},
  };
  for (const Eset& e : esetek) {
    Verem verem;
    betesz(verem, e.verem);
    EXPECT_EQ(lepes_utan(verem), e.eredmeny);
    EXPECT_TRUE(verem.Egye());
  }
}

TEST(Vegrehajt, OperandsWithNoOperatorBelowAreDropped) {
  Verem verem;
  betesz(verem, {{"R", false}, {"D", false}});
  EXPECT_EQ(lepes_utan(verem), "bajvan");
  EXPECT_TRUE(verem.Urese());
  EXPECT_FALSE(verem.Egye()) << "the scan goes on";
}

TEST(Vegrehajt, ResultGoesAboveWhatStoodBelowTheOperator) {
  Verem verem;
  betesz(verem, {{"union", true}, {"D", false}, {"minus", true}, {"A", false}, {"B", false}});
  EXPECT_EQ(lepes_utan(verem), "kivonAB");
  EXPECT_FALSE(verem.Egye());
  ASSERT_EQ(verem.Elemek().size(), 3u);
  EXPECT_EQ(verem.Elemek()[1].nev.szoveg(), "D");
}

TEST(Elemez, ResultNames) {
  Tablak tablak;
  const std::pair<const char*, const char*> esetek[] = {
      {"union(minus(A,B),D)", "uniokivonABD"},
      {"union(D,minus(A,B))", "unioDkivonAB"},
      {"minus(union(A,B),D)", "kivonunioABD"},
      {" project( T , x , y ) ", "vetitTx,y"},
      {"select(T,EQ(a,'f(x)'))", "kivalasztasTEQ[a,'f[x]']"},
      {"product(A,B)trailing", "szorozAB"},
      {"xunion(A,B)", "unioAB"},
      {"X(a,b)", "bajvan"},
      {"Some Table", "SomeTable"},
      {"union(A,B", "union(A,B"},
  };
  for (const auto& [sor, nev] : esetek) {
    Sorkornyezet kornyezet;
    EXPECT_EQ(elemez(tablak, kornyezet, sor).szoveg(), nev) << sor;
  }
}

}  // namespace

namespace {

// A line's tree as text: each node as op:name, then [rows] or {message},
// then its children in parentheses; walked with a stack of its own.
std::string fa_szovege(const Kifejezesfa& fa, std::size_t gyoker) {
  std::string ki;
  std::vector<std::pair<std::size_t, std::size_t>> hatra = {{gyoker, 0}};  // node, next child
  while (!hatra.empty()) {
    auto& [cs, kovetkezo] = hatra.back();
    const Fa_csomopont& n = fa.csomopontok()[cs];
    if (kovetkezo == 0) {
      ((ki += n.muvelet != nullptr ? n.muvelet->kulcsszo : "table") += ':') += n.nev.szoveg();
      if (n.uzenet) ((ki += '{') += n.uzenet->szoveg()) += '}';
      if (n.tabla != nullptr) ((ki += '[') += std::to_string(n.sorok)) += ']';
      if (!n.terv.empty()) ((ki += '<') += n.terv) += '>';
    }
    if (kovetkezo == n.gyerekek.size()) {
      if (!n.gyerekek.empty()) ki += ")";
      hatra.pop_back();
      continue;
    }
    ki += kovetkezo == 0 ? "(" : " ";
    const std::size_t gyerek = n.gyerekek[kovetkezo++];
    hatra.emplace_back(gyerek, 0);
  }
  return ki;
}

TEST(Kifejezesfa, EveryReductionWithItsOperandsAsTheyHappened) {
  const std::string tablak = "A(x,y)\n1,'a'\n2,'b'\n\nB(x,y)\n2,'b'\n\n";
  const std::pair<const char*, const char*> esetek[] = {
      {"minus(project(A,x),project(B,x))",
       "minus:kivonvetitAxvetitBx[1](project:vetitAx[2](table:A[2]) "
       "project:vetitBx[1](table:B[1]))"},
      {"select(product(A,B),EQ(x,'1'))",
       "select:kivalasztasszorozABEQ[x,'1'][0]<\x01"
       "factor\x1f"
       "1\x02, A(x,y): \x01"
       "allRows\x02; \x01onlyWhere\x1f"
       "EQ(x,'1')\x02\n\x01"
       "factor\x1f"
       "2\x02, B(x,y): \x01"
       "allRows\x02\n\x01whole\x02\n>(product:szorozAB[2](table:A[2] table:B[1]))"},
      // A table the line names that no table bears carries the line's message.
      {"union(A,X)",
       "union:unioAX{Nincs ilyen t\xE1"
       "bla: X}(table:A[2] table:X{Nincs ilyen t\xE1"
       "bla: X})"},
      {"A", "table:A[2]"},
      {"union(project(A,x)",
       "table:union(project(A,x){Hib\xE1"
       "s kifejez\xE9"
       "s: union(project(A,x)}"
       "(project:vetitAx[2](table:A[2]))"},
      {"rename(A,C(p,q))", "rename:C[2](table:A[2])"},
      // Three operands taken off: the result that no argument names still
      // hangs below.
      {"union(A,project(A,x)B)",
       "union:uniovetitAx\nAB{Nincs ilyen t\xE1"
       "bla: vetitAx\nA}(table:vetitAx\nA{Nincs ilyen t\xE1"
       "bla: vetitAx\nA} table:B[1] project:vetitAx[2](table:A[2]))"},
  };
  for (const auto& [sor, vart] : esetek) {
    std::ostringstream ki;
    std::string kapott;
    futtat(
        tablak + sor + "\n", ki,
        [&](std::size_t, std::string_view, const Sor_eredmenye&, const Kifejezesfa* fa,
            std::size_t gyoker) { kapott = fa_szovege(*fa, gyoker); },
        true);
    EXPECT_EQ(kapott, vart) << sor;
  }
}

}  // namespace
