// Work split over threads: a text cut at row ends into pieces that cover it
// in order, and every piece's work done, its failure reported to the caller.
#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <string>
#include <vector>

#include "parhuzamos.h"

namespace {

TEST(Parhuzamos, CutsATextAtRowEndsIntoPiecesThatCoverItInOrder) {
  struct Eset {
    std::string szoveg;
    std::size_t darabok;
    std::vector<std::string> vart;
  };
  const Eset esetek[] = {
      {"", 3, {}},
      {"a\n", 4, {"a\n"}},
      {"a\nb\nc\nd\n", 2, {"a\nb\n", "c\nd\n"}},
      {"a\nb\nc\nd\n", 4, {"a\n", "b\n", "c\n", "d\n"}},
      // A long row stays whole: fewer pieces than asked for.
      {"aaaaaaaaaaaa\nb\n", 4, {"aaaaaaaaaaaa\n", "b\n"}},
      {"a\nb\n", 1, {"a\nb\n"}},
  };
  for (const Eset& e : esetek) {
    const std::vector<std::string_view> darabok = sorhataron_darabol(e.szoveg, e.darabok);
    EXPECT_EQ(std::vector<std::string>(darabok.begin(), darabok.end()), e.vart) << e.szoveg;
  }
}

TEST(Parhuzamos, DoesEveryPieceAndReportsAFailureOnceAllHaveEnded) {
  std::vector<std::atomic<int>> megvolt(7);
  EXPECT_THROW(egyszerre(7,
                         [&](std::size_t i) {
                           ++megvolt[i];
                           if (i == 3) throw std::bad_alloc();
                         }),
               std::bad_alloc);
  for (const std::atomic<int>& m : megvolt)
    EXPECT_EQ(m.load(), 1);
}

}  // namespace
