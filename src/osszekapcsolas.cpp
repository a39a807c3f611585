// osszekapcsolas.cpp — selection over a product: the join planner and the
// plan in words.
//
// The rows of a product are the combinations of its factors' rows: the
// first factor's rows in order, each with every combination of the factors
// after it. A combination's row text is its factors' row texts joined by
// ",", cut again into the table's columns. While every factor row but the
// last holds exactly as many commas as its factor has columns less one, and
// the table has as many columns as its factors together, column c of the
// table is simply a column of one factor: the table's plan rests on that. A
// row with surplus commas in any factor but the last keeps its own columns
// (each of them ends at a comma) but moves every later factor's cells
// further on; the combinations made with it run the plan of a group made for
// that shift. Every combination of a table whose columns do not add up is
// checked on its composed text.
//
// A plan, for the comparisons that every accepting combination passes the
// same way (Feltetel::kotelezok):
//   - one that reads a single factor (or only literals) filters that
//     factor's rows before any combination is made;
//   - one that requires a cell of one factor to equal a cell of an earlier
//     one (EQ holding, NEQ failing) is a hash key: the later factor's rows
//     are found by the earlier factors' cells.
// In a group's plan the rows up to the one with surplus commas act as one
// factor, cut at every comma: a comparison that reads them alone is decided
// once for them, and one between them and a later factor is a key.
#include "osszekapcsolas.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "feltetel.h"
#include "sorolvaso.h"
#include "szoveg.h"
#include "tabla.h"

namespace {

using Terv = Osszekapcsolasi_terv;

// The factors' columns side by side, or nothing when the table's columns
// are not its factors' columns together.
std::optional<std::vector<Terv::Hely>> oszlopok_helye(const std::vector<const Tabla_rek*>& tenyezok,
                                                      int oszlopszam) {
  std::vector<Terv::Hely> helyek;
  for (std::size_t i = 0; i < tenyezok.size(); ++i)
    for (int j = 0; j < tenyezok[i]->oszlopszam(); ++j)
      helyek.push_back({i, j});
  if (helyek.size() != static_cast<std::size_t>(oszlopszam)) return std::nullopt;
  return helyek;
}

// The factors a comparison reads, without repeats, in order: a column at no
// factor (Terv::osszetett) comes last.
std::vector<std::size_t> olvasott_tenyezok(const Terv& terv, const Feltetel::Osszehasonlitas& o) {
  std::vector<std::size_t> ki;
  for (const Feltetel::Operandus* op : {&o.bal, &o.jobb})
    if (op->oszlop >= 0) ki.push_back(terv.helyek[static_cast<std::size_t>(op->oszlop)].tenyezo);
  std::sort(ki.begin(), ki.end());
  ki.erase(std::unique(ki.begin(), ki.end()), ki.end());
  return ki;
}

void olvasott_oszlopok(Terv& terv, const Feltetel& feltetel) {
  for (std::size_t n = 0; n < feltetel.osszehasonlitasok_szama(); ++n) {
    const Feltetel::Osszehasonlitas& o = feltetel.osszehasonlitas(n);
    for (const Feltetel::Operandus* op : {&o.bal, &o.jobb}) {
      if (op->oszlop < 0) continue;
      const Terv::Hely h = terv.helyek[static_cast<std::size_t>(op->oszlop)];
      if (h.tenyezo != Terv::osszetett)
        terv.tenyezok[h.tenyezo].helye[static_cast<std::size_t>(h.oszlop)] = 0;
    }
  }
  for (Terv::Tenyezo& t : terv.tenyezok) {
    for (int j = 0; j < t.oszlopszam; ++j)
      if (t.helye[static_cast<std::size_t>(j)] == 0) {
        t.helye[static_cast<std::size_t>(j)] = static_cast<int>(t.olvasott.size());
        t.olvasott.push_back(j);
      }
    if (!t.olvasott.empty())
      t.vagas = std::min(t.oszlopszam + (t.darabokra ? 1 : 0), t.olvasott.back() + 2);
  }
}

// Each required comparison becomes a filter, a key, or is left to the whole
// condition. Those of literals only filter the plan's first factor, `elso`.
void kotelezok_beosztasa(Terv& terv, const Feltetel& feltetel, std::size_t elso) {
  for (const Feltetel::Kotelezo& k : feltetel.kotelezok()) {
    const Feltetel::Osszehasonlitas& o = feltetel.osszehasonlitas(k.osszehasonlitas);
    const std::vector<std::size_t> olvasott = olvasott_tenyezok(terv, o);
    if (!olvasott.empty() && olvasott.back() == Terv::osszetett) {
      terv.csak_egeszben.push_back(k);
      continue;
    }
    if (olvasott.size() < 2) {
      terv.tenyezok[olvasott.empty() ? elso : olvasott[0]].szurok.push_back(k);
      continue;
    }
    const bool egyenloseg = Feltetel::egyenloseg(o.muvelet, k.teljesul);
    if (!egyenloseg) {
      terv.csak_egeszben.push_back(k);
      continue;
    }
    Terv::Hely bal = terv.helyek[static_cast<std::size_t>(o.bal.oszlop)];
    Terv::Hely jobb = terv.helyek[static_cast<std::size_t>(o.jobb.oszlop)];
    if (bal.tenyezo > jobb.tenyezo) std::swap(bal, jobb);
    terv.tenyezok[jobb.tenyezo].kulcsok.push_back({jobb.oszlop, bal.tenyezo, bal.oszlop});
  }
}

void tenyezo_alapja(Terv::Tenyezo& t, int oszlopszam, std::size_t elso_oszlop, bool darabokra) {
  t.oszlopszam = oszlopszam;
  t.elso_oszlop = elso_oszlop;
  t.helye.assign(static_cast<std::size_t>(oszlopszam), -1);
  t.darabokra = darabokra;
}

// What a plan whose columns are placed takes from the condition: the
// columns read, the filters and keys, and which factors are walked whole.
// It walks the factors from `elso` on.
void feltetelbol(Terv& terv, const Feltetel& feltetel, std::size_t elso) {
  olvasott_oszlopok(terv, feltetel);
  kotelezok_beosztasa(terv, feltetel, elso);
  for (std::size_t i = elso + 1; i < terv.tenyezok.size(); ++i)
    terv.tenyezok[i].ismetelt = terv.tenyezok[i].kulcsok.empty();
}

// The plan of the combinations whose rows up to factor f hold surplus
// commas that shift the later factors' cells by `eltolas`.
Terv csoport_terve(const Terv& terv, std::size_t f, std::size_t eltolas, const Feltetel& feltetel) {
  Terv cs;
  const std::size_t oszlopok = terv.helyek.size();
  const std::size_t darabok = std::min(terv.tenyezok[f + 1].elso_oszlop + eltolas, oszlopok - 1);
  for (std::size_t c = 0; c + 1 < oszlopok; ++c)
    cs.helyek.push_back(c < darabok ? Terv::Hely{f, static_cast<int>(c)}
                                    : terv.helyek[c - eltolas]);
  cs.helyek.push_back({Terv::osszetett, 0});
  cs.tenyezok.resize(terv.tenyezok.size());
  tenyezo_alapja(cs.tenyezok[f], static_cast<int>(darabok), 0, true);
  for (std::size_t j = f + 1; j < terv.tenyezok.size(); ++j) {
    const Terv::Tenyezo& t = terv.tenyezok[j];
    tenyezo_alapja(cs.tenyezok[j], t.oszlopszam, t.elso_oszlop, t.darabokra);
  }
  feltetelbol(cs, feltetel, f);
  return cs;
}

// Whether no row of the factor holds more than `kell` commas. Every row
// holds that many at least, so it is known when none holds more, as the
// reading of a table of the script finds, or when all of them hold no more
// than that together: most other tables are counted so, at a stretch,
// without finding where each row ends.
bool tobblet_nelkul(const Tabla_rek& tenyezo, std::size_t kell) {
  if (const Tarolt* t = std::get_if<Tarolt>(&tenyezo.sorok); t && t->legtobb_vesszo <= kell)
    return true;
  std::size_t osszes = 0;
  auto szamol = [&](std::string_view szoveg) {
    osszes += static_cast<std::size_t>(std::count(szoveg.begin(), szoveg.end(), ','));
  };
  folytonos_reszei(tenyezo, szamol, szamol);
  return osszes == kell * tenyezo.sorok_szama();
}

// Which surplus counts the factor's rows hold, by count; a count above
// `legfeljebb` counts as that many.
std::vector<char> tobbletek(const Tabla_rek& tenyezo, std::size_t legfeljebb) {
  std::vector<char> van(legfeljebb + 1, 0);
  const auto kell = static_cast<std::size_t>(tenyezo.oszlopszam() - 1);
  if (tobblet_nelkul(tenyezo, kell)) {
    van[0] = tenyezo.sorok_szama() > 0;
    return van;
  }
  soronkent(tenyezo, [&](std::string_view sor) {
    const auto vesszok = static_cast<std::size_t>(std::count(sor.begin(), sor.end(), ','));
    van[std::min(vesszok - kell, legfeljebb)] = 1;
  });
  return van;
}

// A group for every shift that a factor's rows with surplus commas give,
// with or without the surplus of rows before them.
void csoportok_terve(Terv& terv, const std::vector<const Tabla_rek*>& tenyezok,
                     const Feltetel& feltetel) {
  std::vector<std::size_t> elozo_eltolasok = {0};  // the shifts that the rows before f can give
  for (std::size_t f = 0; f + 1 < tenyezok.size(); ++f) {
    const std::size_t legfeljebb =
        csoport_eltolasa(terv, f, std::numeric_limits<std::size_t>::max());
    const std::vector<char> van = tobbletek(*tenyezok[f], legfeljebb);
    std::vector<char> eltolasok(legfeljebb + 1, 0);
    for (const std::size_t elozo : elozo_eltolasok)
      for (std::size_t e = 1; e <= legfeljebb; ++e)
        if (van[e]) eltolasok[csoport_eltolasa(terv, f, elozo + e)] = 1;
    for (std::size_t e = 1; e <= legfeljebb; ++e) {
      if (!eltolasok[e]) continue;
      terv.csoportok.push_back({f, e, csoport_terve(terv, f, e, feltetel)});
      elozo_eltolasok.push_back(e);
    }
    std::sort(elozo_eltolasok.begin(), elozo_eltolasok.end());
    elozo_eltolasok.erase(std::unique(elozo_eltolasok.begin(), elozo_eltolasok.end()),
                          elozo_eltolasok.end());
  }
}

}  // namespace

std::size_t csoport_eltolasa(const Osszekapcsolasi_terv& terv, std::size_t f, std::size_t tobblet) {
  const std::size_t kesobbi_oszlopok = terv.helyek.size() - terv.tenyezok[f + 1].elso_oszlop;
  return std::min(tobblet, std::max<std::size_t>(kesobbi_oszlopok - 1, 1));
}

Osszekapcsolasi_terv osszekapcsolas_terve(const Tabla_rek& tabla, const Feltetel& feltetel) {
  Terv terv;
  if (!teljes_szorzat(tabla)) {
    terv.tartalek = Terv::Tartalek::kivalasztott_kombinaciok;
    return terv;
  }
  const std::vector<const Tabla_rek*> tenyezok = tenyezoi(tabla);
  std::optional<std::vector<Terv::Hely>> helyek = oszlopok_helye(tenyezok, tabla.oszlopszam());
  if (!helyek) {
    terv.tartalek = Terv::Tartalek::eltero_oszlopok;
    return terv;
  }
  terv.helyek = std::move(*helyek);
  terv.tenyezok.resize(tenyezok.size());
  std::size_t elso_oszlop = 0;
  for (std::size_t i = 0; i < tenyezok.size(); ++i) {
    tenyezo_alapja(terv.tenyezok[i], tenyezok[i]->oszlopszam(), elso_oszlop,
                   i + 1 < tenyezok.size());
    elso_oszlop += static_cast<std::size_t>(tenyezok[i]->oszlopszam());
  }
  feltetelbol(terv, feltetel, 0);
  csoportok_terve(terv, tenyezok, feltetel);
  return terv;
}

namespace {

// A phrase of the plan: its key and its English, "{}" standing for each of
// its arguments in turn. The playground's language tables hold the same keys.
struct Tervszo {
  std::string_view kulcs;
  std::string_view angol;
};
constexpr Tervszo nincs_terv_valasztott{
    "noPlanChosen",
    "no plan: every combination an earlier selection chose is checked on its composed row text"};
constexpr Tervszo nincs_terv_oszlopok{
    "noPlanColumns",
    "no plan: the table's columns are not its factors' columns together, so every combination "
    "is checked on its composed row text"};
constexpr Tervszo tenyezo_szo{"factor", "factor {}"};
constexpr Tervszo elotag_szo{"rowsUpTo", "the rows up to factor {}"};
constexpr Tervszo minden_sor{"allRows", "all rows"};
constexpr Tervszo hasitas{"lookedUp", "rows looked up by hash on {}"};
constexpr Tervszo kulcs_szo{"key", "{} = {} of {}"};
constexpr Tervszo es_szo{"and", "{} and {}"};
constexpr Tervszo csak_azok{"onlyWhere", "only those where {}"};
constexpr Tervszo egeszben_szo{"whole", "each combination made: the whole condition is checked"};
constexpr Tervszo osszetetten{"wholeComposed",
                              "each combination made: the whole condition is checked on its "
                              "composed row text"};
constexpr Tervszo egyedul{"aloneTests", "which alone tests {}"};
constexpr Tervszo csoport_szo{
    "group", "rows of factor {} with surplus commas, the later factors' cells shifted by {}"};
constexpr Tervszo csoport_tobb{
    "groupOrMore",
    "rows of factor {} with surplus commas, the later factors' cells shifted by {} or more"};
constexpr Tervszo vesszonkent{"cut", "{}, cut at every comma"};
constexpr Tervszo korabbi_szo{"earlierResult", "an earlier table of this name is the result"};
constexpr Tervszo minden_sorra{"everyRow", "the condition is checked on every row"};

// The phrase with its arguments, in the language.
std::string szo(const Tervszo& sz, Tervnyelv nyelv,
                std::initializer_list<std::string> argumentumok = {}) {
  std::string ki;
  if (nyelv == Tervnyelv::kulcsos) {
    (ki += '\x01') += sz.kulcs;
    for (const std::string& a : argumentumok)
      (ki += '\x1f') += a;
    return ki += '\x02';
  }
  std::string_view minta = sz.angol;
  for (const std::string& a : argumentumok) {
    const std::size_t hely = minta.find("{}");
    (ki += minta.substr(0, hely)) += a;
    minta.remove_prefix(hely + 2);
  }
  return ki += minta;
}

const std::string& operandus_szovege(const Feltetel::Operandus& o, const Tabla_rek& tabla) {
  return o.oszlop < 0 ? o.ertek : (*tabla.fejlec)[static_cast<std::size_t>(o.oszlop)];
}

// Required comparisons as the condition writes them, under NOT when one
// must fail, joined by "and".
std::string kotelezok_szovege(const std::vector<Feltetel::Kotelezo>& kotelezok,
                              const Tabla_rek& tabla, const Feltetel& feltetel, Tervnyelv nyelv) {
  std::string ki;
  for (const Feltetel::Kotelezo& k : kotelezok) {
    const Feltetel::Osszehasonlitas& o = feltetel.osszehasonlitas(k.osszehasonlitas);
    std::string osszehasonlitas = std::string(kulcsszo_sora(o.muvelet).szoveg) + "(" +
                                  operandus_szovege(o.bal, tabla) + "," +
                                  operandus_szovege(o.jobb, tabla) + ")";
    if (!k.teljesul) osszehasonlitas = "NOT(" + osszehasonlitas + ")";
    ki = ki.empty() ? osszehasonlitas : szo(es_szo, nyelv, {ki, osszehasonlitas});
  }
  return ki;
}

const std::string& oszlop_neve(const Terv::Tenyezo& t, int oszlop, const Tabla_rek& tabla) {
  return (*tabla.fejlec)[t.elso_oszlop + static_cast<std::size_t>(oszlop)];
}

// "factor 2", or "the rows up to factor 2" for the factor that stands for
// them in a group's plan (elotag; Terv::osszetett in the table's own).
std::string tenyezo_neve(std::size_t i, std::size_t elotag, Tervnyelv nyelv) {
  return szo(i == elotag ? elotag_szo : tenyezo_szo, nyelv, {std::to_string(i + 1)});
}

// "factor 2, S(c,d): rows looked up by hash on c = a of factor 1; only
// those where LT(d,'m')", for the factor `tenyezo` of `tabla`. Keys name
// the factors' own columns; filters are written as the condition reads.
std::string tenyezo_sora(const Terv& terv, std::size_t i, const Tabla_rek& tenyezo,
                         const Tabla_rek& tabla, const Feltetel& feltetel, std::size_t elotag,
                         Tervnyelv nyelv) {
  const Terv::Tenyezo& t = terv.tenyezok[i];
  std::string ki = tenyezo_neve(i, elotag, nyelv) + ", " + tenyezo.nev.szoveg() + "(";
  for (int j = 0; j < t.oszlopszam; ++j)
    ki += (j == 0 ? "" : ",") + oszlop_neve(t, j, tabla);
  ki += "): ";
  std::string kulcsok;
  for (const Terv::Kulcs& k : t.kulcsok) {
    std::string kulcs = szo(kulcs_szo, nyelv,
                            {oszlop_neve(t, k.oszlop, tabla),
                             oszlop_neve(terv.tenyezok[k.elozo], k.elozo_oszlop, tabla),
                             tenyezo_neve(k.elozo, elotag, nyelv)});
    kulcsok = kulcsok.empty() ? kulcs : szo(es_szo, nyelv, {kulcsok, kulcs});
  }
  ki += t.kulcsok.empty() ? szo(minden_sor, nyelv) : szo(hasitas, nyelv, {kulcsok});
  if (!t.szurok.empty())
    ki += "; " + szo(csak_azok, nyelv, {kotelezok_szovege(t.szurok, tabla, feltetel, nyelv)});
  return ki + "\n";
}

// "each combination made: the whole condition is checked", on the
// composed row text in a group's plan, and what it alone tests.
std::string egeszben_sora(const Terv& terv, bool osszetett, const Tabla_rek& tabla,
                          const Feltetel& feltetel, Tervnyelv nyelv) {
  std::string ki = szo(osszetett ? osszetetten : egeszben_szo, nyelv);
  if (!terv.csak_egeszben.empty())
    ki +=
        ", " + szo(egyedul, nyelv, {kotelezok_szovege(terv.csak_egeszben, tabla, feltetel, nyelv)});
  return ki + "\n";
}

// "rows of factor 1 with surplus commas, the later factors' cells shifted
// by 2:", then the group's plan, indented.
std::string csoport_leirasa(const Terv& terv, const Terv::Csoport& cs,
                            const std::vector<const Tabla_rek*>& tenyezok, const Tabla_rek& tabla,
                            const Feltetel& feltetel, Tervnyelv nyelv) {
  const bool tobb_is = cs.eltolas == csoport_eltolasa(terv, cs.tenyezo, cs.eltolas + 1);
  std::string ki = szo(tobb_is ? csoport_tobb : csoport_szo, nyelv,
                       {std::to_string(cs.tenyezo + 1), std::to_string(cs.eltolas)}) +
                   ":\n";
  const Terv::Tenyezo& elotag = cs.terv.tenyezok[cs.tenyezo];
  ki += "  " + szo(vesszonkent, nyelv, {tenyezo_neve(cs.tenyezo, cs.tenyezo, nyelv)});
  if (!elotag.szurok.empty())
    ki += ": " + szo(csak_azok, nyelv, {kotelezok_szovege(elotag.szurok, tabla, feltetel, nyelv)});
  ki += "\n";
  for (std::size_t j = cs.tenyezo + 1; j < tenyezok.size(); ++j)
    ki += "  " + tenyezo_sora(cs.terv, j, *tenyezok[j], tabla, feltetel, cs.tenyezo, nyelv);
  return ki + "  " + egeszben_sora(cs.terv, true, tabla, feltetel, nyelv);
}

}  // namespace

std::string terv_leirasa(const Osszekapcsolasi_terv& terv, const Tabla_rek& tabla,
                         const Feltetel& feltetel, Tervnyelv nyelv) {
  switch (terv.tartalek) {
    case Terv::Tartalek::kivalasztott_kombinaciok:
      return szo(nincs_terv_valasztott, nyelv) + "\n";
    case Terv::Tartalek::eltero_oszlopok:
      return szo(nincs_terv_oszlopok, nyelv) + "\n";
    case Terv::Tartalek::nincs:
      break;
  }
  const std::vector<const Tabla_rek*> tenyezok = tenyezoi(tabla);
  std::string ki;
  for (std::size_t i = 0; i < terv.tenyezok.size(); ++i)
    ki += tenyezo_sora(terv, i, *tenyezok[i], tabla, feltetel, Terv::osszetett, nyelv);
  ki += egeszben_sora(terv, false, tabla, feltetel, nyelv);
  for (const Terv::Csoport& cs : terv.csoportok)
    ki += csoport_leirasa(terv, cs, tenyezok, tabla, feltetel, nyelv);
  return ki;
}

std::string kivalasztas_leirasa(bool korabbi, Tervnyelv nyelv) {
  return szo(korabbi ? korabbi_szo : minden_sorra, nyelv);
}
