// The reducer on the stacks that only malformed lines leave behind, and the
// parser's result names: what reaches an operation is what its result name
// is composed of.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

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
    for (const auto& [adat, op] : e.verem)
      verem.Push(Nev(adat), op);
    EXPECT_EQ(lepes_utan(verem), e.eredmeny);
    EXPECT_TRUE(verem.Egye());
  }
}

TEST(Vegrehajt, ResultGoesAboveWhatStoodBelowTheOperator) {
  Verem verem;
  verem.Push("union", true);
  verem.Push("D", false);
  verem.Push("minus", true);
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
  for (const auto& [sor, nev] : esetek) {
    Sorkornyezet kornyezet;
    EXPECT_EQ(elemez(tablak, kornyezet, sor).szoveg(), nev) << sor;
  }
}

}  // namespace
