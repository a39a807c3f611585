// Work split over threads: a text cut at row ends into pieces that cover it
// in order, and every piece's work done, its failure reported to the caller.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <new>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "konzol.h"
#include "parhuzamos.h"

#ifdef __linux__
#include <sched.h>
#endif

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

// A pipeline over numbered items or over pieces of them, and the parts that
// the threads take: each covers the items in order, without gaps or overlaps,
// whatever the count. A piece's place is its own until it is handed on.
TEST(Parhuzamos, CutsItemsIntoPiecesThatCoverThemInOrder) {
  using Darabra = std::function<void(std::size_t, std::size_t, std::size_t)>;
  using Sorban = std::function<void(std::size_t)>;
  struct Bontas {
    const char* nev;
    void (*futtat)(std::size_t, std::size_t, const Darabra&, const Sorban&);
    std::size_t helyek;
  };
  // The pipeline over pieces cut beforehand, of 1000 items each: it takes
  // the threads however few the pieces.
  auto darabokban =
      +[](std::size_t n, std::size_t darabmeret, const Darabra& darabra, const Sorban& sorban) {
        darabok_futoszalagon((n + darabmeret - 1) / darabmeret,
                             [&](std::size_t hely, std::size_t k) {
                               darabra(hely, k * darabmeret, std::min(n, (k + 1) * darabmeret));
                             },
                             sorban);
      };
  const Bontas bontasok[] = {{"a pipeline", futoszalagon, futoszalag_helyei()},
                             {"a pipeline of pieces", darabokban, futoszalag_helyei()}};
  for (const std::size_t n : {0, 1, 2, 7, 100, 1 << 17, (1 << 17) + 3}) {
    for (const Bontas& b : bontasok) {
      std::vector<std::pair<std::size_t, std::size_t>> darabok(b.helyek);
      std::size_t kovetkezo = 0;
      b.futtat(
          n, 1000,
          [&](std::size_t i, std::size_t eleje, std::size_t vege) {
            darabok[i] = {eleje, vege};
          },
          [&](std::size_t i) {
            EXPECT_EQ(darabok[i].first, kovetkezo) << n << " items in " << b.nev;
            EXPECT_LT(darabok[i].first, darabok[i].second) << n << " items in " << b.nev;
            kovetkezo = darabok[i].second;
          });
      EXPECT_EQ(kovetkezo, n) << b.nev;
    }

    const std::vector<std::size_t> hatarok = szalak_reszei(n);
    ASSERT_GE(hatarok.size(), 2u);
    EXPECT_EQ(hatarok.front(), 0u);
    EXPECT_EQ(hatarok.back(), n);
    for (std::size_t r = 0; r + 1 < hatarok.size(); ++r)
      EXPECT_TRUE(n == 0 || hatarok[r] < hatarok[r + 1]) << n << " items, part " << r;
  }
}

// A failure on either side of a pipeline ends it, whichever thread it
// comes from, and reaches the caller.
TEST(Parhuzamos, APipelineStopsAtAFailureOnEitherSide) {
  const std::size_t n = std::size_t{1} << 17;
  for (const bool munkaban : {true, false}) {
    std::size_t atadott = 0;
    EXPECT_THROW(futoszalagon(
                     n, 1000,
                     [&](std::size_t, std::size_t eleje, std::size_t) {
                       if (munkaban && eleje == 50000) throw std::bad_alloc();
                     },
                     [&](std::size_t) {
                       if (!munkaban && ++atadott == 20) throw std::bad_alloc();
                     }),
                 std::bad_alloc)
        << (munkaban ? "a piece's work failed" : "handing a piece on failed");
  }
}

TEST(Parhuzamos, TakesEveryPartOnceOnTheThreadsItNames) {
  std::vector<std::atomic<int>> megvolt(1000);
  std::atomic<bool> jo_szal{true};
  szabad_szalakon(megvolt.size(), [&](std::size_t szal, std::size_t resz) {
    if (szal >= szalak_szama()) jo_szal = false;
    ++megvolt[resz];
  });
  EXPECT_TRUE(jo_szal);
  for (const std::atomic<int>& m : megvolt)
    EXPECT_EQ(m.load(), 1);
  EXPECT_THROW(szabad_szalakon(50,
                               [&](std::size_t, std::size_t resz) {
                                 if (resz == 20) throw std::bad_alloc();
                               }),
               std::bad_alloc);
}

TEST(Parhuzamos, RunsTheCallersOwnWorkOnItsThreadBesideTheParts) {
  for (const std::size_t reszek : {std::size_t{0}, std::size_t{1}, std::size_t{300}}) {
    std::vector<std::atomic<int>> megvolt(reszek);
    std::atomic<int> elobb_futott{0};
    std::atomic<bool> a_hivon{false};
    const std::thread::id hivo = std::this_thread::get_id();
    szabad_szalakon(
        reszek,
        [&] {
          ++elobb_futott;
          a_hivon = std::this_thread::get_id() == hivo;
        },
        [&](std::size_t, std::size_t resz) { ++megvolt[resz]; });
    EXPECT_EQ(elobb_futott.load(), 1) << reszek;
    EXPECT_TRUE(a_hivon) << reszek;
    for (const std::atomic<int>& m : megvolt)
      EXPECT_EQ(m.load(), 1) << reszek;
  }
  EXPECT_THROW(szabad_szalakon(
                   50, [] { throw std::bad_alloc(); }, [](std::size_t, std::size_t) {}),
               std::bad_alloc);
}

}  // namespace

#ifdef __linux__
namespace {

// A thread that runs first what its maker's platform room gave moves off
// the core its maker ran on, and may still run on every core after.
TEST(Parhuzamos, AThreadOnItsMakersCoreMovesOffItAndStaysFreeToRunAnywhere) {
  cpu_set_t mind;
  ASSERT_EQ(sched_getaffinity(0, sizeof mind, &mind), 0);
  if (CPU_COUNT(&mind) < 2) GTEST_SKIP() << "a single core to run on";
  const std::function<void()> indulaskor = keszitotol_elmozdul();
  const int keszito = sched_getcpu();
  indulaskor();  // run where it was made, as a thread started beside its maker
  EXPECT_NE(sched_getcpu(), keszito);
  cpu_set_t utana;
  ASSERT_EQ(sched_getaffinity(0, sizeof utana, &utana), 0);
  EXPECT_TRUE(CPU_EQUAL(&mind, &utana));
}

}  // namespace
#endif
