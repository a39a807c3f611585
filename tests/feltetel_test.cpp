// The condition language: what the compiler makes of a condition text, which
// conditions have an answer and what structure, and, on random conditions
// and tables, that selection and the structure keep exactly the rows that a
// reduction of the compiled elements as a stack, row by row, lets through.
#include "feltetel.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <tuple>
#include <variant>
#include <vector>

#include "tablak.h"
#include "tesztsegito.h"

namespace {

using Elemek = std::vector<Feltetel_elem>;
using M = Feltetel_muvelet;

Feltetel_elem kod(M k) {
  return k;
}
Feltetel_elem opnd(const char* o) {
  return std::string(o);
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
            {kod(M::AND), kod(M::EQ), opnd("a"), opnd("'x'"), kod(M::LT), opnd("b"), opnd("5")}},
        Forditas_eset{"OR(EQ(a,'x'),AND(NEQ(b,3),NOT(GTE(c,'m'))))",
                      {kod(M::OR), kod(M::EQ), opnd("a"), opnd("'x'"), kod(M::AND), kod(M::NEQ),
                       opnd("b"), opnd("3"), kod(M::NOT), kod(M::GTE), opnd("c"), opnd("'m'")}},
        Forditas_eset{"LTE(a,b)GT(c,d)",
                      {kod(M::LTE), opnd("a"), opnd("b"), kod(M::GT), opnd("c"), opnd("d")}},
        Forditas_eset{"NOTEQ(a,'x')", {kod(M::NOT), kod(M::EQ), opnd("a"), opnd("'x'")}},
        Forditas_eset{"NOT(EQ(a,'x'))", {kod(M::NOT), kod(M::EQ), opnd("a"), opnd("'x'")}},
        Forditas_eset{"EQ(a,'x,y')", {kod(M::EQ), opnd("a"), opnd("'x,y'")}},
        Forditas_eset{"EQ(a,'f(x)')", {kod(M::EQ), opnd("a"), opnd("'f(x)'")}},
        Forditas_eset{"EQ('x,y',a)", {kod(M::EQ), opnd("'x"), opnd("y',a")}},
        Forditas_eset{"EQ(NOTE,a)", {kod(M::EQ), kod(M::NOT), opnd("E"), opnd("a")}},
        Forditas_eset{"LT(LTE,GTx)", {kod(M::LT), kod(M::LTE), opnd("GTx)")}},
        Forditas_eset{"eq(a,'x')", {opnd("eq(a,'x')")}},
        Forditas_eset{"EQ( a ,'x' )", {kod(M::EQ), opnd("a "), opnd("'x' ")}},
        Forditas_eset{"NOT(EQ(a", {kod(M::NOT), kod(M::EQ), opnd("a")}},
        Forditas_eset{"EQ(a,b", {kod(M::EQ), opnd("a"), opnd("b")}}, Forditas_eset{"", {}}));

// A table T(a,b,c) with the given rows.
struct Tabla {
  Tablak tablak;
  explicit Tabla(const std::string& torzs) { tablak.Ujtabla(torzs, "T(a,b,c)"); }
  const Tabla_rek& t() const { return *tablak.Tabla_mut("T"); }
};

bool van_valasz(const std::string& feltetel) {
  Tabla tabla("1,2,3\n");
  return Feltetel::fordit(feltetel, tabla.t()).has_value();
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

// A condition's structure written out: a keyword with its operands in
// brackets, or with the conditions it combines; "none" when it has none.
std::string kiirva(const std::optional<Feltetel_fa>& fa) {
  if (!fa) return "none";
  std::vector<std::string> szovegek;
  std::size_t osszehasonlitasok = 0;
  for (const Feltetel_fa::Csomopont& cs : fa->csomopontok) {
    const Feltetel_kulcsszo& k = kulcsszo_sora(cs.muvelet);
    std::string szoveg(k.szoveg);
    if (k.osszehasonlito()) {
      EXPECT_EQ(cs.elso, osszehasonlitasok++) << "comparisons in the order of their nodes";
      const Feltetel_fa::Osszehasonlitas& o = fa->osszehasonlitasok.at(cs.elso);
      szoveg += "([" + o.bal.szoveg + "],[" + o.jobb.szoveg + "])";
    } else if (k.argumentumok() == 1) {
      szoveg += "(" + szovegek.at(cs.elso) + ")";
    } else {
      szoveg += "(" + szovegek.at(cs.elso) + "," + szovegek.at(cs.masodik) + ")";
    }
    szovegek.push_back(std::move(szoveg));
  }
  return szovegek.back();
}

struct Szerkezet_eset {
  std::string feltetel, szerkezet;
  friend void PrintTo(const Szerkezet_eset& e, std::ostream* os) { *os << e.feltetel; }
};

class Szerkezet : public testing::TestWithParam<Szerkezet_eset> {};

TEST_P(Szerkezet, IsWhatTheEvaluatorReduces) {
  EXPECT_EQ(kiirva(feltetel_szerkezete(GetParam().feltetel)), GetParam().szerkezet);
}

INSTANTIATE_TEST_SUITE_P(
    Esetek, Szerkezet,
    testing::Values(
        Szerkezet_eset{"EQ(a,'x')", "EQ([a],['x'])"}, Szerkezet_eset{"NEQ(a,3)", "NEQ([a],[3])"},
        Szerkezet_eset{"LT(b,5)", "LT([b],[5])"}, Szerkezet_eset{"LTE(a,b)", "LTE([a],[b])"},
        Szerkezet_eset{"GT(5,b)", "GT([5],[b])"}, Szerkezet_eset{"GTE(c,'m')", "GTE([c],['m'])"},
        Szerkezet_eset{"AND(EQ(a,1),LT(b,2))", "AND(EQ([a],[1]),LT([b],[2]))"},
        Szerkezet_eset{"OR(EQ(a,1),LT(b,2))", "OR(EQ([a],[1]),LT([b],[2]))"},
        Szerkezet_eset{"NOT(EQ(a,1))", "NOT(EQ([a],[1]))"},
        Szerkezet_eset{"NOTEQ(a,'x')", "NOT(EQ([a],['x']))"},
        Szerkezet_eset{"AND(OR(EQ(a,1),NOT(LT(b,2))),GT(c,3))",
                       "AND(OR(EQ([a],[1]),NOT(LT([b],[2]))),GT([c],[3]))"},
        Szerkezet_eset{"OR(EQ(a,'x'),AND(NEQ(b,3),NOT(GTE(c,'m'))))",
                       "OR(EQ([a],['x']),AND(NEQ([b],[3]),NOT(GTE([c],['m']))))"},
        Szerkezet_eset{"AND(NOT(OR(EQ(a,1),EQ(b,2))),OR(NOT(EQ(c,3)),AND(LT(a,b),GT(b,c))))",
                       "AND(NOT(OR(EQ([a],[1]),EQ([b],[2]))),"
                       "OR(NOT(EQ([c],[3])),AND(LT([a],[b]),GT([b],[c]))))"},
        Szerkezet_eset{"EQ(a,'f(x)')", "EQ([a],['f(x)'])"},
        Szerkezet_eset{"EQ(a,'a,b')", "EQ([a],['a,b'])"},
        Szerkezet_eset{"AND(EQ(a,'a,b'),NEQ(b,'f(x)'))", "AND(EQ([a],['a,b']),NEQ([b],['f(x)']))"},
        Szerkezet_eset{"EQ('a,b',a)", "EQ(['a],[b',a])"},
        Szerkezet_eset{"EQ(a,b)c", "EQ([b\na],[c])"},
        Szerkezet_eset{"EQ(a,'x')b", "EQ(['x'\na],[b])"}, Szerkezet_eset{"", "none"},
        Szerkezet_eset{"a", "none"}, Szerkezet_eset{"eq(a,'x')", "none"},
        Szerkezet_eset{"EQ(a)", "none"}, Szerkezet_eset{"EQ(a,", "none"},
        Szerkezet_eset{"NOTa", "none"}, Szerkezet_eset{"NOT", "none"},
        Szerkezet_eset{"NOT(a,b)", "none"}, Szerkezet_eset{"EQ(NOTE,a)", "none"},
        Szerkezet_eset{"AND(EQ(a,'x'))", "none"}, Szerkezet_eset{"OR(EQ(a,1))", "none"},
        Szerkezet_eset{"EQ(a,'x'),EQ(b,1)", "none"},
        Szerkezet_eset{"AND(EQ(a,1),EQ(b,2),EQ(c,3))", "none"}));

// An operand that begins with an apostrophe or a digit is a literal; a
// minus sign or a double quote does not make one.
TEST(Szerkezet, TellsLiteralsFromNames) {
  for (const auto& [feltetel, bal, jobb] :
       {std::tuple{"EQ(a,'x')", false, true}, std::tuple{"LT(5,b)", true, false},
        std::tuple{"GT(-1,\"q\")", false, false}, std::tuple{"NEQ('a',07)", true, true}}) {
    const std::optional<Feltetel_fa> fa = feltetel_szerkezete(feltetel);
    ASSERT_TRUE(fa.has_value()) << feltetel;
    EXPECT_EQ(fa->osszehasonlitasok.at(0).bal.ertek, bal) << feltetel;
    EXPECT_EQ(fa->osszehasonlitasok.at(0).jobb.ertek, jobb) << feltetel;
  }
}

// The rows of T that the condition lets through, as row numbers.
std::vector<std::size_t> atengedett(Tabla& tabla, const std::string& feltetel) {
  std::optional<Feltetel> f = Feltetel::fordit(feltetel, tabla.t());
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
    EXPECT_EQ(x < y, Feltetel::teljesul(M::LT, a, b))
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

// A connective's answer from its conditions' (NOT reads the first only).
bool kapcsol(Feltetel_fajta fajta, bool elso, bool masodik) {
  switch (fajta) {
    case Feltetel_fajta::es:
      return elso && masodik;
    case Feltetel_fajta::vagy:
      return elso || masodik;
    case Feltetel_fajta::tagadas:
      return !elso;
    case Feltetel_fajta::osszehasonlitas:
      break;
  }
  ADD_FAILURE() << "a comparison is no connective";
  return false;
}

// The compiled elements as a stack, the last on top, which a row's
// reduction also leaves its Boolean results on: those it puts back
// together stay one element.
using Logikaiak = std::vector<bool>;
using Veremelem = std::variant<M, std::string, Logikaiak>;

// A row-by-row reduction of the stack: gather the elements above the
// topmost keyword, take the keyword, put back Boolean results that belong
// further right, evaluate, and go on until the stack is empty. Nothing when
// the stack cannot be reduced. Two values are compared as the engine
// compares them.
std::optional<bool> veremmel(std::vector<Veremelem> v, const Tabla_rek* t, std::size_t r) {
  for (;;) {
    std::vector<std::string> operandusok;  // in the order gathered
    Logikaiak logikaiak;
    while (v.empty() || !std::holds_alternative<M>(v.back())) {
      if (v.empty()) return std::nullopt;
      if (const auto* operandus = std::get_if<std::string>(&v.back())) {
        operandusok.push_back(*operandus);
      } else {
        const Logikaiak& l = std::get<Logikaiak>(v.back());
        logikaiak.insert(logikaiak.end(), l.begin(), l.end());
      }
      v.pop_back();
    }
    const Feltetel_kulcsszo& k = kulcsszo_sora(std::get<M>(v.back()));
    v.pop_back();
    auto visszatesz = [&](std::size_t tol) {
      if (tol < logikaiak.size()) v.push_back(Logikaiak(logikaiak.begin() + tol, logikaiak.end()));
    };
    bool eredmeny = false;
    if (k.osszehasonlito()) {
      if (operandusok.size() < 2) return std::nullopt;
      visszatesz(0);
      std::string bal = operandusok[1];
      for (std::size_t i = 2; i < operandusok.size(); ++i)
        bal += "\n" + operandusok[i];
      eredmeny = Feltetel::teljesul(k.muvelet, ertek(*t, r, bal), ertek(*t, r, operandusok[0]));
    } else {
      const auto olvas = static_cast<std::size_t>(k.argumentumok());
      if (!operandusok.empty() || logikaiak.size() < olvas) return std::nullopt;
      eredmeny = kapcsol(k.fajta, logikaiak[0], olvas == 2 && logikaiak[1]);
      visszatesz(olvas);
    }
    if (v.empty()) return eredmeny;
    v.push_back(Logikaiak{eredmeny});
  }
}

// The answer of a condition's structure for row r of t, node by node.
bool szerkezet_szerint(const Feltetel_fa& fa, const Tabla_rek* t, std::size_t r) {
  std::vector<char> valaszok;
  for (const Feltetel_fa::Csomopont& cs : fa.csomopontok) {
    const Feltetel_kulcsszo& k = kulcsszo_sora(cs.muvelet);
    if (!k.osszehasonlito()) {
      valaszok.push_back(kapcsol(k.fajta, valaszok[cs.elso], valaszok[cs.masodik]));
      continue;
    }
    const Feltetel_fa::Osszehasonlitas& o = fa.osszehasonlitasok[cs.elso];
    valaszok.push_back(
        Feltetel::teljesul(cs.muvelet, ertek(*t, r, o.bal.szoveg), ertek(*t, r, o.jobb.szoveg)));
  }
  return valaszok.back();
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
    static const std::vector<std::string_view> osszehasonlitasok = [] {
      std::vector<std::string_view> ki;
      for (const Feltetel_kulcsszo& k : feltetel_kulcsszavai)
        if (k.osszehasonlito()) ki.push_back(k.szoveg);
      return ki;
    }();
    const std::size_t fajta = melyseg > 4 ? 0 : valaszt(4);
    if (fajta == 1) return "NOT(" + resz(melyseg + 1) + ")";
    if (fajta == 2 || fajta == 3)
      return std::string(fajta == 2 ? "AND(" : "OR(") + resz(melyseg + 1) + "," +
             resz(melyseg + 1) + ")";
    return std::string(osszehasonlitasok[valaszt(osszehasonlitasok.size())]) + "(" + operandus() +
           "," + operandus() + ")";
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

// Whether the compiled condition and the condition's structure answer as
// the row-by-row reduction does, on every row of `t`; false also when only
// some of them have an answer.
::testing::AssertionResult mint_soronkent(const Tabla_rek* t, const std::string& feltetel) {
  std::vector<Veremelem> verem;
  for (Feltetel_elem& e : feltetel_forditas(feltetel))
    verem.push_back(std::visit([](auto& elem) -> Veremelem { return std::move(elem); }, e));
  std::optional<Feltetel> forditott = Feltetel::fordit(feltetel, *t);
  const std::optional<Feltetel_fa> fa = feltetel_szerkezete(feltetel);
  if (forditott.has_value() != fa.has_value())
    return ::testing::AssertionFailure() << "a structure without a compiled condition, or back";
  const Sorindex sorok(*t);
  for (std::size_t r = 1; r <= sorok.size(); ++r) {
    const std::optional<bool> vart = veremmel(verem, t, r);
    if (forditott.has_value() != vart.has_value())
      return ::testing::AssertionFailure() << "an answer for one only, row " << r;
    if (forditott && forditott->elvegez(sorok[r - 1]) != *vart)
      return ::testing::AssertionFailure() << "row " << r << " should be " << *vart;
    if (fa && szerkezet_szerint(*fa, t, r) != *vart)
      return ::testing::AssertionFailure() << "the structure says row " << r << " is not " << *vart;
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
    valaszos += Feltetel::fordit(feltetel, *t).has_value();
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
