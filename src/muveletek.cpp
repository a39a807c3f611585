// muveletek.cpp — the relational operators of the catalogue.
//
// Every operator but rename names its result after a prefix and its operand
// texts. When a table of that name exists already it is the result and
// nothing is computed; otherwise the result is built under a header text
// composed as "name(attributes)" and appended to the catalogue. An operator
// whose table operand names no table (or names a result that failed in the
// same line) fails: it still delivers its result name, marked with the
// reason, and builds nothing.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "feltetel.h"
#include "szoveg.h"
#include "tablak.h"
#include "uzenetek.h"

namespace {

std::string osszefuz(std::string_view a, std::string_view b, std::string_view c = {}) {
  std::string ki;
  ki.reserve(a.size() + b.size() + c.size());
  ((ki += a) += b) += c;
  return ki;
}

// The distinct row texts of a table: an open-addressing table in which
// each slot holds where a row starts in the table's body, beside the top
// bits of the row's hash, so that most probes need no look at the row
// itself. Rows are hashed and their first slots read a batch at a time, so
// that those memory reads overlap.
class Sorhalmaz {
 public:
  // With `sorhelyekkel`, it also remembers the slot of every row, which
  // talalatok() needs.
  Sorhalmaz(const Tabla_rek& tabla, bool sorhelyekkel)
      : tabla_(tabla),
        helyek_(std::bit_ceil(std::max<std::size_t>(16, 2 * tabla.sorszam())), ures),
        maszk_(helyek_.size() - 1),
        sorhely_(sorhelyekkel ? tabla.sorszam() : 0) {
    kotegenkent(tabla,
                [this](std::size_t r, std::string_view sor, std::uint64_t h, std::uint64_t elso) {
                  // A first slot that looked empty before the batch may since have
                  // taken a row of the same batch.
                  const std::size_t i = keres(sor, h, elso != ures ? elso : helyek_[h & maszk_]);
                  if (helyek_[i] == ures)
                    helyek_[i] = (h & cimke_maszk) | (tabla_.sorkezdet[r - 1] + 1);
                  if (!sorhely_.empty()) sorhely_[r] = i;
                });
  }

  // For every data row of `masik`, by row number: whether it is in the set.
  std::vector<char> tagsag(const Tabla_rek& masik) const {
    std::vector<char> bent(masik.sorszam());
    kotegenkent(masik, [&](std::size_t r, std::string_view sor, std::uint64_t h,
                           std::uint64_t elso) { bent[r] = helyek_[keres(sor, h, elso)] != ures; });
    return bent;
  }

  // For every data row of the table the set was built from: whether some
  // row of `masik` equals it.
  std::vector<char> talalatok(const Tabla_rek& masik) const {
    std::vector<char> talalt(helyek_.size());
    kotegenkent(masik, [&](std::size_t, std::string_view sor, std::uint64_t h, std::uint64_t elso) {
      talalt[keres(sor, h, elso)] = 1;
    });
    std::vector<char> bent(tabla_.sorszam());
    for (std::size_t r = 1; r < tabla_.sorszam(); ++r)
      bent[r] = talalt[sorhely_[r]];
    return bent;
  }

 private:
  static constexpr std::uint64_t ures = 0;  // a slot holds a row's start plus one
  static constexpr std::uint64_t hely_maszk = (std::uint64_t{1} << 40) - 1;
  static constexpr std::uint64_t cimke_maszk = ~hely_maszk;
  static constexpr std::size_t koteg = 16;

  // Calls teendo(row number, row text, hash, value of its first slot) for
  // every data row of `t`.
  template <class Teendo>
  void kotegenkent(const Tabla_rek& t, Teendo&& teendo) const {
    std::uint64_t h[koteg], elso[koteg];
    for (std::size_t r0 = 1; r0 < t.sorszam(); r0 += koteg) {
      const std::size_t n = std::min(koteg, t.sorszam() - r0);
      for (std::size_t j = 0; j < n; ++j)
        h[j] = szoveg_hash(t.sor(r0 + j));
      for (std::size_t j = 0; j < n; ++j)
        elso[j] = helyek_[h[j] & maszk_];
      for (std::size_t j = 0; j < n; ++j)
        teendo(r0 + j, t.sor(r0 + j), h[j], elso[j]);
    }
  }

  // The slot that holds the row text, or the empty slot that ends its
  // search: a walk from its first slot, whose value was read already.
  std::size_t keres(std::string_view sor, std::uint64_t h, std::uint64_t ertek) const {
    std::size_t i = h & maszk_;
    for (; ertek != ures && !egyezik(ertek, h, sor); ertek = helyek_[i])
      i = (i + 1) & maszk_;
    return i;
  }

  bool egyezik(std::uint64_t ertek, std::uint64_t h, std::string_view sor) const {
    if ((ertek & cimke_maszk) != (h & cimke_maszk)) return false;
    const std::string_view torzs = tabla_.torzs;
    const std::size_t eleje = (ertek & hely_maszk) - 1;
    return torzs.size() - eleje > sor.size() && torzs.compare(eleje, sor.size(), sor) == 0 &&
           torzs[eleje + sor.size()] == '\n';
  }

  const Tabla_rek& tabla_;
  std::vector<std::uint64_t> helyek_;
  std::size_t maszk_;
  std::vector<std::size_t> sorhely_;  // the slot of each row's text
};

// For every data row of `keresett`, by row number: whether `miben` holds an
// equal row. The set is built over the smaller table.
std::vector<char> bennevan(const Tabla_rek& keresett, const Tabla_rek& miben) {
  if (miben.sorszam() <= keresett.sorszam()) return Sorhalmaz(miben, false).tagsag(keresett);
  return Sorhalmaz(keresett, true).talalatok(miben);
}

}  // namespace

bool Tablak::ujrahasznal(const std::string& eredmeny) {
  if (!Vane_Tabla(eredmeny)) return false;
  Sikeres(eredmeny);
  return true;
}

Tabla_rek* Tablak::operandus(const std::string& nev, const std::string& eredmeny) {
  if (const std::string* hiba = Hiba(nev)) {
    Hibas(eredmeny, *hiba);
    return nullptr;
  }
  Tabla_rek* tabla = keres(nev);
  if (tabla == nullptr) Hibas(eredmeny, osszefuz(uzenet::nincs_tabla, nev));
  return tabla;
}

// The common start of every operator that builds a table: the result name,
// reuse of an existing table of that name, the lookup of the first table
// operand. Null when there is nothing to build.
const Tabla_rek* Tablak::kezdes(std::string nev, const std::string& tabla, std::string& eredmeny) {
  eredmeny = std::move(nev);
  if (ujrahasznal(eredmeny)) return nullptr;
  return operandus(tabla, eredmeny);
}

void Tablak::felvesz_eredmeny(Tablaepito& epito, const std::string& eredmeny) {
  Felvesz(epito.kesz());
  Sikeres(eredmeny);
}

// The first operand's rows, then those rows of the second that the first
// lacks, under the first operand's attributes.
void Tablak::Unio(const std::string& a, const std::string& b, std::string& eredmeny) {
  const Tabla_rek* ta = kezdes(osszefuz("unio", a, b), a, eredmeny);
  if (ta == nullptr) return;
  const Tabla_rek* tb = operandus(b, eredmeny);
  if (tb == nullptr) return;

  const std::vector<char> elsoben = bennevan(*tb, *ta);
  Tablaepito epito(fejlec_bontas(eredmeny, ta->fejlecsor()));
  epito.foglal(ta->torzs.size() + tb->torzs.size(), ta->sorszam() + tb->sorszam());
  epito.sorok(*ta);
  for (std::size_t r = 1; r < tb->sorszam(); ++r)
    if (!elsoben[r]) epito.sor(tb->sor(r));
  felvesz_eredmeny(epito, eredmeny);
}

// The first operand's rows that the second lacks.
void Tablak::Kivon(const std::string& a, const std::string& b, std::string& eredmeny) {
  const Tabla_rek* ta = kezdes(osszefuz("kivon", a, b), a, eredmeny);
  if (ta == nullptr) return;
  const Tabla_rek* tb = operandus(b, eredmeny);
  if (tb == nullptr) return;

  Tablaepito epito(fejlec_bontas(eredmeny, ta->fejlecsor()));
  epito.foglal(ta->torzs.size(), ta->sorszam());
  const std::vector<char> masodikban = bennevan(*ta, *tb);
  for (std::size_t r = 1; r < ta->sorszam(); ++r)
    if (!masodikban[r]) epito.sor(ta->sor(r));
  felvesz_eredmeny(epito, eredmeny);
}

// Every row of the first operand joined with every row of the second.
void Tablak::Szoroz(const std::string& a, const std::string& b, std::string& eredmeny) {
  const Tabla_rek* ta = kezdes(osszefuz("szoroz", a, b), a, eredmeny);
  if (ta == nullptr) return;
  const Tabla_rek* tb = operandus(b, eredmeny);
  if (tb == nullptr) return;

  Tablaepito epito(fejlec_bontas(eredmeny, osszefuz(ta->fejlecsor(), ",", tb->fejlecsor())));
  const std::size_t sorok_a = ta->sorszam() - 1, sorok_b = tb->sorszam() - 1;
  epito.foglal(sorok_b * ta->torzs.size() + sorok_a * tb->torzs.size(), sorok_a * sorok_b);
  // A product row joins a whole row of each operand, so it holds every
  // comma the result needs unless the result has more columns than the two.
  const bool egeszek = epito.oszlopszam() <= ta->oszlopszam() + tb->oszlopszam();
  std::string elotag;
  for (std::size_t ra = 1; ra < ta->sorszam(); ++ra) {
    (elotag = ta->sor(ra)) += ',';
    for (std::size_t rb = 1; rb < tb->sorszam(); ++rb) {
      if (egeszek) {
        epito.egesz_sor(elotag, tb->sor_sorveggel(rb));
      } else {
        (epito.szoveg() += elotag) += tb->sor(rb);
        epito.sor_vege();
      }
    }
  }
  felvesz_eredmeny(epito, eredmeny);
}

// For each name of the list, in list order, the cell of the first column
// that bears it. An empty list or name, or one that no column bears, fails.
void Tablak::Vetit(const std::string& tabla, const std::string& lista, std::string& eredmeny) {
  const Tabla_rek* t = kezdes(osszefuz("vetit", tabla, lista), tabla, eredmeny);
  if (t == nullptr) return;

  std::vector<std::size_t> oszlopok;
  for (std::string_view maradek = lista;;) {
    const std::size_t vesszo = maradek.find(',');
    const std::string_view nev = maradek.substr(0, vesszo);
    auto oszlop = std::find(t->fejlec.begin(), t->fejlec.end(), nev);
    if (nev.empty() || oszlop == t->fejlec.end()) {
      Hibas(eredmeny, osszefuz(uzenet::nincs_attributum, nev));
      return;
    }
    oszlopok.push_back(static_cast<std::size_t>(oszlop - t->fejlec.begin()));
    if (vesszo == std::string_view::npos) break;
    maradek.remove_prefix(vesszo + 1);
  }

  Tablaepito epito(fejlec_bontas(eredmeny, lista));
  epito.foglal(t->torzs.size(), t->sorszam());
  // Only the cells up to the last listed column need cutting.
  const int vagas = std::min(
      t->oszlopszam(), static_cast<int>(*std::max_element(oszlopok.begin(), oszlopok.end())) + 2);
  std::vector<std::string_view> cellak;
  for (std::size_t r = 1; r < t->sorszam(); ++r) {
    sor_cellai(t->sor(r), vagas, cellak);
    epito.szoveg() += cellak[oszlopok[0]];
    for (std::size_t i = 1; i < oszlopok.size(); ++i)
      (epito.szoveg() += ',') += cellak[oszlopok[i]];
    epito.sor_vege();
  }
  felvesz_eredmeny(epito, eredmeny);
}

// Gives a table a new name and new attribute names in place. The argument
// is the new name, then the attribute names between "(" and ")": each but
// the last runs to the next ",", the last to the ")".
void Tablak::Atnevez(const std::string& tabla, const std::string& uj_fejlec,
                     std::string& eredmeny) {
  const std::string_view arg = uj_fejlec;
  const std::size_t nyito = arg.find('(');
  eredmeny = arg.substr(0, nyito);
  Tabla_rek* t = operandus(tabla, eredmeny);
  if (t == nullptr) return;

  kulcs_ki(t);
  t->nev = eredmeny;
  std::string_view maradek = nyito == std::string_view::npos ? arg : arg.substr(nyito + 1);
  for (std::size_t k = 0; k + 1 < t->fejlec.size(); ++k) {
    const std::size_t vesszo = maradek.find(',');
    t->fejlec[k] = maradek.substr(0, vesszo);
    if (vesszo != std::string_view::npos) maradek.remove_prefix(vesszo + 1);
  }
  t->fejlec.back() = maradek.substr(0, maradek.find(')'));
  kulcs_be(t);
  Sikeres(eredmeny);
}

// The rows for which the condition holds. The result name carries the
// condition with "[" and "]" for its parentheses, so that the name holds no
// parenthesis of its own.
void Tablak::Kivalaszt(const std::string& tabla, const std::string& feltetel,
                       std::string& eredmeny) {
  std::string nevben = feltetel;
  for (char& c : nevben) {
    if (c == '(') c = '[';
    if (c == ')') c = ']';
  }
  const Tabla_rek* t = kezdes(osszefuz("kivalasztas", tabla, nevben), tabla, eredmeny);
  if (t == nullptr) return;
  std::optional<Feltetel> f = Feltetel::terv(feltetel_forditas(feltetel), *t);
  if (!f) {
    Hibas(eredmeny, osszefuz(uzenet::hibas_feltetel, feltetel));
    return;
  }

  Tablaepito epito(fejlec_bontas(eredmeny, t->fejlecsor()));
  epito.foglal(t->torzs.size(), t->sorszam());
  for (std::size_t r = 1; r < t->sorszam(); ++r)
    if (f->elvegez(t->sor(r))) epito.sor(t->sor(r));
  felvesz_eredmeny(epito, eredmeny);
}
