// Reading exercise sheets: the fenced blocks CommonMark finds, the two
// encodings, the roles and options, and SHA-256 against its published
// test vectors.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "feladatlap.h"
#include "kodblokkok.h"
#include "kodlap.h"
#include "sha256.h"

namespace {

// Checks how an exercise sheet is read, from raw bytes to tasks. The block tests split a text into
// lines with szoveg_sorai and hand these to kodblokkok, which yields each fenced block with its
// info string, content, heading and line numbers. Other tests start one level higher, at
// lapot_olvas, which keeps the blocks and adds a role for each, the tasks, the hidden blocks and a
// list of errors by line. Encoding, the reading of a single answer and hashing are called
// directly. The tests share no state, so their order is free.
std::vector<Kodblokk> blokkjai(const std::string& szoveg) {
  return kodblokkok(szoveg_sorai(szoveg));
}

TEST(Kodblokkok, FencesAsCommonMarkFindsThem) {
  // infok and elso_tartalom need the same length, since entry i of both describes block i; two
  // empty lists expect that no block is found.
  struct Eset {
    const char* nev;
    std::string szoveg;
    std::vector<std::string> infok;          // the blocks found, by info string
    std::vector<std::string> elso_tartalom;  // each block's first line, or "-" for none
  };
  // A closing fence repeats the opening character at least as many times, so three backticks
  // inside a fence of four are content. A fence may be indented by up to three spaces, which also
  // come off its content lines; with four it is indented code and opens nothing.
  const Eset esetek[] = {
      {"backticks", "```relalg data\nR(a)\n1\n```\n", {"relalg data"}, {"R(a)"}},
      {"tildes", "~~~relalg example\nR\n~~~\n", {"relalg example"}, {"R"}},
      {"a longer fence holds a shorter one",
       "````relalg answer id=q\n```\nx\n````\n",
       {"relalg answer id=q"},
       {"```"}},
      {"a tilde fence is not closed by backticks", "~~~a\n```\n~~~\n", {"a"}, {"```"}},
      {"three spaces of indent, removed from the lines",
       "   ```b\n   x\n  y\n   ```\n",
       {"b"},
       {"x"}},
      {"four spaces make an indented code block", "    ```b\n    x\n", {}, {}},
      {"in a list item",
       "- task\n\n  ```relalg answer id=q1\n  x\n  ```\n",
       {"relalg answer id=q1"},
       {"x"}},
      {"after a list marker",
       "1. ```relalg answer id=q1\n   x\n   ```\n",
       {"relalg answer id=q1"},
       {"x"}},
      {"in a block quote", "> ```relalg data\n> R(a)\n> ```\n", {"relalg data"}, {"R(a)"}},
      {"a quote that ends closes its block", "> ```c\n> x\ny\n```d\n```\n", {"c", "d"}, {"x", "-"}},
      {"backticks in a backtick info string are no fence", "``` a`b\nx\n", {}, {}},
      {"CRLF line ends", "```relalg data\r\nR(a)\r\n```\r\n", {"relalg data"}, {"R(a)"}},
  };
  for (const Eset& e : esetek) {
    const std::vector<Kodblokk> b = blokkjai(e.szoveg);
    // A wrong count ends the test here, because the loop below indexes the expected lists by the
    // number of blocks found.
    ASSERT_EQ(b.size(), e.infok.size()) << e.nev;
    for (std::size_t i = 0; i < b.size(); ++i) {
      EXPECT_EQ(b[i].info, e.infok[i]) << e.nev;
      EXPECT_EQ(b[i].tartalom.empty() ? "-" : b[i].tartalom[0], e.elso_tartalom[i]) << e.nev;
    }
  }
}

TEST(Kodblokkok, TitleIsTheNearestHeadingOutsideCodeBlocks) {
  // The sql block counts too, so q1 is at index 1. The line with ## inside it must not replace "1.
  // First", while the underlined "Second task" is a heading and does.
  const auto b = blokkjai(
      "# Sheet\n## 1. First\n```sql\n## not a heading\n```\n```relalg answer id=q1\n```\n"
      "Second task\n-----------\n```relalg answer id=q2\n```\n");
  ASSERT_EQ(b.size(), 3u);
  EXPECT_EQ(b[1].cim, "1. First");
  EXPECT_EQ(b[2].cim, "Second task");
}

TEST(Kodblokkok, UnclosedFenceIsMarkedAtItsLine) {
  const auto b = blokkjai("text\n\n```relalg answer id=q1\nx\n## q2\n");
  ASSERT_EQ(b.size(), 1u);
  EXPECT_FALSE(b[0].lezart);
  EXPECT_EQ(b[0].nyito_sor, 3u);
  // The sheet must report the unclosed block where it opens, not at the end of the text where the
  // closing fence is missed.
  const Feladatlap lap = lapot_olvas("text\n\n```relalg answer id=q1\nx\n");
  ASSERT_FALSE(lap.hibak.empty());
  EXPECT_EQ(lap.hibak[0].sor, 3u);
}

TEST(Kodblokkok, DeepContainersNeedNoDeepStack) {
  const std::string idezet(100000, '>');
  auto b = blokkjai(idezet + " ```relalg data\n" + idezet + " R(a)\n" + idezet + " ```\n");
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(b[0].tartalom, (std::vector<std::string>{"R(a)"}));
  std::string lista;
  for (int i = 0; i < 100000; ++i)
    lista += "1) ";
  // Each marker "1) " is three columns wide, so the innermost item's content starts after 3 *
  // 100000 = 300000 columns. The x line needs that many spaces to stay in the item, and all of
  // them are stripped.
  b = blokkjai(lista + "```relalg example\n" + std::string(300000, ' ') + "x\n");
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(b[0].tartalom, (std::vector<std::string>{"x"}));
  EXPECT_FALSE(b[0].lezart);
}

// Pieces of Markdown and of relalg put together at random: whatever the
// text, reading it ends, and every block lies within the text's lines.
TEST(Feladatlap, AnyTextReadsWithoutFault) {
  const std::vector<std::string> darabok = {"```",
                                            "~~~~",
                                            "```relalg answer id=q",
                                            "```relalg data sheet=s",
                                            "> ",
                                            "- ",
                                            "1. ",
                                            "   ",
                                            "    ",
                                            "# T",
                                            "===",
                                            "<!--",
                                            "-->",
                                            "R(a)",
                                            "1,2",
                                            "'x'",
                                            "\xC3",
                                            "\xE2\x80\x98",
                                            "\r",
                                            "\n",
                                            "\n",
                                            "\n",
                                            "relalg hidden hint=\"",
                                            "points=x",
                                            "\t"};
  // The fixed start value gives the same 2000 texts on each run, so a failure can be repeated.
  std::uint32_t allapot = 20261215;
  for (int szoveg = 0; szoveg < 2000; ++szoveg) {
    std::string s;
    for (int i = 0; i < 40; ++i) {
      // Unsigned overflow wraps modulo 2^32 by definition. The low bits of such a generator repeat
      // quickly (the lowest merely alternates), so the index comes from the bits above the lowest
      // eight.
      allapot = allapot * 1664525u + 1013904223u;
      s += darabok[(allapot >> 8) % darabok.size()];
    }
    // Block line numbers count from 1, so a block reaching the end of the text may have utolso_sor
    // equal to this count.
    const std::size_t sorok = szoveg_sorai(s).size();
    const Feladatlap lap = lapot_olvas(s);
    for (const Kodblokk& b : lap.blokkok) {
      EXPECT_LE(b.nyito_sor, b.utolso_sor) << s;
      EXPECT_LE(b.utolso_sor, sorok) << s;
    }
    EXPECT_EQ(lap.szerepek.size(), lap.blokkok.size());
  }
}

TEST(Kodlap, Windows1250BothWaysAndWhatItCannotHold) {
  const std::string magyar =
      "\xC5\x91r \xC3\xA1rv\xC3\xADzt\xC5\xB1r\xC5\x91 \xE2\x80\x98x\xE2\x80\x99";
  const auto cp = utf8_bol_1250(magyar);
  ASSERT_TRUE(std::holds_alternative<std::string>(cp));
  EXPECT_EQ(std::get<std::string>(cp), "\xF5r \xE1rv\xEDzt\xFBr\xF5 \x91x\x92");
  EXPECT_EQ(utf8_ba(std::get<std::string>(cp)), magyar);

  const auto kinai = utf8_bol_1250("ab\xE4\xB8\xAD");  // U+4E2D
  ASSERT_TRUE(std::holds_alternative<Kodolasi_hiba>(kinai));
  // The position counts from 0: "ab" fills bytes 0 and 1, so the character that has no
  // Windows-1250 byte starts at 2.
  EXPECT_EQ(std::get<Kodolasi_hiba>(kinai).hely, 2u);
  EXPECT_EQ(std::get<Kodolasi_hiba>(kinai).kodpont, U'\u4E2D');
  // In turn: a two-byte sequence cut short, an overlong form of the slash, an encoded surrogate,
  // and a byte that UTF-8 never uses.
  for (const char* rossz : {"\xC3", "\xC0\xAF", "\xED\xA0\x80", "a\xFF"})
    EXPECT_TRUE(utf8_hibahely(rossz).has_value()) << rossz;
}

TEST(Feladatlap, RolesOptionsAndTheirErrorsWithLineNumbers) {
  // The text opens with a byte order mark, which must not shift the line numbers checked below.
  const Feladatlap lap = lapot_olvas(
      "\xEF\xBB\xBF# T\n```relalg data sheet=s version=2\nR(a)\n1\n```\n"
      "## Q\n```relalg answer id=q1 points=2.5 operators=select,project conditions=EQ rows=bag "
      "columns=positional hidden-weight=0.5\nselect(R,EQ(a,1))\n```\n"
      "```relalg answer id=q2 point=2\nR\n```\n"
      "```relalg answer id=q3 operators=join rows=many\nR\n```\n"
      "```relalg hidden hint=\"two words\"\nR(a)\n2\n```\n"
      "```relalg tables\n```\n"
      "```relalg data\nR \xE4\xB8\xAD(a)\n1\n```\n");
  EXPECT_EQ(lap.azonosito, "s");
  EXPECT_EQ(lap.verzio, "2");
  // Three answer blocks give two tasks, so an option error can cost a block its place; q1, whose
  // options are valid, stays first.
  ASSERT_EQ(lap.feladatok.size(), 2u);
  const Feladat_beallitasok& b = lap.feladatok[0].beallitasok;
  EXPECT_EQ(lap.feladatok[0].cim, "Q");
  // 2.5 and 0.5 are exact in binary, so plain equality is enough for both.
  EXPECT_EQ(b.pontok, 2.5);
  EXPECT_EQ(*b.muveletek, (std::vector<std::string>{"select", "project"}));
  EXPECT_EQ(*b.feltetelek, (std::vector<std::string>{"EQ"}));
  EXPECT_TRUE(b.zsak);
  EXPECT_TRUE(b.helyzeti);
  EXPECT_EQ(*b.rejtett_suly, 0.5);
  ASSERT_EQ(lap.rejtettek.size(), 1u);
  EXPECT_EQ(lap.rejtettek[0].tipp, "two words");
  // Lines are compared in the order reported. The last block opens at 22, but its error belongs to
  // 23, where the character stands.
  std::vector<std::size_t> sorok;
  for (const Laphiba& h : lap.hibak)
    sorok.push_back(h.sor);
  // point=2; operators=join and rows=many; the unknown role; the character
  // that Windows-1250 lacks.
  EXPECT_EQ(sorok, (std::vector<std::size_t>{10, 13, 13, 20, 23})) << lap.hibak[0].szoveg;
}

TEST(Feladatlap, AnswerLinesTheirRowsAndQuotes) {
  // The 10 is the line before the first content line, so the three lines are 11, 12 and 13. The
  // empty one is skipped without disturbing the numbers of the others; the row at 13 is an error
  // but still kept, and the curly quotes at 12 earn a hint.
  const Valasz v = valaszt_olvas({"", "select(R,EQ(a,\xE2\x80\x98x\xE2\x80\x99))", "1,'x'"}, 10);
  EXPECT_EQ(v.sorok.size(), 2u);
  EXPECT_EQ(v.sorszamok, (std::vector<std::size_t>{12, 13}));
  ASSERT_TRUE(v.hiba.has_value());
  EXPECT_EQ(v.hiba->sor, 13u);
  ASSERT_EQ(v.tippek.size(), 1u);
  EXPECT_EQ(v.tippek[0].sor, 12u);
}

TEST(Sha256, PublishedTestVectors) {
  EXPECT_EQ(sha256_hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(sha256_hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // These 56 bytes leave no room in a 64-byte block for the padding byte and the 8-byte length, so
  // a second block is needed.
  EXPECT_EQ(sha256_hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  // A million bytes are exactly 15625 blocks of 64, so the padding fills a block of its own.
  EXPECT_EQ(sha256_hex(std::string(1000000, 'a')),
            "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

}  // namespace
