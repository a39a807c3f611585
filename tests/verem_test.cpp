// The tagged stack: push/pop order, the empty-stack answers, the one-element
// test in each of its four states, and copying.
#include "verem.h"

#include <gtest/gtest.h>

namespace {

TEST(Verem, PopsInReverseOrderWithFlags) {
  Verem v;
  v.Push("10", true);
  v.Push("A", false);
  v.Push("B", false);
  Nev szoveg;
  bool op = true;
  v.Pop(szoveg, op);
  EXPECT_EQ(szoveg.szoveg(), "B");
  EXPECT_FALSE(op);
  EXPECT_EQ(v.Top().szoveg(), "A");
  v.Pop(szoveg, op);
  EXPECT_TRUE(v.Top_op());
  v.Pop(szoveg, op);
  EXPECT_EQ(szoveg.szoveg(), "10");
  EXPECT_TRUE(op);
  EXPECT_TRUE(v.Urese());
}

TEST(Verem, EmptyStackAnswers) {
  Verem v;
  EXPECT_EQ(v.Top().szoveg(), "bajvan");
  EXPECT_FALSE(v.Top_op());
  Nev szoveg = "marad";
  bool op = true;
  v.Pop(szoveg, op);
  EXPECT_EQ(szoveg.szoveg(), "marad");
  EXPECT_TRUE(op);

  v.Push("10", true);
  v.Pop(szoveg, op);
  EXPECT_FALSE(v.Top_op()) << "the flag of the element popped last does not count";
  EXPECT_EQ(v.Top().szoveg(), "bajvan");
}

TEST(Verem, BajvanElementIsToldApartByUrese) {
  Verem v;
  v.Push("bajvan", false);
  EXPECT_EQ(v.Top().szoveg(), "bajvan");
  EXPECT_FALSE(v.Urese());
}

TEST(Verem, EgyeInEveryState) {
  Verem v;
  EXPECT_TRUE(v.Egye()) << "fresh";
  v.Push("a", false);
  EXPECT_TRUE(v.Egye()) << "one element";
  v.Push("b", false);
  EXPECT_FALSE(v.Egye()) << "two elements";
  Nev szoveg;
  bool op = false;
  v.Pop(szoveg, op);
  EXPECT_TRUE(v.Egye()) << "back to one element";
  v.Pop(szoveg, op);
  EXPECT_FALSE(v.Egye()) << "emptied by Pop";
  v.Pop(szoveg, op);
  EXPECT_FALSE(v.Egye()) << "popping an emptied stack changes nothing";
  v.Push("c", false);
  EXPECT_TRUE(v.Egye()) << "one element again";
}

TEST(Verem, CopyKeepsOrderAndSource) {
  Verem forras;
  forras.Push("A", false);
  forras.Push("11", true);
  forras.Push("B", false);
  Verem masolat(forras);

  Nev szoveg;
  bool op = false;
  const std::pair<std::string, bool> vart[] = {{"B", false}, {"11", true}, {"A", false}};
  for (const auto& [adat, jelzo] : vart) {
    masolat.Pop(szoveg, op);
    EXPECT_EQ(szoveg.szoveg(), adat);
    EXPECT_EQ(op, jelzo);
  }
  EXPECT_TRUE(masolat.Urese());
  EXPECT_EQ(forras.Top().szoveg(), "B");
  forras.Pop(szoveg, op);
  forras.Pop(szoveg, op);
  EXPECT_EQ(forras.Top().szoveg(), "A");
}

TEST(Verem, CopyOfPoppedEmptyStackIsFresh) {
  Verem v;
  v.Push("a", false);
  Nev szoveg;
  bool op = false;
  v.Pop(szoveg, op);
  ASSERT_FALSE(v.Egye());
  Verem masolat(v);
  EXPECT_TRUE(masolat.Urese());
  EXPECT_TRUE(masolat.Egye());
}

TEST(Verem, DeepStackIsReleasedWithoutRecursion) {
  Verem v;
  for (int i = 0; i < 1'000'000; ++i)
    v.Push("x", false);
  Verem masolat(v);
  EXPECT_FALSE(masolat.Egye());
}

}  // namespace
