// The join: a selection over a product, whatever plan it runs, must keep
// exactly the rows, in exactly the order, that checking every row of the
// product against the condition keeps; and the plan a condition gets is the
// one its comparisons call for.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "feltetel.h"
#include "bejaras.h"
#include "osszekapcsolas.h"
#include "tablak.h"
#include "tesztsegito.h"

// For messages: a key as "column <- factor.column".
void PrintTo(const Osszekapcsolasi_terv::Kulcs& k, std::ostream* ki) {
  *ki << k.oszlop << " <- " << k.elozo << "." << k.elozo_oszlop;
}

namespace {

// Tables and conditions over a tiny alphabet of names and values, so that
// keys match often, names repeat across factors, and some rows are short or
// carry surplus cells: in every factor, so that the comparisons read pieces
// of them and shifted cells at every place.
class Generator {
 public:
  explicit Generator(unsigned mag) : veletlen_(mag) {}

  std::string fejlec(const std::string& nev) {
    std::string ki = nev + "(";
    const int oszlopok = 1 + szam(5);
    for (int i = 0; i < oszlopok; ++i) {
      if (i > 0) ki += ',';
      ki += valaszt(nevek_);
    }
    return ki + ")";
  }
  std::string torzs(int oszlopok) {
    std::string ki;
    // Now and then a longer table, so that the walk's probes made ahead of
    // it run too.
    const int sorok = szam(10) == 0 ? 17 + szam(24) : szam(7);
    for (int r = 0; r < sorok; ++r) {
      int cellak = oszlopok;
      if (szam(8) == 0) cellak = std::max(1, oszlopok - 1);
      if (szam(4) == 0) cellak = oszlopok + 1 + szam(3);
      for (int c = 0; c < cellak; ++c) {
        if (c > 0) ki += ',';
        ki += valaszt(ertekek_);
      }
      ki += '\n';
    }
    return ki;
  }
  std::string feltetel(int melyseg = 0) {
    const int valasztas = szam(10);
    if (melyseg > 3 || valasztas < 4) return osszehasonlitas();
    if (valasztas < 5) return "NOT(" + feltetel(melyseg + 1) + ")";
    const std::string kotes = valasztas < 8 ? "AND(" : "OR(";
    return kotes + feltetel(melyseg + 1) + "," + feltetel(melyseg + 1) + ")";
  }
  // A join's condition: equalities of two of the table's attributes joined
  // by AND, now and then with another comparison.
  std::string kapcsolas(const std::vector<std::string>& attributumok) {
    std::string ki = egyenloseg(attributumok);
    for (int n = 1 + szam(3); n > 0; --n)
      ki = "AND(" + ki + "," + (szam(3) == 0 ? osszehasonlitas() : egyenloseg(attributumok)) + ")";
    return ki;
  }
  // Now and then a condition cut short or with a stray part.
  std::string talan_hibas(std::string f) {
    if (szam(12) == 0) f = f.substr(0, static_cast<std::size_t>(szam(static_cast<int>(f.size()))));
    if (szam(20) == 0) f += ",EQ(a,1)";
    return f;
  }
  int szam(int n) { return static_cast<int>(veletlen_() % static_cast<unsigned>(n)); }

 private:
  std::string osszehasonlitas() {
    static const std::vector<std::string> muveletek = {"EQ", "EQ", "EQ", "NEQ", "LT", "GTE"};
    const std::string muvelet = valaszt(muveletek);
    const std::string bal = valaszt(nevek_);
    const std::string jobb = szam(3) == 0 ? valaszt(ertekek_) : valaszt(nevek_);
    // An equality is now and then written as a difference that fails.
    if (muvelet == "EQ" && szam(4) == 0) return "NOT(NEQ(" + bal + "," + jobb + "))";
    return muvelet + "(" + bal + "," + jobb + ")";
  }
  std::string egyenloseg(const std::vector<std::string>& attributumok) {
    return "EQ(" + valaszt(attributumok) + "," + valaszt(attributumok) + ")";
  }
  std::string valaszt(const std::vector<std::string>& mibol) {
    return mibol[static_cast<std::size_t>(szam(static_cast<int>(mibol.size())))];
  }

  std::mt19937 veletlen_;
  std::vector<std::string> nevek_ = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"};
  std::vector<std::string> ertekek_ = {"1", "2", "'x'", "'y'", "10"};
};

// The row texts of a table, in order.
std::vector<std::string> sorszovegek(const Tabla_rek& tabla) {
  std::vector<std::string> ki;
  sorszovegenkent(tabla, [&](std::string_view sor) { ki.emplace_back(sor); });
  return ki;
}

Nev szoroz(Tablak& tablak, const Nev& a, const Nev& b) {
  return Tesztsor(tablak)("product", a, b);
}

struct Szorzat_alak {
  const char* leiras;
  Nev (*epit)(Tablak&);  // builds the product, returns its name
};
const Szorzat_alak szorzatok[] = {
    {"product(A,B)", [](Tablak& t) { return szoroz(t, "A", "B"); }},
    {"product(B,A)", [](Tablak& t) { return szoroz(t, "B", "A"); }},
    {"product(product(A,B),C)", [](Tablak& t) { return szoroz(t, szoroz(t, "A", "B"), "C"); }},
    {"product(A,product(B,C))", [](Tablak& t) { return szoroz(t, "A", szoroz(t, "B", "C")); }},
    {"product(product(C,A),product(B,A))",
     [](Tablak& t) { return szoroz(t, szoroz(t, "C", "A"), szoroz(t, "B", "A")); }},
    {"product(A,product(product(B,C),A))",
     [](Tablak& t) { return szoroz(t, "A", szoroz(t, szoroz(t, "B", "C"), "A")); }},
};

// What the groups of a plan do with the rows up to theirs: decide a
// comparison once for them, look a later factor up by them, or join two
// later factors by a key.
struct Csoportok_kepe {
  bool allando = false, kulcs_a_sorokra = false, kulcs_kesobbiek_kozt = false;
};

Csoportok_kepe csoportok_kepe(const Osszekapcsolasi_terv& terv) {
  Csoportok_kepe kep;
  for (const Osszekapcsolasi_terv::Csoport& cs : terv.csoportok) {
    kep.allando |= !cs.terv.tenyezok[cs.tenyezo].szurok.empty();
    for (std::size_t j = cs.tenyezo + 1; j < cs.terv.tenyezok.size(); ++j)
      for (const Osszekapcsolasi_terv::Kulcs& k : cs.terv.tenyezok[j].kulcsok)
        (k.elozo == cs.tenyezo ? kep.kulcs_a_sorokra : kep.kulcs_kesobbiek_kozt) = true;
  }
  return kep;
}

TEST(Osszekapcsolas, AgreesWithCheckingEveryRowOfTheProduct) {
  Generator generator(20261214);
  int nem_ures = 0;
  int allando = 0, kulcs_a_sorokra = 0, kulcs_kesobbiek_kozt = 0;
  for (int eset = 0; eset < 3000; ++eset) {
    Tablak tablak;
    for (const char* nev : {"A", "B", "C"}) {
      const std::string fejlec = generator.fejlec(nev);
      const auto oszlopok = static_cast<int>(std::count(fejlec.begin(), fejlec.end(), ',')) + 1;
      tablak.Ujtabla(generator.torzs(oszlopok), fejlec);
    }
    const Szorzat_alak& szorzat = szorzatok[generator.szam(std::size(szorzatok))];
    const Nev nev = szorzat.epit(tablak);
    const Tabla_rek& tabla = *tablak.Tabla_mut(nev);
    const std::string feltetel = generator.talan_hibas(
        generator.szam(2) == 0 ? generator.kapcsolas(*tabla.fejlec) : generator.feltetel());

    std::optional<Feltetel> f = Feltetel::fordit(feltetel, tabla);
    std::vector<std::string> vart;
    if (f) {
      for (const std::string& sor : sorszovegek(tabla))
        if (f->elvegez(sor)) vart.push_back(sor);
      const Csoportok_kepe kep = csoportok_kepe(osszekapcsolas_terve(tabla, *f));
      allando += kep.allando;
      kulcs_a_sorokra += kep.kulcs_a_sorokra;
      kulcs_kesobbiek_kozt += kep.kulcs_kesobbiek_kozt;
    }

    const Nev eredmeny = Tesztsor(tablak)("select", nev, Nev(feltetel));
    const Tabla_rek* kivalasztott = tablak.Tabla_mut(eredmeny);
    ASSERT_EQ(kivalasztott != nullptr, f.has_value()) << szorzat.leiras << " " << feltetel;
    if (kivalasztott == nullptr) continue;
    ASSERT_EQ(sorszovegek(*kivalasztott), vart) << szorzat.leiras << " " << feltetel << "\n"
                                                << Tabla_toString(tablak, nev);
    nem_ures += !vart.empty();
  }
  EXPECT_GT(nem_ures, 500) << "most cases should keep some rows";
  EXPECT_GT(allando, 600) << "groups should decide comparisons once";
  EXPECT_GT(kulcs_a_sorokra, 150) << "groups should look factors up by the rows up to theirs";
  EXPECT_GT(kulcs_kesobbiek_kozt, 10) << "groups should join later factors by keys";
}

// Three tables R, S and T, each given by its rows and its header, and
// products of them.
using Harom_tabla = std::array<std::pair<const char*, const char*>, 3>;

// R(a,b), S(c,d) and T(e,f): the columns of product(product(R,S),T) are
// a,b,c,d,e,f.
const Harom_tabla egyszeru_tablak = {{
    {"1,'x'\n2,'y'\n", "R(a,b)"},
    {"1,'x'\n3,'z'\n", "S(c,d)"},
    {"'x',5\n", "T(e,f)"},
}};

// R(a,b) and S(c,d,e), each with a row of one surplus comma, and T(f,g,h).
const Harom_tabla furcsa_tablak = {{
    {"1,'x'\n2,'y',2\n", "R(a,b)"},
    {"1,'x',5\n2,2,'z',7\n", "S(c,d,e)"},
    {"'x',5,6\n", "T(f,g,h)"},
}};

class Kis_tablak {
 public:
  explicit Kis_tablak(const Harom_tabla& tablak = egyszeru_tablak) {
    for (const auto& [sorok, fejlec] : tablak)
      tablak_.Ujtabla(sorok, fejlec);
  }
  const Tabla_rek& ket_tenyezo() { return *tablak_.Tabla_mut(szoroz(tablak_, "R", "S")); }
  const Tabla_rek& harom_tenyezo() {
    return *tablak_.Tabla_mut(szoroz(tablak_, szoroz(tablak_, "R", "S"), "T"));
  }
  Tablak& tablak() { return tablak_; }

 private:
  Tablak tablak_;
};

Feltetel fordit(const std::string& feltetel, const Tabla_rek& tabla) {
  std::optional<Feltetel> f = Feltetel::fordit(feltetel, tabla);
  if (!f) ADD_FAILURE() << "no answer: " << feltetel;
  return std::move(f).value();
}

using Kulcs = Osszekapcsolasi_terv::Kulcs;

// A factor's keys in any order: the order they are hashed in is the plan's own.
std::vector<Kulcs> rendezve(std::vector<Kulcs> kulcsok) {
  std::sort(kulcsok.begin(), kulcsok.end(), [](const Kulcs& x, const Kulcs& y) {
    return std::tie(x.oszlop, x.elozo, x.elozo_oszlop) <
           std::tie(y.oszlop, y.elozo, y.elozo_oszlop);
  });
  return kulcsok;
}

// What a plan holds from one factor on: each factor's keys and how many
// filters it has, and how many comparisons only the whole condition tests.
struct Vart_terv {
  std::vector<std::vector<Kulcs>> kulcsok;  // per factor
  std::vector<std::size_t> szurok;          // per factor
  std::size_t csak_egeszben;
};

void egyezik(const Osszekapcsolasi_terv& terv, std::size_t elso, const Vart_terv& vart,
             const std::string& eset) {
  ASSERT_EQ(terv.tenyezok.size() - elso, vart.kulcsok.size()) << eset;
  for (std::size_t i = elso; i < terv.tenyezok.size(); ++i) {
    EXPECT_EQ(rendezve(terv.tenyezok[i].kulcsok), vart.kulcsok[i - elso])
        << eset << ", factor " << i;
    EXPECT_EQ(terv.tenyezok[i].szurok.size(), vart.szurok[i - elso]) << eset << ", factor " << i;
  }
  EXPECT_EQ(terv.csak_egeszben.size(), vart.csak_egeszben) << eset;
}

struct Terv_eset {
  const char* feltetel;
  bool harom_tenyezo;
  Vart_terv terv;
};

const Terv_eset terv_esetek[] = {
    {"EQ(a,c)", false, {{{}, {{0, 0, 0}}}, {0, 0}, 0}},
    {"EQ(d,b)", false, {{{}, {{1, 0, 1}}}, {0, 0}, 0}},
    {"NOT(NEQ(b,d))", false, {{{}, {{1, 0, 1}}}, {0, 0}, 0}},
    {"AND(EQ(a,c),EQ(b,d))", false, {{{}, {{0, 0, 0}, {1, 0, 1}}}, {0, 0}, 0}},
    {"LT(b,'m')", false, {{{}, {}}, {1, 0}, 0}},
    {"AND(EQ(c,1),NEQ(d,'x'))", false, {{{}, {}}, {0, 2}, 0}},
    {"EQ(1,1)", false, {{{}, {}}, {1, 0}, 0}},
    {"OR(EQ(a,c),EQ(b,d))", false, {{{}, {}}, {0, 0}, 0}},
    {"LT(a,c)", false, {{{}, {}}, {0, 0}, 1}},
    {"NEQ(a,c)", false, {{{}, {}}, {0, 0}, 1}},
    {"NOT(EQ(a,c))", false, {{{}, {}}, {0, 0}, 1}},
    {"AND(EQ(a,c),AND(LT(b,d),GT(d,'a')))", false, {{{}, {{0, 0, 0}}}, {0, 1}, 1}},
    {"AND(EQ(a,c),EQ(d,e))", true, {{{}, {{0, 0, 0}}, {{0, 1, 1}}}, {0, 0, 0}, 0}},
    {"AND(EQ(e,a),EQ(c,f))", true, {{{}, {}, {{0, 0, 0}, {1, 1, 0}}}, {0, 0, 0}, 0}},
    {"AND(OR(EQ(a,c),EQ(a,e)),EQ(f,d))", true, {{{}, {}, {{1, 1, 1}}}, {0, 0, 0}, 0}},
};

TEST(Osszekapcsolas, PlanOfEachCondition) {
  for (const Terv_eset& eset : terv_esetek) {
    Kis_tablak kis;
    const Tabla_rek& tabla = eset.harom_tenyezo ? kis.harom_tenyezo() : kis.ket_tenyezo();
    const Feltetel f = fordit(eset.feltetel, tabla);
    const Osszekapcsolasi_terv terv = osszekapcsolas_terve(tabla, f);
    ASSERT_EQ(terv.tartalek, Osszekapcsolasi_terv::Tartalek::nincs) << eset.feltetel;
    egyezik(terv, 0, eset.terv, eset.feltetel);
  }
}

// The plan of one group of furcsa_tablak: the rows up to factor `tenyezo`
// with surplus commas that shift the later factors' cells by `eltolas`.
// The plan holds the rows up to that factor in its place.
struct Csoport_eset {
  const char* feltetel;
  bool harom_tenyezo;
  std::size_t tenyezo, eltolas;
  Vart_terv terv;  // from the group's factor on
};

// Shifted by 1 after R, product(R,S) reads a, b and c of R's rows (c is the
// piece after R's surplus comma), d as S's c, and e, the rest, at no
// factor; product(product(R,S),T) reads d, e, f and g as S's c, d, e and
// T's f. After S, shifted by 1 it reads g as T's f; by 2, as a piece.
const Csoport_eset csoport_esetek[] = {
    {"EQ(a,c)", false, 0, 1, {{{}, {}}, {1, 0}, 0}},
    {"EQ(a,d)", false, 0, 1, {{{}, {{0, 0, 0}}}, {0, 0}, 0}},
    {"NOT(NEQ(d,b))", false, 0, 1, {{{}, {{0, 0, 1}}}, {0, 0}, 0}},
    {"EQ(d,'x')", false, 0, 1, {{{}, {}}, {0, 1}, 0}},
    {"EQ(e,a)", false, 0, 1, {{{}, {}}, {0, 0}, 1}},
    {"LT(a,d)", false, 0, 1, {{{}, {}}, {0, 0}, 1}},
    {"EQ(d,g)", true, 0, 1, {{{}, {}, {{0, 1, 0}}}, {0, 0, 0}, 0}},
    {"EQ(g,a)", true, 1, 1, {{{}, {{0, 1, 0}}}, {0, 0}, 0}},
    {"EQ(g,a)", true, 1, 2, {{{}, {}}, {1, 0}, 0}},
};

TEST(Osszekapcsolas, PlanOfEachGroup) {
  for (const Csoport_eset& eset : csoport_esetek) {
    Kis_tablak kis(furcsa_tablak);
    const Tabla_rek& tabla = eset.harom_tenyezo ? kis.harom_tenyezo() : kis.ket_tenyezo();
    const Feltetel f = fordit(eset.feltetel, tabla);
    const Osszekapcsolasi_terv terv = osszekapcsolas_terve(tabla, f);
    const auto cs = std::find_if(terv.csoportok.begin(), terv.csoportok.end(), [&](const auto& c) {
      return c.tenyezo == eset.tenyezo && c.eltolas == eset.eltolas;
    });
    ASSERT_NE(cs, terv.csoportok.end()) << eset.feltetel;
    egyezik(cs->terv, eset.tenyezo, eset.terv, eset.feltetel);
  }
}

TEST(Osszekapcsolas, PlanInWords) {
  Kis_tablak kis;
  const Tabla_rek& tabla = kis.harom_tenyezo();
  const Feltetel f = fordit("AND(EQ(c,a),AND(LT(b,e),AND(NOT(EQ(d,'y')),EQ(f,c))))", tabla);
  EXPECT_EQ(terv_leirasa(osszekapcsolas_terve(tabla, f), tabla, f),
            "factor 1, R(a,b): all rows\n"
            "factor 2, S(c,d): rows looked up by hash on c = a of factor 1; only those where "
            "NOT(EQ(d,'y'))\n"
            "factor 3, T(e,f): rows looked up by hash on f = c of factor 2\n"
            "each combination made: the whole condition is checked, which alone tests LT(b,e)\n");
}

// Every group of the rows with surplus commas in R and S: R's row shifts
// the later factors' cells by 1; S's row by 1 after R's other row, and by 2
// after R's row with a surplus comma, as a row of S with 2 or more would.
TEST(Osszekapcsolas, GroupsInWords) {
  Kis_tablak kis(furcsa_tablak);
  const Tabla_rek& tabla = kis.harom_tenyezo();
  const Feltetel f = fordit("AND(EQ(a,d),AND(EQ(d,g),LT(h,b)))", tabla);
  EXPECT_EQ(
      terv_leirasa(osszekapcsolas_terve(tabla, f), tabla, f),
      "factor 1, R(a,b): all rows\n"
      "factor 2, S(c,d,e): rows looked up by hash on d = a of factor 1\n"
      "factor 3, T(f,g,h): rows looked up by hash on g = d of factor 2\n"
      "each combination made: the whole condition is checked, which alone tests LT(h,b)\n"
      "rows of factor 1 with surplus commas, the later factors' cells shifted by 1:\n"
      "  the rows up to factor 1, cut at every comma\n"
      "  factor 2, S(c,d,e): rows looked up by hash on c = a of the rows up to factor 1\n"
      "  factor 3, T(f,g,h): rows looked up by hash on f = c of factor 2\n"
      "  each combination made: the whole condition is checked on its composed row text, which "
      "alone tests LT(h,b)\n"
      "rows of factor 2 with surplus commas, the later factors' cells shifted by 1:\n"
      "  the rows up to factor 2, cut at every comma: only those where EQ(a,d)\n"
      "  factor 3, T(f,g,h): rows looked up by hash on f = d of the rows up to factor 2\n"
      "  each combination made: the whole condition is checked on its composed row text, which "
      "alone tests LT(h,b)\n"
      "rows of factor 2 with surplus commas, the later factors' cells shifted by 2 or more:\n"
      "  the rows up to factor 2, cut at every comma: only those where EQ(d,g) and EQ(a,d)\n"
      "  factor 3, T(f,g,h): all rows\n"
      "  each combination made: the whole condition is checked on its composed row text, which "
      "alone tests LT(h,b)\n");
}

// A table of combinations an earlier selection chose, and a product with
// more columns than its factors (an attribute renamed to a name with a
// comma), get no plan.
TEST(Osszekapcsolas, TablesWithoutAPlan) {
  Kis_tablak kis;
  Tablak& tablak = kis.tablak();
  Tesztsor sor(tablak);
  const Nev kivalasztott = sor("select", szoroz(tablak, "R", "S"), Nev("EQ(a,c)"));
  const Nev atnevezett = sor("rename", "R", Nev("X(p,q,r)"));
  const struct {
    Nev tabla;
    Osszekapcsolasi_terv::Tartalek tartalek;
  } esetek[] = {
      {kivalasztott, Osszekapcsolasi_terv::Tartalek::kivalasztott_kombinaciok},
      {szoroz(tablak, atnevezett, "S"), Osszekapcsolasi_terv::Tartalek::eltero_oszlopok},
  };
  for (const auto& eset : esetek) {
    const Tabla_rek& tabla = *tablak.Tabla_mut(eset.tabla);
    const Feltetel f = fordit("EQ(d,'x')", tabla);
    const Osszekapcsolasi_terv terv = osszekapcsolas_terve(tabla, f);
    EXPECT_EQ(terv.tartalek, eset.tartalek) << tabla.fejlecsor();
  }
  const Tabla_rek& tabla = *tablak.Tabla_mut(kivalasztott);
  const Feltetel f = fordit("EQ(d,'x')", tabla);
  EXPECT_EQ(terv_leirasa(osszekapcsolas_terve(tabla, f), tabla, f),
            "no plan: every combination an earlier selection chose is checked on its composed "
            "row text\n");
}

}  // namespace
