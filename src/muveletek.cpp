// muveletek.cpp — the relational operators.
//
// A result is built under a header text composed as "name(attributes)" and
// appended to the catalogue. An operator whose table operand names no table
// (or names a result that failed in the same line) fails: it still delivers
// its result name, marked with the reason in the line's context, and builds
// nothing.
#include "muveletek.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bejaras.h"
#include "diagnozis.h"
#include "epito.h"
#include "feltetel.h"
#include "kifejezesfa.h"
#include "kivalogatas.h"
#include "osszekapcsolas.h"
#include "sorhalmaz.h"
#include "sorkornyezet.h"
#include "sorolvaso.h"
#include "szorzattagsag.h"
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

// The fixed starts of messages, made once and shared by every message that
// starts with them.
struct Uzenetek {
  Nev nincs_tabla{uzenet::nincs_tabla}, nincs_attributum{uzenet::nincs_attributum},
      hibas_feltetel{uzenet::hibas_feltetel};
};
const Uzenetek& uzenetek() {
  static const Uzenetek u;
  return u;
}

// For every row of `keresett`: whether `miben` holds an equal row. The set
// is built over the smaller table.
std::vector<char> bennevan(const Tabla_rek& keresett, const Tabla_rek& miben) {
  if (miben.sorok_szama() <= keresett.sorok_szama())
    return Sorhalmaz(miben, false).tagsag(keresett);
  return Sorhalmaz(keresett, true).talalatok(miben);
}

// An existing table of the result's name is the result. The name is then
// delivered as the table bears it: the same bytes, and a later name composed
// of it shares its parts with the table's.
bool ujrahasznal(Muveleti_kornyezet& k, Nev& eredmeny) {
  const Tabla_rek* tabla = k.tablak.Tabla_mut(eredmeny);
  if (tabla == nullptr) return false;
  if (Diagnozisok* d = k.sor.diagnozisok; d != nullptr && d->szkript_tablai_mut.contains(tabla))
    d->itt(Diagnozis_fajta::foglalt_eredmenynev, d->alkalmazott_muvelet(), {eredmeny.szoveg()});
  eredmeny = tabla->nev;
  k.sor.Sikeres(eredmeny);
  return true;
}

// The table a table operand names; null, with the result marked failed,
// when it names none or names a result that failed in this line.
Tabla_rek* operandus(Muveleti_kornyezet& k, const Nev& nev, const Nev& eredmeny) {
  if (const Nev* hiba = k.sor.Hiba(nev)) {
    k.sor.Hibas(eredmeny, *hiba);
    return nullptr;
  }
  Tabla_rek* tabla = k.tablak.Tabla_mut(nev);
  if (tabla == nullptr) {
    k.sor.Hibas(eredmeny, Nev::osszetett({uzenetek().nincs_tabla, nev}));
    if (Diagnozisok* d = k.sor.diagnozisok) {
      const std::string szoveg = nev.szoveg();
      nincs_tabla_diagnozisa(*d, k.tablak, szoveg, d->operandus_helye(szoveg));
    }
  }
  return tabla;
}

// Operands of a union or a difference with different numbers of
// attributes: the result takes the first one's.
void oszlopszamok(Muveleti_kornyezet& k, const Tabla_rek& a, const Tabla_rek& b) {
  Diagnozisok* d = k.sor.diagnozisok;
  if (d == nullptr || a.fejlec->size() == b.fejlec->size()) return;
  d->itt(Diagnozis_fajta::oszlopszam, d->alkalmazott_muvelet(),
         {std::to_string(a.fejlec->size()), std::to_string(b.fejlec->size())});
}

// The common start of every operator that builds a table: the result name
// (the operator's prefix, then `a` and `b`), reuse of an existing table of
// that name, the lookup of the first table operand. Null when there is
// nothing to build.
Tabla_rek* kezdes(Muveleti_kornyezet& k, const Muvelet& m, const Nev& a, const Nev& b,
                  Nev& eredmeny) {
  eredmeny = Nev::osszetett({m.nev_elotag, a, b});
  if (ujrahasznal(k, eredmeny)) return nullptr;
  return operandus(k, a, eredmeny);
}

void felvesz_eredmeny(Muveleti_kornyezet& k, std::unique_ptr<Tabla_rek> tabla,
                      const Nev& eredmeny) {
  k.tablak.Felvesz(std::move(tabla));
  k.sor.Sikeres(eredmeny);
}

// A product whose rows union and difference read from its factors: its row
// texts are its factors' rows joined, none completed, and its positions fit
// in 64 bits. `oszlopok`: the columns its rows must serve without commas
// added.
bool tenyezoibol(const Tabla_rek& tabla, std::size_t oszlopok) {
  return tenyezokent_olvashato(tabla) && oszlopok <= static_cast<std::size_t>(tabla.oszlopszam()) &&
         tabla.sorok_szama() != std::numeric_limits<std::size_t>::max();
}

// A result over a product with some of its rows left out, after `elotte`'s
// rows and before `utana`'s.
std::unique_ptr<Tabla_rek> szurt_szorzat(Fejlec fejlec, const Tabla_rek* elotte,
                                         const Tabla_rek& szorzat,
                                         std::vector<std::uint64_t> kihagyott,
                                         std::shared_ptr<const Tabla_rek> utana) {
  const std::size_t osszes = (elotte != nullptr ? elotte->sorok_szama() : 0) +
                             szorzat.sorok_szama() - kihagyott.size() +
                             (utana != nullptr ? utana->sorok_szama() : 0);
  auto tabla = uj_tabla(std::move(fejlec));
  tabla->sorok =
      Szurt_szorzat{elotte, tenyezoi(szorzat), std::move(kihagyott), std::move(utana), osszes};
  return tabla;
}

// The positions of the product's rows that the contiguous table holds too.
std::vector<std::uint64_t> kozos_sorok(const Tabla_rek& szorzat, const Tabla_rek& tabla) {
  return Szorzattagsag(tenyezoi(szorzat)).helyek([&](auto&& teendo) { soronkent(tabla, teendo); });
}

// union(P,B) over a product P: P's rows, then B's rows that P lacks.
void unio_szorzattal_elol(Muveleti_kornyezet& k, Fejlec fejlec, const Tabla_rek& ta, Tabla_rek& tb,
                          const Nev& eredmeny) {
  folytonossa(tb);
  Szorzattagsag szorzatban(tenyezoi(ta));
  Listaepito utana(fejlec);
  soronkent(tb, [&](std::string_view sor) {
    if (!szorzatban.tartalmaz(sor)) utana.sor(sor, tb.oszlopszam());
  });
  felvesz_eredmeny(k, szurt_szorzat(std::move(fejlec), nullptr, ta, {}, utana.kesz()), eredmeny);
}

// union(A,P) over a product P: A's rows where they lie, then P's rows that
// A lacks.
void unio_szorzattal_hatul(Muveleti_kornyezet& k, Fejlec fejlec, Tabla_rek& ta, const Tabla_rek& tb,
                           const Nev& eredmeny) {
  folytonossa(ta);
  felvesz_eredmeny(k, szurt_szorzat(std::move(fejlec), &ta, tb, kozos_sorok(tb, ta), nullptr),
                   eredmeny);
}

// The first operand's rows, then those rows of the second that the first
// lacks, under the first operand's attributes. Rows are compared as whole
// texts. A product (other than the other operand itself) is read from its
// factors; any other table that is not contiguous is stored first.
//
// The first operand's rows are not listed again: the result begins with
// them where they lie. The set of the result's rows is kept for the next
// union, so that in a chain of unions, union(union(A,B),C) and deeper, each
// union looks only at its second operand's rows.
void unio(const Muvelet& m, Muveleti_kornyezet& k, const Nev& a, const Nev& b, Nev& eredmeny) {
  Tabla_rek* ta = kezdes(k, m, a, b, eredmeny);
  if (ta == nullptr) return;
  Tabla_rek* tb = operandus(k, b, eredmeny);
  if (tb == nullptr) return;
  oszlopszamok(k, *ta, *tb);
  Sorkornyezet::Unio_halmaza& elozo = k.sor.unio_halmaza;
  Fejlec fejlec = fejlec_bontas(eredmeny, *ta);
  const std::size_t oszlopok = fejlec.attributumok->size();
  if (ta != tb && tenyezoibol(*ta, oszlopok)) {
    elozo = {};
    unio_szorzattal_elol(k, std::move(fejlec), *ta, *tb, eredmeny);
    return;
  }
  if (ta != tb && tenyezoibol(*tb, oszlopok) &&
      static_cast<std::size_t>(ta->oszlopszam()) >= oszlopok) {
    elozo = {};
    unio_szorzattal_hatul(k, std::move(fejlec), *ta, *tb, eredmeny);
    return;
  }
  folytonossa(*ta);
  folytonossa(*tb);

  std::unique_ptr<Sorhalmaz> halmaz;
  if (elozo.tabla == ta) {
    halmaz = std::move(elozo.halmaz);
    halmaz->betesz(std::get<Lista>(ta->sorok).sorok);
  } else {
    halmaz = std::make_unique<Sorhalmaz>(*ta, false);
  }
  elozo = {};
  const std::vector<char> elsoben = halmaz->tagsag(*tb);
  Listaepito epito(std::move(fejlec));
  // The first operand's rows stand as they are unless they lack commas for
  // the result's columns.
  const bool egeszek = ta->oszlopszam() >= epito.oszlopszam();
  if (egeszek) {
    epito.elotag(*ta);
  } else {
    soronkent(*ta, [&](std::string_view sor) { epito.sor(sor, ta->oszlopszam()); });
  }
  std::size_t r = 0;
  soronkent(*tb, [&](std::string_view sor) {
    if (!elsoben[r++]) epito.sor(sor, tb->oszlopszam());
  });
  std::unique_ptr<Tabla_rek> tabla = epito.kesz();
  // The set holds the result's rows, once the new ones are in, only when
  // none had to be completed. Then the result lists its first operand's
  // rows and, after them, the new ones as they lie, which go in when a
  // union extends the result.
  if (egeszek && tb->oszlopszam() >= tabla->oszlopszam()) elozo = {tabla.get(), std::move(halmaz)};
  felvesz_eredmeny(k, std::move(tabla), eredmeny);
}

// The first operand's rows that the second lacks; a product is read from
// its factors, as for the union.
void kivon(const Muvelet& m, Muveleti_kornyezet& k, const Nev& a, const Nev& b, Nev& eredmeny) {
  Tabla_rek* ta = kezdes(k, m, a, b, eredmeny);
  if (ta == nullptr) return;
  Tabla_rek* tb = operandus(k, b, eredmeny);
  if (tb == nullptr) return;
  oszlopszamok(k, *ta, *tb);
  Fejlec fejlec = fejlec_bontas(eredmeny, *ta);
  if (ta != tb && tenyezoibol(*ta, fejlec.attributumok->size())) {
    folytonossa(*tb);
    felvesz_eredmeny(k,
                     szurt_szorzat(std::move(fejlec), nullptr, *ta, kozos_sorok(*ta, *tb), nullptr),
                     eredmeny);
    return;
  }
  folytonossa(*ta);
  if (ta != tb && tenyezoibol(*tb, 0)) {
    Szorzattagsag szorzatban(tenyezoi(*tb));
    Listaepito epito(std::move(fejlec));
    soronkent(*ta, [&](std::string_view sor) {
      if (!szorzatban.tartalmaz(sor)) epito.sor(sor, ta->oszlopszam());
    });
    felvesz_eredmeny(k, epito.kesz(), eredmeny);
    return;
  }
  folytonossa(*tb);

  const std::vector<char> masodikban = bennevan(*ta, *tb);
  Listaepito epito(std::move(fejlec));
  std::size_t r = 0;
  soronkent(*ta, [&](std::string_view sor) {
    if (!masodikban[r++]) epito.sor(sor, ta->oszlopszam());
  });
  felvesz_eredmeny(k, epito.kesz(), eredmeny);
}

// A product's operand stands as its factors: a contiguous table as itself,
// a product as its own factors. Any other table, and a product whose rows
// lack commas (so that they are not just their factors' rows joined), is
// stored first.
void tenyezonek(Tabla_rek& tabla) {
  if (!tenyezokent_olvashato(tabla)) folytonossa(tabla);
}

// Every row of the first operand joined with every row of the second. The
// rows are not built: they are produced from the operands whenever the
// product is read.
void szoroz(const Muvelet& m, Muveleti_kornyezet& k, const Nev& a, const Nev& b, Nev& eredmeny) {
  Tabla_rek* ta = kezdes(k, m, a, b, eredmeny);
  if (ta == nullptr) return;
  Tabla_rek* tb = operandus(k, b, eredmeny);
  if (tb == nullptr) return;
  tenyezonek(*ta);
  tenyezonek(*tb);

  auto tabla = uj_tabla(fejlec_bontas(eredmeny, osszefuz(ta->fejlecsor(), ",", tb->fejlecsor())));
  tabla->sorok = Szorzat{ta, tb, sorok_szorzata(ta->sorok_szama(), tb->sorok_szama())};
  felvesz_eredmeny(k, std::move(tabla), eredmeny);
}

// A listed name that several columns bear: it stands for the first.
void tobb_oszlop(Diagnozisok& d, const Tabla_rek& t, std::string_view nev, std::string_view lista) {
  const auto db = std::count(t.fejlec->begin(), t.fejlec->end(), nev);
  if (db > 1)
    d.itt(Diagnozis_fajta::tobbertelmu_attributum,
          d.operandus_helye(lista) + static_cast<std::size_t>(nev.data() - lista.data()),
          {std::string(nev), std::to_string(db)});
}

// For each name of the list, in list order, the cell of the first column
// that bears it. An empty list or name, or one that no column bears, fails.
void vetit(const Muvelet& m, Muveleti_kornyezet& k, const Nev& tabla, const Nev& lista_nev,
           Nev& eredmeny) {
  Tabla_rek* t = kezdes(k, m, tabla, lista_nev, eredmeny);
  if (t == nullptr) return;

  const std::string lista = lista_nev.szoveg();
  std::vector<std::size_t> oszlopok;
  const bool mind_megvan = vesszonkent(lista, [&](std::string_view nev) {
    auto oszlop = std::find(t->fejlec->begin(), t->fejlec->end(), nev);
    if (nev.empty() || oszlop == t->fejlec->end()) {
      k.sor.Hibas(eredmeny, Nev::osszetett({uzenetek().nincs_attributum, Nev(nev)}));
      return false;
    }
    oszlopok.push_back(static_cast<std::size_t>(oszlop - t->fejlec->begin()));
    if (k.sor.diagnozisok != nullptr) tobb_oszlop(*k.sor.diagnozisok, *t, nev, lista);
    return true;
  });
  if (!mind_megvan) return;

  Fejlec fejlec = fejlec_bontas(eredmeny, lista);
  // Only the cells up to the last listed column need cutting.
  const int vagas = std::min(
      t->oszlopszam(), static_cast<int>(*std::max_element(oszlopok.begin(), oszlopok.end())) + 2);
  // A row of one cell per listed name holds the commas of as many columns:
  // then the result reads its rows from its source and stores none. A
  // projection read from a projection would read its source's source, so
  // the source is stored first.
  if (fejlec.attributumok->size() <= oszlopok.size()) {
    if (!cellankent_olvashato(*t)) folytonossa(*t);
    auto eredmenytabla = uj_tabla(std::move(fejlec));
    eredmenytabla->sorok = Vetitett{t, std::move(oszlopok), vagas};
    felvesz_eredmeny(k, std::move(eredmenytabla), eredmeny);
    return;
  }
  Tablaepito epito(std::move(fejlec));
  std::vector<std::string_view> cellak;
  sorszovegenkent(*t, [&](std::string_view sor) {
    sor_cellai(sor, vagas, cellak);
    epito.szoveg() += cellak[oszlopok[0]];
    for (std::size_t i = 1; i < oszlopok.size(); ++i)
      (epito.szoveg() += ',') += cellak[oszlopok[i]];
    epito.sor_vege();
  });
  felvesz_eredmeny(k, epito.kesz(), eredmeny);
}

// A rename onto a name that another table bears, or with a list of more or
// fewer names than the table has columns; the old name is remembered for
// the lines that still write it.
void atnevezes_diagnozisa(Muveleti_kornyezet& k, const Tabla_rek& t, const Nev& uj_nev,
                          std::string_view arg, std::size_t nyito) {
  using F = Diagnozis_fajta;
  Diagnozisok& d = *k.sor.diagnozisok;
  const std::size_t hely = d.alkalmazott_muvelet();
  const std::string nev = uj_nev.szoveg();
  const Tabla_rek* masik = k.tablak.Tabla_mut(uj_nev);
  if (masik != nullptr && masik != &t) d.itt(F::foglalt_nevre_atnevezes, hely, {nev});
  if (nyito != std::string_view::npos) {
    const std::string_view lista = arg.substr(nyito + 1, arg.find(')', nyito) - nyito - 1);
    const auto nevek = static_cast<std::size_t>(std::count(lista.begin(), lista.end(), ',')) + 1;
    if (nevek != t.fejlec->size())
      d.itt(F::atnevezes_oszlopszam, hely,
            {std::to_string(nevek), std::to_string(t.fejlec->size())});
  }
  std::string regi = t.nev.szoveg();
  if (regi != nev) d.atnevezesek[std::move(regi)] = {nev, d.sorszam()};
  d.atnevezesek.erase(nev);
}

// Gives a table a new name and new attribute names in place. The argument
// is the new name, then the attribute names between "(" and ")": each but
// the last runs to the next ",", the last to the ")". Unlike other lists,
// it is cut into exactly as many names as the table has columns: once the
// commas run out, each further name is the whole rest of the text, and
// surplus commas stay in the last name.
void atnevez(const Muvelet&, Muveleti_kornyezet& k, const Nev& tabla, const Nev& uj_fejlec,
             Nev& eredmeny) {
  const std::string szoveg = uj_fejlec.szoveg();
  const std::string_view arg = szoveg;
  const std::size_t nyito = arg.find('(');
  eredmeny = nyito == std::string_view::npos ? uj_fejlec : Nev(arg.substr(0, nyito));
  Tabla_rek* t = operandus(k, tabla, eredmeny);
  if (t == nullptr) return;

  std::string_view maradek = nyito == std::string_view::npos ? arg : arg.substr(nyito + 1);
  auto uj = std::make_shared<std::vector<std::string>>(t->fejlec->size());
  for (std::size_t i = 0; i + 1 < uj->size(); ++i) {
    const std::size_t vesszo = maradek.find(',');
    (*uj)[i] = maradek.substr(0, vesszo);
    if (vesszo != std::string_view::npos) maradek.remove_prefix(vesszo + 1);
  }
  uj->back() = maradek.substr(0, maradek.find(')'));
  if (k.sor.diagnozisok != nullptr) atnevezes_diagnozisa(k, *t, eredmeny, arg, nyito);
  k.tablak.Atnevez(*t, eredmeny, std::move(uj));
  k.sor.Sikeres(eredmeny);
}

// Tells the line's tree, when it is recorded, how the selection ran.
void lefutott(Muveleti_kornyezet& k, std::string leiras) {
  if (k.sor.fa != nullptr) k.sor.fa->terv(std::move(leiras));
}

// The condition as the selection's name carries it: "[" and "]" for its
// parentheses.
const Nev& szogletes(Sorkornyezet::Feltetel_nevben& elozo, const Nev& feltetel) {
  if (feltetel == elozo.feltetel) return elozo.szogletes;
  std::string nevben = feltetel.szoveg();
  for (char& c : nevben) {
    if (c == '(') c = '[';
    if (c == ')') c = ']';
  }
  elozo.feltetel = feltetel;
  elozo.szogletes = feltetel.zarojeles() ? Nev(nevben) : feltetel;
  return elozo.szogletes;
}

// The rows for which the condition holds. The result name carries the
// condition with "[" and "]" for its parentheses, so that the name holds no
// parenthesis of its own. The rows of a contiguous table are listed where
// they lie; over a product or a table of combinations the selection is a
// join, and keeps the combinations it chose.
void kivalaszt(const Muvelet& m, Muveleti_kornyezet& k, const Nev& tabla, const Nev& feltetel,
               Nev& eredmeny) {
  Tabla_rek* t = kezdes(k, m, tabla, szogletes(k.sor.feltetel_nevben, feltetel), eredmeny);
  if (t == nullptr) {
    if (k.sor.Hiba(eredmeny) == nullptr) lefutott(k, kivalasztas_leirasa(true, Tervnyelv::kulcsos));
    return;
  }
  std::optional<Feltetel> f = Feltetel::fordit(feltetel.szoveg(), *t);
  if (Diagnozisok* d = k.sor.diagnozisok) {
    const std::string szoveg = feltetel.szoveg();
    feltetel_diagnozisa(*d, szoveg, *t, d->operandus_helye(szoveg));
  }
  if (!f) {
    k.sor.Hibas(eredmeny, Nev::osszetett({uzenetek().hibas_feltetel, feltetel}));
    return;
  }

  Fejlec fejlec = fejlec_bontas(eredmeny, *t);
  // Rows left out of a product, or read through a projection, are not
  // combinations the join can walk.
  if (!kombinaciokent_olvashato(*t)) folytonossa(*t);
  // A combination keeps the commas its table added only while the result
  // has at least as many columns; and its row numbers must fit.
  if (!folytonos(*t) &&
      ((potolni_kell(*t) && fejlec.attributumok->size() < t->fejlec->size()) || !sorszamozhato(*t)))
    folytonossa(*t);
  if (!folytonos(*t)) {
    const Osszekapcsolasi_terv terv = osszekapcsolas_terve(*t, *f);
    if (k.sor.fa != nullptr) lefutott(k, terv_leirasa(terv, *t, *f, Tervnyelv::kulcsos));
    auto eredmenytabla = uj_tabla(std::move(fejlec));
    eredmenytabla->sorok = Kapcsolt{tenyezoi(*t), terv_vegrehajtasa(terv, *t, *f)};
    felvesz_eredmeny(k, std::move(eredmenytabla), eredmeny);
    return;
  }
  lefutott(k, kivalasztas_leirasa(false, Tervnyelv::kulcsos));
  Listaepito epito(std::move(fejlec));
  kivalogat(*t, *f, epito);
  felvesz_eredmeny(k, epito.kesz(), eredmeny);
}

using A = Muvelet::Argumentum;

}  // namespace

std::span<const Muvelet> muveletek() {
  static const Muvelet tabla[] = {
      {"union", Nev("unio"), A::tabla, {"\\cup", 1}, unio},
      {"minus", Nev("kivon"), A::tabla, {"-", 1}, kivon},
      {"product", Nev("szoroz"), A::tabla, {"\\times", 2, true}, szoroz},
      {"project", Nev("vetit"), A::attributumok, {"\\pi"}, vetit},
      {"select", Nev("kivalasztas"), A::feltetel, {"\\sigma"}, kivalaszt},
      {"rename", Nev(""), A::fejlec, {"\\rho"}, atnevez},
  };
  return tabla;
}

const Muvelet* kulcsszava(std::string_view szoveg) {
  if (szoveg.size() < 4) return nullptr;
  for (const Muvelet& m : muveletek())
    if (m.felismert() == szoveg.substr(0, 4)) return &m;
  return nullptr;
}

void nincs_tabla_diagnozisa(Diagnozisok& d, const Tablak& tablak, std::string_view nev,
                            std::size_t hely) {
  using F = Diagnozis_fajta;
  if (auto it = d.atnevezesek.find(nev); it != d.atnevezesek.end()) {
    d.itt(F::atnevezett_tabla, hely,
          {std::string(nev), it->second.uj_nev, std::to_string(it->second.sor)});
    return;
  }
  for (const std::unique_ptr<Tabla_rek>& tabla : tablak.Tablai()) {
    const std::string masik = tabla->nev.szoveg();
    if (betukre_egyenlo(masik, nev)) {
      d.itt(F::kisbetus_tabla, hely, {std::string(nev), masik});
      return;
    }
    if (masik.size() > nev.size() && masik.starts_with(nev) && masik[nev.size()] == ',') {
      d.itt(F::vesszo_a_nevben, hely, {std::string(nev), masik});
      return;
    }
  }
}
