// The condition language: what the compiler makes of a condition text, which
// conditions have an answer, and, on random conditions and tables, that
// selection keeps exactly the rows that a reduction of the compiled stack,
// row by row, lets through.
#include "feltetel.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>

#include "tablak.h"
#include "tesztsegito.h"
#include "verem.h"

namespace {

using Elemek = std::vector<Feltetel_elem>;

Feltetel_elem kod(const char* k) {
  return {true, k};
}
Feltetel_elem opnd(const char* o) {
  return {false, o};
}

struct Forditas_eset {
  std::string feltetel;
  Elemek elemek;
  friend void PrintTo(const Forditas_eset& e, std::ostream* os) { *os << e.feltetel; }
};

class Forditas : public testing::TestWithParam<Forditas_eset> {};

TEST_P(Forditas, CompilesInTextOrder) {
  EXPECT_EQ(feltetel_forditas(GetParam().feltetel), GetParam().elemek);
}

INSTANTIATE_TEST_SUITE_P(
    Esetek, Forditas,
    testing::Values(
        Forditas_eset{
            "AND(EQ(a,'x'),LT(b,5))",
            {kod("1"), kod("6"), opnd("0a"), opnd("0'x'"), kod("7"), opnd("0b"), opnd("05")}},
        Forditas_eset{"OR(EQ(a,'x'),AND(NEQ(b,3),NOT(GTE(c,'m'))))",
                      {kod("9"), kod("6"), opnd("0a"), opnd("0'x'"), kod("1"), kod("3"), opnd("0b"),
                       opnd("03"), kod("2"), kod("5"), opnd("0c"), opnd("0'm'")}},
        Forditas_eset{"LTE(a,b)GT(c,d)",
                      {kod("4"), opnd("0a"), opnd("0b"), kod("8"), opnd("0c"), opnd("0d")}},
        Forditas_eset{"NOTEQ(a,'x')", {kod("2"), kod("6"), opnd("0a"), opnd("0'x'")}},
        Forditas_eset{"NOT(EQ(a,'x'))", {kod("2"), kod("6"), opnd("0a"), opnd("0'x'")}},
        Forditas_eset{"EQ(a,'x,y')", {kod("6"), opnd("0a"), opnd("0'x,y'")}},
        Forditas_eset{"EQ(a,'f(x)')", {kod("6"), opnd("0a"), opnd("0'f(x)'")}},
        Forditas_eset{"EQ('x,y',a)", {kod("6"), opnd("0'x"), opnd("0y',a")}},
        Forditas_eset{"EQ(NOTE,a)", {kod("6"), kod("2"), opnd("0E"), opnd("0a")}},
        Forditas_eset{"eq(a,'x')", {opnd("0eq(a,'x')")}},
        Forditas_eset{"EQ( a ,'x' )", {kod("6"), opnd("0a "), opnd("0'x' ")}},
        Forditas_eset{"NOT(EQ(a", {kod("2"), kod("6"), opnd("0a")}},
        Forditas_eset{"EQ(a,b", {kod("6"), opnd("0a"), opnd("0b")}}, Forditas_eset{"", {}}));

// A table T(a,b,c) with the given rows.
struct Tabla {
  Tablak tablak;
  explicit Tabla(const std::string& torzs) { tablak.Ujtabla(torzs, "T(a,b,c)"); }
  const Tabla_rek& t() const { return *tablak.Tabla_mut("T"); }
};

bool van_valasz(const std::string& feltetel) {
  Tabla tabla("1,2,3\n");
  return Feltetel::fordit(feltetel_forditas(feltetel), tabla.t()).has_value();
}

TEST(Feltetel, ConditionsWithoutAnAnswer) {
  for (const char* f : {"", "a", "'x'", "eq(a,'x')", "EQ(a)", "EQ(a,", "NOTa", "NOT(a,b)",
                        "EQ(a,'x'),EQ(b,1)", "AND(EQ(a,'x'))", "OR(EQ(a,1))", "NOT",
                        "AND(EQ(a,1),EQ(b,2),EQ(c,3))", "xEQ(a,1)", "AND(a,EQ(b,1),EQ(c,2))"})
    EXPECT_FALSE(van_valasz(f)) << f;
}

TEST(Feltetel, ConditionsWithAnAnswer) {
  for (const char* f : {"EQ(a,'x')", "NOTEQ(a,'x')", "AND(NOT(EQ(a,'x')),EQ(b,1))",
                        "OR(AND(EQ(a,'x'),EQ(b,1)),EQ(c,2))",
                        "AND(OR(EQ(a,1),EQ(b,2)),NOT(EQ(c,3)))", "EQ(a,'x')b", "EQ(a,b)) junk ("})
    EXPECT_TRUE(van_valasz(f)) << f;
}

// The rows of T that the condition lets through, as row numbers.
std::vector<std::size_t> atengedett(Tabla& tabla, const std::string& feltetel) {
  std::optional<Feltetel> f = Feltetel::fordit(feltetel_forditas(feltetel), tabla.t());
  EXPECT_TRUE(f.has_value()) << feltetel;
  std::vector<std::size_t> atengedettek;
  const Sorindex sorok(tabla.t());
  for (std::size_t r = 1; f && r <= sorok.size(); ++r)
    if (f->elvegez(sorok[r - 1])) atengedettek.push_back(r);
  return atengedettek;
}

TEST(Feltetel, ComparesAsBytes) {
  Tabla tabla("10,9,x\n'ab','abc',x\nB,a,x\n5,5,x\n\xE9,z,x\n");
  EXPECT_EQ(atengedett(tabla, "LT(a,b)"), (std::vector<std::size_t>{1, 2, 3}));
  EXPECT_EQ(atengedett(tabla, "LTE(a,b)"), (std::vector<std::size_t>{1, 2, 3, 4}));
  EXPECT_EQ(atengedett(tabla, "GT(a,b)"), (std::vector<std::size_t>{5}));
  EXPECT_EQ(atengedett(tabla, "GTE(a,b)"), (std::vector<std::size_t>{4, 5}));
  EXPECT_EQ(atengedett(tabla, "EQ(a,b)"), (std::vector<std::size_t>{4}));
  EXPECT_EQ(atengedett(tabla, "NEQ(a,b)"), (std::vector<std::size_t>{1, 2, 3, 5}));
  EXPECT_EQ(atengedett(tabla, "EQ(b,5)"), (std::vector<std::size_t>{4}));
  EXPECT_EQ(atengedett(tabla, "EQ(a,'ab')"), (std::vector<std::size_t>{2}));
  EXPECT_EQ(atengedett(tabla, "EQ(a,ab)"), (std::vector<std::size_t>{}))
      << "unknown names read the last column";
  EXPECT_EQ(atengedett(tabla, "EQ(c,ab)"), (std::vector<std::size_t>{1, 2, 3, 4, 5}));
}

// A batch compares cells by their first eight bytes first: where those
// numbers differ, they must tell equality and order as the bytes do, also
// for values of fewer than eight bytes, zero bytes and bytes above 127.
TEST(Feltetel, FirstEightBytesSortAsTheValues) {
  std::mt19937 veletlen(20261215);
  auto ertek = [&] {
    std::string ki;
    for (auto n = veletlen() % 11; n > 0; --n)
      ki += "\0a\x01\xE1'9"[veletlen() % 6];
    return ki;
  };
  for (int eset = 0; eset < 20000; ++eset) {
    const std::string a = ertek(), b = ertek();
    const std::uint64_t x = Feltetel::elso_nyolc(a), y = Feltetel::elso_nyolc(b);
    if (a == b) {
      EXPECT_EQ(x, y);
    }
    if (x == y) continue;
    EXPECT_EQ(x < y, Feltetel::teljesul(Feltetel::Muvelet::LT, a, b))
        << testing::PrintToString(a) << " " << testing::PrintToString(b);
  }
}

TEST(Feltetel, DeepConditionsNeedNoRecursion) {
  Tabla tabla("'x',1,2\n'y',1,2\n");
  std::string nem;
  for (int i = 0; i < 100'001; ++i)
    nem += "NOT(";
  nem += "EQ(a,'x')";
  nem += std::string(100'001, ')');
  EXPECT_EQ(atengedett(tabla, nem), (std::vector<std::size_t>{2}));

  std::string es;
  for (int i = 0; i < 100'000; ++i)
    es += "AND(EQ(b,1),";
  es += "EQ(a,'y')";
  es += std::string(100'000, ')');
  EXPECT_EQ(atengedett(tabla, es), (std::vector<std::size_t>{2}));
}

// A row-by-row reduction of the compiled stack: gather the elements above
// the topmost condition code, pop the code, put back Boolean results that
// belong further right, evaluate, and go on until the stack is empty.
// Nothing when the stack cannot be reduced.
std::optional<bool> veremmel(Verem v, const Tabla_rek* t, std::size_t r) {
  for (;;) {
    std::vector<std::string> operandusok, logikaiak;  // in the order gathered
    Nev elem;
    bool op = false;
    while (!v.Top_op()) {
      if (v.Urese()) return std::nullopt;
      v.Pop(elem, op);
      const std::string adat = elem.szoveg();
      if (adat[0] != '1') {
        operandusok.push_back(adat);
        continue;
      }
      for (std::size_t i = 0; i <= adat.size(); i = adat.find('\n', i) + 1) {
        logikaiak.push_back(adat.substr(i, 2));
        if (adat.find('\n', i) == std::string::npos) break;
      }
    }
    v.Pop(elem, op);
    const std::string adat = elem.szoveg();
    auto visszatesz = [&](std::size_t tol) {
      std::string visszatett;
      for (std::size_t i = tol; i < logikaiak.size(); ++i)
        visszatett += (i > tol ? "\n" : "") + logikaiak[i];
      if (!visszatett.empty()) v.Push(Nev(visszatett), false);
    };
    bool eredmeny = false;
    const char k = adat[0];
    if (k == '1' || k == '2' || k == '9') {
      const std::size_t olvas = k == '2' ? 1 : 2;
      if (!operandusok.empty() || logikaiak.size() < olvas) return std::nullopt;
      const bool elso = logikaiak[0][1] == 't';
      const bool masodik = olvas == 2 && logikaiak[1][1] == 't';
      eredmeny = k == '1' ? elso && masodik : k == '9' ? elso || masodik : !elso;
      visszatesz(olvas);
    } else {
      if (operandusok.size() < 2) return std::nullopt;
      if (!logikaiak.empty()) visszatesz(0);
      std::string bal = operandusok[1].substr(1);
      for (std::size_t i = 2; i < operandusok.size(); ++i)
        bal += "\n" + operandusok[i];
      const int c = ertek(*t, r, bal).compare(ertek(*t, r, operandusok[0].substr(1)));
      eredmeny = k == '3'   ? c != 0
                 : k == '4' ? c <= 0
                 : k == '5' ? c >= 0
                 : k == '6' ? c == 0
                 : k == '7' ? c < 0
                            : c > 0;
    }
    if (v.Urese()) return eredmeny;
    v.Push(eredmeny ? "1t" : "1f", false);
  }
}

// Random condition texts: mostly well formed, some with a piece dropped or
// doubled, over the attributes a, b, c, an unknown name and a few literals.
class Feltetel_generator {
 public:
  explicit Feltetel_generator(unsigned mag) : veletlen_(mag) {}

  std::string feltetel() {
    std::string f = resz(0);
    if (valaszt(4) == 0) rongal(f);
    return f;
  }

 private:
  std::size_t valaszt(std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(veletlen_);
  }

  std::string operandus() {
    static const char* const jeloltek[] = {"a",   "b", "c",  "d", "'x'",
                                           "'y'", "1", "10", "9", "'x,y'"};
    return jeloltek[valaszt(std::size(jeloltek))];
  }

  std::string resz(int melyseg) {
    static const char* const osszehasonlitasok[] = {"EQ", "NEQ", "LT", "LTE", "GT", "GTE"};
    const std::size_t fajta = melyseg > 4 ? 0 : valaszt(4);
    if (fajta == 1) return "NOT(" + resz(melyseg + 1) + ")";
    if (fajta == 2 || fajta == 3)
      return std::string(fajta == 2 ? "AND(" : "OR(") + resz(melyseg + 1) + "," +
             resz(melyseg + 1) + ")";
    return std::string(osszehasonlitasok[valaszt(6)]) + "(" + operandus() + "," + operandus() + ")";
  }

  void rongal(std::string& f) {
    const std::size_t hely = valaszt(f.size());
    if (valaszt(2) == 0)
      f.erase(hely, 1 + valaszt(3));
    else
      f.insert(hely, f.substr(hely, 1 + valaszt(4)));
  }

  std::mt19937 veletlen_;
};

// Whether the compiled condition answers as the row-by-row reduction does,
// on every row of `t`; false also when only one of them has an answer.
::testing::AssertionResult mint_soronkent(const Tabla_rek* t, const std::string& feltetel) {
  const Elemek elemek = feltetel_forditas(feltetel);
  Verem leforditva;
  for (const Feltetel_elem& e : elemek)
    leforditva.Push(Nev(e.adat), e.op);
  std::optional<Feltetel> forditott = Feltetel::fordit(elemek, *t);
  const Sorindex sorok(*t);
  for (std::size_t r = 1; r <= sorok.size(); ++r) {
    const std::optional<bool> vart = veremmel(leforditva, t, r);
    if (forditott.has_value() != vart.has_value())
      return ::testing::AssertionFailure() << "an answer for one only, row " << r;
    if (forditott && forditott->elvegez(sorok[r - 1]) != *vart)
      return ::testing::AssertionFailure() << "row " << r << " should be " << *vart;
  }
  return ::testing::AssertionSuccess();
}

const char* const tabla_sorai = "'x',1,9\n'y',10,'x'\n1,'x,y',10\n9,9,9\n'x','y',1\n'z',1,'y'\n";

TEST(Feltetel, SelectionAgreesWithRowByRowReduction) {
  Tablak tablak;
  tablak.Ujtabla(tabla_sorai, "T(a,b,c)");
  const Tabla_rek* t = tablak.Tabla_mut("T");
  Feltetel_generator generator(20261214);
  int valaszos = 0;
  for (int i = 0; i < 4000; ++i) {
    const std::string feltetel = generator.feltetel();
    ASSERT_TRUE(mint_soronkent(t, feltetel)) << feltetel;
    valaszos += Feltetel::fordit(feltetel_forditas(feltetel), *t).has_value();
  }
  EXPECT_GT(valaszos, 2000) << "the generator should mostly make conditions with an answer";
}

// Conditions whose comparisons are joined by AND alone, under any NOTs, are
// checked comparison by comparison, a column's excluded literals together.
TEST(Feltetel, ConjunctionsAgreeWithRowByRowReduction) {
  Tablak tablak;
  tablak.Ujtabla(tabla_sorai, "T(a,b,c)");
  const Tabla_rek* t = tablak.Tabla_mut("T");
  for (const char* f :
       {"AND(NEQ(a,'x'),NEQ(a,'y'))", "NOT(OR(EQ(a,'x'),EQ(a,'z')))",
        "AND(NEQ('x',a),AND(NOT(EQ(a,'y')),AND(NEQ(c,1),GTE(b,1))))", "AND(NEQ(a,'x'),NEQ(a,'x'))",
        "AND(NEQ(a,b),AND(NEQ(a,'x'),NEQ(a,'q')))",
        "AND(NEQ(c,'y'),AND(NEQ(c,9),AND(NEQ(c,1),NEQ(c,10))))",
        "NOT(OR(EQ(b,1),OR(EQ(b,9),NOT(NEQ(zz,'x')))))", "AND(NEQ(1,1),NEQ(a,'q'))"})
    EXPECT_TRUE(mint_soronkent(t, f)) << f;
}

}  // namespace
