// The join: a selection over a product, whatever plan it runs, must keep
// exactly the rows, in exactly the order, that checking every row of the
// product against the condition keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "feltetel.h"
#include "tablak.h"

namespace {

// Tables and conditions over a tiny alphabet of names and values, so that
// keys match often, names repeat across factors, and some rows are short or
// carry surplus cells.
class Generator {
 public:
  explicit Generator(unsigned mag) : veletlen_(mag) {}

  std::string fejlec(const std::string& nev) {
    std::string ki = nev + "(";
    const int oszlopok = 1 + szam(3);
    for (int i = 0; i < oszlopok; ++i) {
      if (i > 0) ki += ',';
      ki += valaszt(nevek_);
    }
    return ki + ")";
  }
  std::string torzs(int oszlopok) {
    std::string ki;
    const int sorok = szam(7);
    for (int r = 0; r < sorok; ++r) {
      int cellak = oszlopok;
      if (szam(8) == 0) cellak = std::max(1, oszlopok - 1);
      if (szam(6) == 0) cellak = oszlopok + 1 + szam(2);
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
  std::string valaszt(const std::vector<std::string>& mibol) {
    return mibol[static_cast<std::size_t>(szam(static_cast<int>(mibol.size())))];
  }

  std::mt19937 veletlen_;
  std::vector<std::string> nevek_ = {"a", "b", "c", "d"};
  std::vector<std::string> ertekek_ = {"1", "2", "'x'", "'y'", "10"};
};

// The row texts of a table, in order.
std::vector<std::string> sorszovegek(const Tabla_rek& tabla) {
  std::vector<std::string> ki;
  sorszovegenkent(tabla, [&](std::string_view sor) { ki.emplace_back(sor); });
  return ki;
}

Nev szoroz(Tablak& tablak, const Nev& a, const Nev& b) {
  Nev nev;
  tablak.Szoroz(a, b, nev);
  return nev;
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
};

TEST(Osszekapcsolas, AgreesWithCheckingEveryRowOfTheProduct) {
  Generator generator(20261214);
  int nem_ures = 0;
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
    const std::string feltetel = generator.talan_hibas(generator.feltetel());

    std::optional<Feltetel> f = Feltetel::fordit(feltetel_forditas(feltetel), tabla);
    std::vector<std::string> vart;
    if (f)
      for (const std::string& sor : sorszovegek(tabla))
        if (f->elvegez(sor)) vart.push_back(sor);

    Nev eredmeny;
    tablak.Kivalaszt(nev, Nev(feltetel), eredmeny);
    const Tabla_rek* kivalasztott = tablak.Tabla_mut(eredmeny);
    ASSERT_EQ(kivalasztott != nullptr, f.has_value()) << szorzat.leiras << " " << feltetel;
    if (kivalasztott == nullptr) continue;
    ASSERT_EQ(sorszovegek(*kivalasztott), vart) << szorzat.leiras << " " << feltetel << "\n"
                                                << tablak.Tabla_toString(nev);
    nem_ures += !vart.empty();
  }
  EXPECT_GT(nem_ures, 500) << "most cases should keep some rows";
}

}  // namespace
