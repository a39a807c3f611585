// The typed stack: what a reduction takes off, the empty stack's answers,
// and when the scan may end (Egye) in each of the stack's states.
#include "verem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "muveletek.h"

namespace {

// The keyword must be one that kulcsszava knows, since its result is dereferenced unchecked. A
// reference is returned, not a copy, so the tests below can compare operators by address.
const Muvelet& muvelet(const char* kulcsszo) {
  return *kulcsszava(kulcsszo);
}

// Flattens elements to text, bottom first: an operator gives its keyword, an operand its name, so
// one list can show a mixed stack.
std::vector<std::string> nevei(std::span<const Elem> elemek) {
  std::vector<std::string> ki;
  for (const Elem& e : elemek)
    ki.push_back(e.muvelet != nullptr ? std::string(e.muvelet->kulcsszo) : e.nev.szoveg());
  return ki;
}

TEST(Verem, ReductionTakesTheOperandsAboveTheTopmostOperator) {
  Verem v;
  v.Push(muvelet("union"));
  v.Push(Nev("A"));
  v.Push(muvelet("minus"));
  v.Push(Nev("B"));
  v.Push(Nev("C"), 7);
  EXPECT_FALSE(v.Top_op());
  EXPECT_EQ(v.Top().szoveg(), "C");

  Verem::Legbelso legbelso = v.Legbelso_muvelet();
  EXPECT_EQ(legbelso.muvelet, &muvelet("minus"));
  EXPECT_EQ(nevei(legbelso.operandusok), (std::vector<std::string>{"B", "C"}));
  // B was pushed without a node number, so it must carry the marker for none; C was pushed with 7.
  EXPECT_EQ(legbelso.operandusok[0].csomopont, Elem::nincs_csomopont);
  EXPECT_EQ(legbelso.operandusok[1].csomopont, 7u) << "a result keeps its node";
  // The operator goes together with its operands: of five elements minus, B and C leave, and union
  // and A stay.
  v.Levesz();
  EXPECT_EQ(nevei(v.Elemek()), (std::vector<std::string>{"union", "A"}));

  // With minus gone, union is the topmost operator. It is given with its single operand, so the
  // stack does not insist on two.
  legbelso = v.Legbelso_muvelet();
  EXPECT_EQ(legbelso.muvelet, &muvelet("union"));
  EXPECT_EQ(nevei(legbelso.operandusok), (std::vector<std::string>{"A"}));
  v.Levesz();
  EXPECT_TRUE(v.Urese());
}

TEST(Verem, OperandsWithNoOperatorBelowAreTakenOffAlone) {
  Verem v;
  v.Push(Nev("R"));
  v.Push(Nev("D"));
  const Verem::Legbelso legbelso = v.Legbelso_muvelet();
  EXPECT_EQ(legbelso.muvelet, nullptr);
  EXPECT_EQ(nevei(legbelso.operandusok), (std::vector<std::string>{"R", "D"}));
  v.Levesz();
  EXPECT_TRUE(v.Urese());
}

TEST(Verem, EmptyStackAnswers) {
  Verem v;
  EXPECT_EQ(v.Top().szoveg(), Verem::ures_teteje);
  EXPECT_EQ(Verem::ures_teteje, "bajvan");
  EXPECT_FALSE(v.Top_op());
  const Verem::Legbelso legbelso = v.Legbelso_muvelet();
  EXPECT_EQ(legbelso.muvelet, nullptr);
  EXPECT_TRUE(legbelso.operandusok.empty());
  // Taking off from an empty stack is allowed and leaves it empty.
  v.Levesz();
  EXPECT_TRUE(v.Urese());

  v.Push(muvelet("select"));
  EXPECT_TRUE(v.Top_op());
  v.Levesz();
  EXPECT_FALSE(v.Top_op()) << "the operator taken off last does not count";
  EXPECT_EQ(v.Top().szoveg(), "bajvan");
}

TEST(Verem, BajvanOperandIsToldApartByUrese) {
  // Top gives the same text for this operand as for an empty stack, so only Urese can tell them
  // apart.
  Verem v;
  v.Push(Nev("bajvan"));
  EXPECT_EQ(v.Top().szoveg(), "bajvan");
  EXPECT_FALSE(v.Urese());
}

// The scan ends where Egye holds: one element left, or none ever pushed (a
// ")" before any keyword); a stack that a reduction emptied goes on.
TEST(Verem, EgyeInEveryState) {
  // One stack runs through all the states, so the order of steps matters: the never-pushed state
  // exists only before the first Push.
  Verem v;
  EXPECT_TRUE(v.Egye()) << "never pushed";
  v.Push(muvelet("union"));
  EXPECT_TRUE(v.Egye()) << "one element";
  v.Push(Nev("A"));
  EXPECT_FALSE(v.Egye()) << "two elements";
  // Takes union and A at once, from two elements to none. Egye is now false although it was true
  // for the equally empty new stack, so size alone does not decide it.
  v.Levesz();
  EXPECT_FALSE(v.Egye()) << "emptied by a reduction";
  v.Levesz();
  EXPECT_FALSE(v.Egye()) << "a reduction of an emptied stack changes nothing";
  v.Push(Nev("R"));
  EXPECT_TRUE(v.Egye()) << "one element again";
}

}  // namespace
