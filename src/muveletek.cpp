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
#include "osszekapcsolas.h"
#include "szoveg.h"
#include "tablak.h"
#include "uzenetek.h"

namespace {

std::string osszefuz(std::string_view a, std::string_view b, std::string_view c) {
  std::string ki;
  ki.reserve(a.size() + b.size() + c.size());
  ((ki += a) += b) += c;
  return ki;
}

// The fixed starts of result names and messages, made once and shared by
// every name that starts with them.
struct Elotagok {
  Nev unio{"unio"}, kivon{"kivon"}, szoroz{"szoroz"}, vetit{"vetit"}, kivalasztas{"kivalasztas"};
  Nev nincs_tabla{uzenet::nincs_tabla}, nincs_attributum{uzenet::nincs_attributum},
      hibas_feltetel{uzenet::hibas_feltetel};
};
const Elotagok& elotagok() {
  static const Elotagok e;
  return e;
}

// The distinct row texts of a table: an open-addressing table in which
// each slot holds a row's number beside the top bits of the row's hash, so
// that most probes need no look at the row itself. Rows are hashed and their
// first slots read a batch at a time, so that those memory reads overlap.
class Sorhalmaz {
 public:
  // With `sorhelyekkel`, it also remembers the slot of every row, which
  // talalatok() needs.
  Sorhalmaz(const Sorindex& sorok, bool sorhelyekkel)
      : sorok_(sorok),
        helyek_(std::bit_ceil(std::max<std::size_t>(16, 2 * sorok.size())), ures),
        maszk_(helyek_.size() - 1),
        sorhely_(sorhelyekkel ? sorok.size() : 0) {
    kotegenkent(sorok,
                [this](std::size_t r, std::string_view sor, std::uint64_t h, std::uint64_t elso) {
                  // A first slot that looked empty before the batch may since have taken
                  // a row of the same batch.
                  const std::size_t i = keres(sor, h, elso != ures ? elso : helyek_[h & maszk_]);
                  if (helyek_[i] == ures) helyek_[i] = (h & cimke_maszk) | (r + 1);
                  if (!sorhely_.empty()) sorhely_[r] = i;
                });
  }

  // For every row of `masik`: whether it is in the set.
  std::vector<char> tagsag(const Sorindex& masik) const {
    std::vector<char> bent(masik.size());
    kotegenkent(masik, [&](std::size_t r, std::string_view sor, std::uint64_t h,
                           std::uint64_t elso) { bent[r] = helyek_[keres(sor, h, elso)] != ures; });
    return bent;
  }

  // For every row the set was built from: whether some row of `masik`
  // equals it.
  std::vector<char> talalatok(const Sorindex& masik) const {
    std::vector<char> talalt(helyek_.size());
    kotegenkent(masik, [&](std::size_t, std::string_view sor, std::uint64_t h, std::uint64_t elso) {
      talalt[keres(sor, h, elso)] = 1;
    });
    std::vector<char> bent(sorok_.size());
    for (std::size_t r = 0; r < sorok_.size(); ++r)
      bent[r] = talalt[sorhely_[r]];
    return bent;
  }

 private:
  static constexpr std::uint64_t ures = 0;  // a slot holds a row's number plus one
  static constexpr std::uint64_t szam_maszk = (std::uint64_t{1} << 40) - 1;
  static constexpr std::uint64_t cimke_maszk = ~szam_maszk;
  static constexpr std::size_t koteg = 16;

  // Calls teendo(row number, row text, hash, value of its first slot) for
  // every row of `sorok`.
  template <class Teendo>
  void kotegenkent(const Sorindex& sorok, Teendo&& teendo) const {
    std::uint64_t h[koteg], elso[koteg];
    for (std::size_t r0 = 0; r0 < sorok.size(); r0 += koteg) {
      const std::size_t n = std::min(koteg, sorok.size() - r0);
      for (std::size_t j = 0; j < n; ++j)
        h[j] = szoveg_hash(sorok[r0 + j]);
      for (std::size_t j = 0; j < n; ++j)
        elso[j] = helyek_[h[j] & maszk_];
      for (std::size_t j = 0; j < n; ++j)
        teendo(r0 + j, sorok[r0 + j], h[j], elso[j]);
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
    return (ertek & cimke_maszk) == (h & cimke_maszk) && sorok_[(ertek & szam_maszk) - 1] == sor;
  }

  const Sorindex& sorok_;
  std::vector<std::uint64_t> helyek_;
  std::size_t maszk_;
  std::vector<std::size_t> sorhely_;  // the slot of each row's text
};

// For every row of `keresett`: whether `miben` holds an equal row. The set
// is built over the smaller table.
std::vector<char> bennevan(const Sorindex& keresett, const Sorindex& miben) {
  if (miben.size() <= keresett.size()) return Sorhalmaz(miben, false).tagsag(keresett);
  return Sorhalmaz(keresett, true).talalatok(miben);
}

}  // namespace

// An existing table of the result's name is the result. The name is then
// delivered as the table bears it: the same bytes, and a later name composed
// of it shares its parts with the table's.
bool Tablak::ujrahasznal(Nev& eredmeny) {
  const Tabla_rek* tabla = keres(eredmeny);
  if (tabla == nullptr) return false;
  eredmeny = tabla->nev;
  Sikeres(eredmeny);
  return true;
}

Tabla_rek* Tablak::operandus(const Nev& nev, const Nev& eredmeny) {
  if (const Nev* hiba = Hiba(nev)) {
    Hibas(eredmeny, *hiba);
    return nullptr;
  }
  Tabla_rek* tabla = keres(nev);
  if (tabla == nullptr) Hibas(eredmeny, Nev::osszetett({elotagok().nincs_tabla, nev}));
  return tabla;
}

// The common start of every operator that builds a table: the result name,
// reuse of an existing table of that name, the lookup of the first table
// operand. Null when there is nothing to build.
Tabla_rek* Tablak::kezdes(Nev nev, const Nev& tabla, Nev& eredmeny) {
  eredmeny = std::move(nev);
  if (ujrahasznal(eredmeny)) return nullptr;
  return operandus(tabla, eredmeny);
}

void Tablak::felvesz_eredmeny(std::unique_ptr<Tabla_rek> tabla, const Nev& eredmeny) {
  Felvesz(std::move(tabla));
  Sikeres(eredmeny);
}

// The first operand's rows, then those rows of the second that the first
// lacks, under the first operand's attributes. Rows are compared as whole
// texts, so a product or a table of combinations is stored first.
void Tablak::Unio(const Nev& a, const Nev& b, Nev& eredmeny) {
  Tabla_rek* ta = kezdes(Nev::osszetett({elotagok().unio, a, b}), a, eredmeny);
  if (ta == nullptr) return;
  Tabla_rek* tb = operandus(b, eredmeny);
  if (tb == nullptr) return;
  folytonossa(*ta);
  folytonossa(*tb);

  const Sorindex sorok_a(*ta), sorok_b(*tb);
  const std::vector<char> elsoben = bennevan(sorok_b, sorok_a);
  Listaepito epito(fejlec_bontas(eredmeny, *ta));
  epito.foglal(sorok_a.size() + sorok_b.size());
  for (std::size_t r = 0; r < sorok_a.size(); ++r)
    epito.sor(sorok_a[r], ta->oszlopszam());
  for (std::size_t r = 0; r < sorok_b.size(); ++r)
    if (!elsoben[r]) epito.sor(sorok_b[r], tb->oszlopszam());
  felvesz_eredmeny(epito.kesz(), eredmeny);
}

// The first operand's rows that the second lacks; stored first, as for the
// union.
void Tablak::Kivon(const Nev& a, const Nev& b, Nev& eredmeny) {
  Tabla_rek* ta = kezdes(Nev::osszetett({elotagok().kivon, a, b}), a, eredmeny);
  if (ta == nullptr) return;
  Tabla_rek* tb = operandus(b, eredmeny);
  if (tb == nullptr) return;
  folytonossa(*ta);
  folytonossa(*tb);

  const Sorindex sorok_a(*ta);
  const std::vector<char> masodikban = bennevan(sorok_a, Sorindex(*tb));
  Listaepito epito(fejlec_bontas(eredmeny, *ta));
  for (std::size_t r = 0; r < sorok_a.size(); ++r)
    if (!masodikban[r]) epito.sor(sorok_a[r], ta->oszlopszam());
  felvesz_eredmeny(epito.kesz(), eredmeny);
}

namespace {

// A product's operand stands as its factors: a contiguous table as itself,
// a product as its own factors. A table of combinations, and a product whose
// rows lack commas (so that they are not just their factors' rows joined),
// are stored first.
void tenyezonek(Tabla_rek& tabla) {
  if (std::holds_alternative<Kapcsolt>(tabla.sorok) ||
      (std::holds_alternative<Szorzat>(tabla.sorok) && potolni_kell(tabla)))
    folytonossa(tabla);
}

}  // namespace

// Every row of the first operand joined with every row of the second. The
// rows are not built: they are produced from the operands whenever the
// product is read.
void Tablak::Szoroz(const Nev& a, const Nev& b, Nev& eredmeny) {
  Tabla_rek* ta = kezdes(Nev::osszetett({elotagok().szoroz, a, b}), a, eredmeny);
  if (ta == nullptr) return;
  Tabla_rek* tb = operandus(b, eredmeny);
  if (tb == nullptr) return;
  tenyezonek(*ta);
  tenyezonek(*tb);

  auto tabla = uj_tabla(fejlec_bontas(eredmeny, osszefuz(ta->fejlecsor(), ",", tb->fejlecsor())));
  tabla->sorok = Szorzat{ta, tb};
  felvesz_eredmeny(std::move(tabla), eredmeny);
}

// For each name of the list, in list order, the cell of the first column
// that bears it. An empty list or name, or one that no column bears, fails.
void Tablak::Vetit(const Nev& tabla, const Nev& lista_nev, Nev& eredmeny) {
  const Tabla_rek* t =
      kezdes(Nev::osszetett({elotagok().vetit, tabla, lista_nev}), tabla, eredmeny);
  if (t == nullptr) return;

  const std::string lista = lista_nev.szoveg();
  std::vector<std::size_t> oszlopok;
  for (std::string_view maradek = lista;;) {
    const std::size_t vesszo = maradek.find(',');
    const std::string_view nev = maradek.substr(0, vesszo);
    auto oszlop = std::find(t->fejlec->begin(), t->fejlec->end(), nev);
    if (nev.empty() || oszlop == t->fejlec->end()) {
      Hibas(eredmeny, Nev::osszetett({elotagok().nincs_attributum, Nev(nev)}));
      return;
    }
    oszlopok.push_back(static_cast<std::size_t>(oszlop - t->fejlec->begin()));
    if (vesszo == std::string_view::npos) break;
    maradek.remove_prefix(vesszo + 1);
  }

  Tablaepito epito(fejlec_bontas(eredmeny, lista));
  // Only the cells up to the last listed column need cutting.
  const int vagas = std::min(
      t->oszlopszam(), static_cast<int>(*std::max_element(oszlopok.begin(), oszlopok.end())) + 2);
  std::vector<std::string_view> cellak;
  sorszovegenkent(*t, [&](std::string_view sor) {
    sor_cellai(sor, vagas, cellak);
    epito.szoveg() += cellak[oszlopok[0]];
    for (std::size_t i = 1; i < oszlopok.size(); ++i)
      (epito.szoveg() += ',') += cellak[oszlopok[i]];
    epito.sor_vege();
  });
  felvesz_eredmeny(epito.kesz(), eredmeny);
}

// Gives a table a new name and new attribute names in place. The argument
// is the new name, then the attribute names between "(" and ")": each but
// the last runs to the next ",", the last to the ")".
void Tablak::Atnevez(const Nev& tabla, const Nev& uj_fejlec, Nev& eredmeny) {
  const std::string szoveg = uj_fejlec.szoveg();
  const std::string_view arg = szoveg;
  const std::size_t nyito = arg.find('(');
  eredmeny = nyito == std::string_view::npos ? uj_fejlec : Nev(arg.substr(0, nyito));
  Tabla_rek* t = operandus(tabla, eredmeny);
  if (t == nullptr) return;

  kulcs_ki(t);
  t->nev = eredmeny;
  std::string_view maradek = nyito == std::string_view::npos ? arg : arg.substr(nyito + 1);
  auto uj = std::make_shared<std::vector<std::string>>(t->fejlec->size());
  for (std::size_t k = 0; k + 1 < uj->size(); ++k) {
    const std::size_t vesszo = maradek.find(',');
    (*uj)[k] = maradek.substr(0, vesszo);
    if (vesszo != std::string_view::npos) maradek.remove_prefix(vesszo + 1);
  }
  uj->back() = maradek.substr(0, maradek.find(')'));
  t->fejlec = kozos(std::move(uj));
  kulcs_be(t);
  Sikeres(eredmeny);
}

// The condition as the selection's name carries it: "[" and "]" for its
// parentheses.
const Nev& Tablak::szogletes(const Nev& feltetel) {
  if (feltetel == feltetel_) return szogletes_;
  std::string nevben = feltetel.szoveg();
  for (char& c : nevben) {
    if (c == '(') c = '[';
    if (c == ')') c = ']';
  }
  feltetel_ = feltetel;
  szogletes_ = feltetel.zarojeles() ? Nev(nevben) : feltetel;
  return szogletes_;
}

// The rows for which the condition holds. The result name carries the
// condition with "[" and "]" for its parentheses, so that the name holds no
// parenthesis of its own. The rows of a contiguous table are listed where
// they lie; over a product or a table of combinations the selection is a
// join, and keeps the combinations it chose.
void Tablak::Kivalaszt(const Nev& tabla, const Nev& feltetel, Nev& eredmeny) {
  Tabla_rek* t =
      kezdes(Nev::osszetett({elotagok().kivalasztas, tabla, szogletes(feltetel)}), tabla, eredmeny);
  if (t == nullptr) return;
  std::optional<Feltetel> f = Feltetel::terv(feltetel_forditas(feltetel.szoveg()), *t);
  if (!f) {
    Hibas(eredmeny, Nev::osszetett({elotagok().hibas_feltetel, feltetel}));
    return;
  }

  Fejlec fejlec = fejlec_bontas(eredmeny, *t);
  // A combination keeps the commas its table added only while the result
  // has at least as many columns; and its row numbers must fit.
  if (!t->folytonos() &&
      ((potolni_kell(*t) && fejlec.attributumok->size() < t->fejlec->size()) || !sorszamozhato(*t)))
    folytonossa(*t);
  if (!t->folytonos()) {
    auto eredmenytabla = uj_tabla(std::move(fejlec));
    eredmenytabla->sorok = Kapcsolt{tenyezoi(*t), kivalasztott_kombinaciok(*t, *f)};
    felvesz_eredmeny(std::move(eredmenytabla), eredmeny);
    return;
  }
  Listaepito epito(std::move(fejlec));
  soronkent(*t, [&](std::string_view sor) {
    if (f->elvegez(sor)) epito.sor(sor, t->oszlopszam());
  });
  felvesz_eredmeny(epito.kesz(), eredmeny);
}
