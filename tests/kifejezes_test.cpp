// The reducer on the stacks that only malformed lines leave behind, and the
// parser's result names: what reaches an operation is what its result name
// is composed of.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "szkript.h"
#include "tablak.h"
#include "verem.h"

namespace {

std::string lepes_utan(Verem& verem) {
  Tablak tablak;
  vegrehajt(tablak, verem);
  return verem.Top().szoveg();
}

TEST(Vegrehajt, EmptyStackCallsNothing) {
  Verem verem;
  EXPECT_EQ(lepes_utan(verem), "bajvan");
  EXPECT_TRUE(verem.Urese());
  EXPECT_TRUE(verem.Egye());
}

TEST(Vegrehajt, OperandsReachTheOperationInWrittenOrder) {
  struct Eset {
    std::vector<std::pair<std::string, bool>> verem;  // bottom first
    std::string eredmeny;
  };
  const Eset esetek[] = {
      {{{"11", true}, {"A", false}, {"B", false}}, "kivonAB"},
      {{{"10", true}, {"A", false}}, "unioA"},  // union(A,): an empty first operand
      {{{"12", true}}, "szoroz"},
      {{{"10", true}, {"A", false}, {"R", false}, {"D", false}}, "unioR\nAD"},
      {{{"15", true}, {"A", false}, {"S(x)", false}}, "S"},
      // An operand text that holds a line feed (the name of an earlier
      // result with three operands): the operands are joined, each followed
      // by a line feed, and cut again at the first one.
      {{{"10", true}, {"X\nY", false}}, "unioYX"},
      {{{"10", true}, {"A", false}, {"X\nY", false}}, "unioY\nAX"},
      {{{"11", true}, {"A", false}, {"B", false}, {"X\nY", false}}, "kivonY\nB\nAX"},
      {{{"10", true}, {"P\nQ", false}, {"B", false}}, "unioP\nQB"},
      {{{"10", true}, {"A", false}, {"P\nQ", false}, {"B", false}}, "unioP\nQ\nAB"},
  };
  for (const Eset& e : esetek) {
    Verem verem;
    for (const auto& [adat, op] : e.verem)
      verem.Push(Nev(adat), op);
    EXPECT_EQ(lepes_utan(verem), e.eredmeny);
    EXPECT_TRUE(verem.Egye());
  }
}

TEST(Vegrehajt, ResultGoesAboveWhatStoodBelowTheOperator) {
  Verem verem;
  verem.Push("10", true);
  verem.Push("D", false);
  verem.Push("11", true);
  verem.Push("A", false);
  verem.Push("B", false);
  EXPECT_EQ(lepes_utan(verem), "kivonAB");
  EXPECT_FALSE(verem.Egye());
  Nev adat;
  bool op = false;
  verem.Pop(adat, op);
  verem.Pop(adat, op);
  EXPECT_EQ(adat.szoveg(), "D");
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
  for (const auto& [sor, nev] : esetek)
    EXPECT_EQ(elemez(tablak, sor).szoveg(), nev) << sor;
}

}  // namespace
