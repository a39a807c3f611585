// Diagnostics over generated scripts: recording them never changes a byte
// of the output, and the trees of the lines' reductions change none of
// them.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "diagnozis.h"
#include "szkript.h"

namespace {

// Scripts of tables and expression lines, with the mistakes students make
// mixed in: misspelt and lower-case keywords, missing and extra
// parentheses, unknown names, empty lines inside tables, rows of the wrong
// width, lines that look like rows.
class Szkriptgyar {
 public:
  explicit Szkriptgyar(unsigned mag) : veletlen_(mag) {}

  std::string szkript() {
    std::string s;
    const int tablak = egesz(1, 3);
    for (int t = 0; t < tablak; ++t)
      s += tabla();
    const int sorok = egesz(3, 12);
    for (int i = 0; i < sorok; ++i)
      (s += sor()) += '\n';
    return s;
  }

 private:
  int egesz(int tol, int ig) { return std::uniform_int_distribution<int>(tol, ig)(veletlen_); }
  template <class T>
  const T& egy(const std::vector<T>& v) {
    return v[static_cast<std::size_t>(egesz(0, static_cast<int>(v.size()) - 1))];
  }
  bool ritkan() { return egesz(0, 6) == 0; }

  std::string ertek() {
    return egy<std::string>(
        {"1", "2", "10", "900", "1000", "'a'", "'b'", "'f(x)'", "'Ann'", " 'c'"});
  }

  std::string tabla() {
    std::string s = egy<std::string>({"R", "S", "T", "r", "products", "R"}) + "(";
    const int oszlopok = egesz(1, 3);
    for (int o = 0; o < oszlopok; ++o)
      (s += o > 0 ? "," : "") += egy<std::string>({"a", "b", "c", "a"});
    s += ")\n";
    const int sorok = egesz(0, 4);
    for (int r = 0; r < sorok; ++r) {
      if (ritkan()) s += egy<std::string>({"\n", "1. feladat\n", "-5,1\n", "x\n"});
      const int cellak = oszlopok + (ritkan() ? egesz(-1, 1) : 0);
      for (int c = 0; c < std::max(cellak, 1); ++c)
        (s += c > 0 ? "," : "") += ertek();
      s += '\n';
    }
    return s + (ritkan() ? "" : "\n");
  }

  std::string nev() { return egy<std::string>({"R", "S", "T", "r", "unioRS", "vetitRa", "U"}); }
  std::string attributum() { return egy<std::string>({"a", "b", "c", "d", "'a'", "1", "'x"}); }

  std::string feltetel() {
    const std::string ossz = egy<std::string>({"EQ", "NEQ", "LT", "GT", "LTE", "eq", "NOTEQ"});
    std::string s = ossz + "(" + attributum() + "," + attributum() + ")";
    if (ritkan()) s = egy<std::string>({"AND", "OR", "and"}) + "(" + s + "," + s + ")";
    return s;
  }

  // An expression nested a few levels deep, its operands built first.
  std::string kifejezes() {
    std::string s = nev();
    const int melyseg = egesz(0, 3);
    for (int m = 0; m < melyseg; ++m) {
      switch (egesz(0, 6)) {
        case 0:
          s = "union(" + s + "," + nev() + ")";
          break;
        case 1:
          s = "minus(" + s + "," + nev() + ")";
          break;
        case 2:
          s = "product(" + s + "," + nev() + ")";
          break;
        case 3:
          s = "project(" + s + "," + attributum() + ")";
          break;
        case 4:
          s = "select(" + s + "," + feltetel() + ")";
          break;
        case 5:
          s = "rename(" + s + "," + nev() + "(x,y))";
          break;
        default:
          s = egy<std::string>({"selct(", "Select(", "projection(", "proj("}) + s + ",a)";
          break;
      }
    }
    return s;
  }

  std::string sor() {
    std::string s = kifejezes();
    if (ritkan()) s += ")";
    if (ritkan() && !s.empty()) s.pop_back();
    if (ritkan()) s = egy<std::string>({"", "E(x)", "   ", "1, 'x'"});
    return s;
  }

  std::mt19937 veletlen_;
};

struct Futas {
  std::string kimenet;
  std::string diagnozisok;  // as relalg-hints prints them, empty when none were recorded
};

Futas futtatva(const std::string& szkript, bool diagnozissal, bool fakkal) {
  Futas f;
  std::ostringstream ki;
  Diagnozisok d;
  const Eredmeny_figyelo figyelo =
      fakkal ? Eredmeny_figyelo([](std::size_t, std::string_view, const Sor_eredmenye&,
                                   const Kifejezesfa*, std::size_t) {})
             : Eredmeny_figyelo();
  futtat(szkript, ki, figyelo, fakkal, {}, diagnozissal ? &d : nullptr);
  f.kimenet = ki.str();
  if (diagnozissal) f.diagnozisok = diagnozisok_sorokban(d, "s", Nyelv::angol);
  return f;
}

TEST(Diagnozis, RecordingChangesNoOutputByteAndTreesChangeNoDiagnostic) {
  Szkriptgyar gyar(20261215);
  std::size_t diagnozissal = 0;
  for (int i = 0; i < 3000; ++i) {
    const std::string szkript = gyar.szkript();
    const Futas alap = futtatva(szkript, false, false);
    const Futas rogzitve = futtatva(szkript, true, false);
    const Futas fakkal = futtatva(szkript, true, true);
    ASSERT_EQ(alap.kimenet, rogzitve.kimenet) << szkript;
    ASSERT_EQ(alap.kimenet, fakkal.kimenet) << szkript;
    ASSERT_EQ(rogzitve.diagnozisok, fakkal.diagnozisok) << szkript;
    diagnozissal += !rogzitve.diagnozisok.empty();
  }
  // The scripts are made to stumble: most of them give some diagnostic.
  EXPECT_GT(diagnozissal, 1500u);
}

}  // namespace
