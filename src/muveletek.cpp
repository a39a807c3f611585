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
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "feltetel.h"
#include "osszekapcsolas.h"
#include "sorhalmaz.h"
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

// For every row of `keresett`: whether `miben` holds an equal row. The set
// is built over the smaller table.
std::vector<char> bennevan(const Tabla_rek& keresett, const Tabla_rek& miben) {
  if (miben.sorok_szama() <= keresett.sorok_szama())
    return Sorhalmaz(miben, false).tagsag(keresett);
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
//
// The first operand's rows are not listed again: the result begins with
// them where they lie. The set of the result's rows is kept for the next
// union, so that in a chain of unions, union(union(A,B),C) and deeper, each
// union looks only at its second operand's rows.
void Tablak::Unio(const Nev& a, const Nev& b, Nev& eredmeny) {
  Tabla_rek* ta = kezdes(Nev::osszetett({elotagok().unio, a, b}), a, eredmeny);
  if (ta == nullptr) return;
  Tabla_rek* tb = operandus(b, eredmeny);
  if (tb == nullptr) return;
  folytonossa(*ta);
  folytonossa(*tb);

  std::unique_ptr<Sorhalmaz> halmaz;
  if (unio_halmaza_.tabla == ta) {
    halmaz = std::move(unio_halmaza_.halmaz);
    halmaz->betesz(unio_halmaza_.ujak);
  } else {
    halmaz = std::make_unique<Sorhalmaz>(*ta, false);
  }
  unio_halmaza_ = {};
  const std::vector<char> elsoben = halmaz->tagsag(*tb);
  Listaepito epito(fejlec_bontas(eredmeny, *ta));
  // The first operand's rows stand as they are unless they lack commas for
  // the result's columns.
  const bool egeszek = ta->oszlopszam() >= epito.oszlopszam();
  if (egeszek) {
    epito.elotag(*ta);
  } else {
    soronkent(*ta, [&](std::string_view sor) { epito.sor(sor, ta->oszlopszam()); });
  }
  std::vector<std::string_view> ujak;
  std::size_t r = 0;
  soronkent(*tb, [&](std::string_view sor) {
    if (elsoben[r++]) return;
    epito.sor(sor, tb->oszlopszam());
    ujak.push_back(sor);
  });
  std::unique_ptr<Tabla_rek> tabla = epito.kesz();
  // The set holds the result's rows, once the new ones are in, only when
  // none had to be completed. They go in when a union extends the result.
  if (egeszek && tb->oszlopszam() >= tabla->oszlopszam())
    unio_halmaza_ = {tabla.get(), std::move(halmaz), std::move(ujak)};
  felvesz_eredmeny(std::move(tabla), eredmeny);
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

  const std::vector<char> masodikban = bennevan(*ta, *tb);
  Listaepito epito(fejlec_bontas(eredmeny, *ta));
  std::size_t r = 0;
  soronkent(*ta, [&](std::string_view sor) {
    if (!masodikban[r++]) epito.sor(sor, ta->oszlopszam());
  });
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
  // Room for as much text as a stored source holds, so that the text is not
  // moved as it grows; only what is written is ever touched.
  if (const Tarolt* forras = std::get_if<Tarolt>(&t->sorok)) epito.foglal(forras->szoveg.size());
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
  std::optional<Feltetel> f = Feltetel::fordit(feltetel_forditas(feltetel.szoveg()), *t);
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
