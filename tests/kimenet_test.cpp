// The output's buffer: a piece of the output kept in memory holds exactly
// what was written while it fits, and says it is full, never half, when it
// does not.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "kimenet.h"

namespace {

using namespace std::string_view_literals;

TEST(Kimenet, APieceKeptInMemoryHoldsWhatFitsOrIsDroppedWhole) {
  const std::string_view cellak[] = {"ab", "cde", "f"};  // "ab,cde,f\n": 9 bytes
  struct Eset {
    const char* neve;
    std::size_t helye;
    std::function<void(Kimenet&)> ir;
    std::optional<std::string> vart;  // none: dropped
  };
  const Eset esetek[] = {
      {"pieces that fill the room exactly", 6,
       [](Kimenet& k) {
         k.ir("abc"sv);
         k.ir("de"sv, "f"sv);
       },
       "abcdef"},
      {"one byte more than the room", 6,
       [](Kimenet& k) {
         k.ir("abc"sv);
         k.ir("def"sv);
         k.ir('g');
       },
       std::nullopt},
      {"a piece larger than the room, into an empty buffer", 4,
       [](Kimenet& k) { k.ir("abcdefgh"sv); }, std::nullopt},
      {"a piece larger than half the room, after others", 8,
       [](Kimenet& k) {
         k.ir("ab"sv);
         k.ir("cdefgh"sv, "ij"sv);
       },
       std::nullopt},
      {"a row of cells that fits", 9, [&](Kimenet& k) { k.sor(cellak, 3); }, "ab,cde,f\n"},
      {"a row of cells one byte too long", 8, [&](Kimenet& k) { k.sor(cellak, 3); }, std::nullopt},
      {"a short piece after the room ran out", 4,
       [](Kimenet& k) {
         k.ir("abcde"sv);
         k.ir("x"sv);
       },
       std::nullopt},
  };
  for (const Eset& e : esetek) {
    Kimenet darab(e.helye);
    e.ir(darab);
    EXPECT_EQ(darab.tele(), !e.vart) << e.neve;
    if (e.vart) {
      EXPECT_EQ(darab.szoveg(), *e.vart) << e.neve;
    }
    // Emptied, the same room takes the next piece from its start.
    darab.uj();
    darab.ir("xy"sv);
    EXPECT_FALSE(darab.tele()) << e.neve;
    EXPECT_EQ(darab.szoveg(), "xy") << e.neve;
  }
}

TEST(Kimenet, AStreamGetsEveryPieceInOrderWhateverItsSize) {
  std::ostringstream ki;
  const std::string nagy(Kimenet::meret, 'n');
  {
    Kimenet kimenet(ki);
    kimenet.ir("eleje,"sv);
    kimenet.ir(nagy);
    kimenet.ir('\n');
    kimenet.ir(std::string_view(nagy).substr(0, Kimenet::meret / 2), "vege"sv);
  }
  EXPECT_EQ(ki.str(), "eleje," + nagy + "\n" + nagy.substr(0, Kimenet::meret / 2) + "vege");
}

}  // namespace
