// feladatlap.cpp — reading a sheet's blocks into data sets and tasks.
#include "feladatlap.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <variant>

#include "kodlap.h"
#include "lapfuttatas.h"

namespace {

using Opciok = std::map<std::string, std::string>;

// The words of an info string: blank-separated, a value in double quotes
// may hold blanks. The first two words are "relalg" and the role.
std::vector<std::string> info_szavai(std::string_view info) {
  std::vector<std::string> szavak;
  std::size_t i = 0;
  while (i < info.size()) {
    if (info[i] == ' ' || info[i] == '\t') {
      ++i;
      continue;
    }
    std::string szo;
    // A double quote anywhere in a word flips this flag and is itself dropped, so hint="two words"
    // comes out as the single word hint=two words. A value cannot hold a quote of its own, and an
    // unclosed quote takes in the rest of the info string.
    bool idezetben = false;
    for (; i < info.size() && (idezetben || (info[i] != ' ' && info[i] != '\t')); ++i) {
      if (info[i] == '"')
        idezetben = !idezetben;
      else
        szo += info[i];
    }
    szavak.push_back(std::move(szo));
  }
  return szavak;
}

// Splits at commas and drops empty items: "a,,b," gives a and b, and an empty value gives an empty
// list.
std::vector<std::string> lista(std::string_view ertek) {
  std::vector<std::string> elemek;
  while (!ertek.empty()) {
    // Without a comma find gives npos. The two min calls clamp it to the length, so that
    // remove_prefix never runs past the end.
    const std::size_t vesszo = std::min(ertek.find(','), ertek.size());
    if (vesszo > 0) elemek.emplace_back(ertek.substr(0, vesszo));
    ertek.remove_prefix(std::min(vesszo + 1, ertek.size()));
  }
  return elemek;
}

// A number of points or a share: digits, with an optional fraction after a
// "." (std::from_chars for doubles is missing from some standard libraries).
std::optional<double> szam(std::string_view s) {
  const std::size_t pont = s.find('.');
  auto szamjegyek = [](std::string_view d) {
    return !d.empty() && d.find_first_not_of("0123456789") == std::string_view::npos;
  };
  // A digit is needed on each side of a ".", so "2" and "0.5" pass while ".5", "2.", "-1" and
  // "1e3" do not. A result is therefore never negative, which beallitasok relies on.
  if (!szamjegyek(s.substr(0, pont)) ||
      (pont != std::string_view::npos && !szamjegyek(s.substr(pont + 1))))
    return std::nullopt;
  return std::strtod(std::string(s).c_str(), nullptr);
}

// Gathers the blocks of one sheet into lap_, which it only refers to and which must outlive it.
// Blocks have to come in the file's order, because the first data block names the sheet. A fault
// is recorded with its line and reading goes on, so one pass can report several.
class Olvaso {
 public:
  explicit Olvaso(Feladatlap& lap) : lap_(lap) {}
  void blokk(const Kodblokk& b);

 private:
  void hiba(std::size_t sor, std::string szoveg) { lap_.hibak.push_back({sor, std::move(szoveg)}); }
  std::optional<Opciok> opciok(const Kodblokk& b, const std::vector<std::string>& szavak,
                               std::initializer_list<std::string_view> kulcsok);
  Adathalmaz adathalmaz(const Kodblokk& b);
  void adat(const Kodblokk& b, Opciok o);
  void valasz(const Kodblokk& b, Opciok o);
  Feladat_beallitasok beallitasok(std::size_t sor, const Opciok& o);
  template <class Ellenor>
  std::optional<std::vector<std::string>> kulcsszolista(std::size_t sor, const Opciok& o,
                                                        const std::string& kulcs, Ellenor ismert,
                                                        std::string_view fajta);

  Feladatlap& lap_;
  // Set once adat has taken a block. A data block whose options were refused never gets there, so
  // the next one still counts as the first.
  bool volt_adat_ = false;
};

// Reads the words after the role as key=value, split at the first "=", so a value may hold further
// ones. An unknown or repeated key yields nothing, and blokk then leaves out the whole block's
// content.
std::optional<Opciok> Olvaso::opciok(const Kodblokk& b, const std::vector<std::string>& szavak,
                                     std::initializer_list<std::string_view> kulcsok) {
  Opciok o;
  for (std::size_t i = 2; i < szavak.size(); ++i) {
    const std::size_t egyenlo = szavak[i].find('=');
    const std::string kulcs = szavak[i].substr(0, egyenlo);
    if (egyenlo == std::string::npos ||
        std::find(kulcsok.begin(), kulcsok.end(), kulcs) == kulcsok.end()) {
      hiba(b.nyito_sor, "unknown option \"" + szavak[i] + "\" on a relalg " + szavak[1] + " block");
      return std::nullopt;
    }
    if (!o.emplace(kulcs, szavak[i].substr(egyenlo + 1)).second) {
      hiba(b.nyito_sor, "the option " + kulcs + " is given twice");
      return std::nullopt;
    }
  }
  return o;
}

// A data block's tables: groups of lines between empty lines, each a header
// and its data rows, as a script writes them.
Adathalmaz Olvaso::adathalmaz(const Kodblokk& b) {
  Adathalmaz h;
  h.sor = b.nyito_sor;
  Lap_tabla* tabla = nullptr;
  for (std::size_t i = 0; i < b.tartalom.size(); ++i) {
    const std::size_t sor = b.nyito_sor + 1 + i;
    auto atalakitott = utf8_bol_1250(b.tartalom[i]);
    if (const auto* kh = std::get_if<Kodolasi_hiba>(&atalakitott)) {
      // The message must be taken before the assignment below, which destroys the error that kh
      // points to.
      hiba(sor, kh->leiras());
      atalakitott = b.tartalom[i];  // kept as it is, so that the lines after it read right
    }
    const std::string& s = std::get<std::string>(atalakitott);
    if (s.find_first_not_of(" \t") == std::string::npos) {
      // Rows are appended after a newline, so a text without one is still a bare header.
      if (tabla != nullptr && tabla->szoveg.find('\n') == std::string::npos)
        hiba(tabla->sor, "the table header \"" + b.tartalom[i - 1] + "\" has no rows");
      tabla = nullptr;
    } else if (tabla == nullptr) {
      // The stray row is reported but still opens a table, so the rows right after it do not
      // repeat the fault.
      if (adatsor(s)) hiba(sor, "a data row without a table header above it");
      std::string nev = s.substr(0, s.find('('));
      std::erase(nev, ' ');
      // The pointer holds only until the next emplace_back, which happens here alone and renews it
      // at once.
      tabla = &h.tablak.emplace_back(Lap_tabla{std::move(nev), s, sor});
    } else if (!adatsor(s)) {
      hiba(sor, "a data block holds tables only; this line is no data row");
    } else {
      (tabla->szoveg += '\n') += s;
    }
  }
  // The last table may end with the block instead of an empty line, so it gets its check here.
  if (tabla != nullptr && tabla->szoveg.find('\n') == std::string::npos)
    hiba(tabla->sor, "the table header has no rows");
  return h;
}

// The tables of all data blocks pile up in lathato, while its line and the sheet's identity come
// from the first one.
void Olvaso::adat(const Kodblokk& b, Opciok o) {
  if (!o.empty() && volt_adat_) hiba(b.nyito_sor, "only the first data block names the sheet");
  if (!volt_adat_) {
    lap_.azonosito = o["sheet"];
    lap_.verzio = o["version"];
    lap_.azonosito_sora = b.nyito_sor;
    if (lap_.azonosito.empty()) hiba(b.nyito_sor, "the first data block needs sheet=ID");
  }
  volt_adat_ = true;
  Adathalmaz h = adathalmaz(b);
  if (lap_.lathato.sor == 0) lap_.lathato.sor = h.sor;
  for (Lap_tabla& t : h.tablak)
    lap_.lathato.tablak.push_back(std::move(t));
}

template <class Ellenor>
std::optional<std::vector<std::string>> Olvaso::kulcsszolista(std::size_t sor, const Opciok& o,
                                                              const std::string& kulcs,
                                                              Ellenor ismert,
                                                              std::string_view fajta) {
  // A key that is absent gives nullopt, while "operators=" gives an empty list; callers must keep
  // the two apart. Unknown words are reported but stay in the list.
  const auto it = o.find(kulcs);
  if (it == o.end()) return std::nullopt;
  std::vector<std::string> elemek = lista(it->second);
  for (const std::string& e : elemek)
    if (!ismert(e)) hiba(sor, "unknown " + std::string(fajta) + " \"" + e + "\" in " + kulcs + "=");
  return elemek;
}

Feladat_beallitasok Olvaso::beallitasok(std::size_t sor, const Opciok& o) {
  Feladat_beallitasok f;
  auto ertek = [&](const std::string& kulcs) -> std::optional<std::string> {
    const auto it = o.find(kulcs);
    return it == o.end() ? std::nullopt : std::optional(it->second);
  };
  // Call this only for a key that was given, since it dereferences the value. The setting then
  // keeps its default.
  auto rossz = [&](const std::string& kulcs) {
    hiba(sor, "bad value \"" + *ertek(kulcs) + "\" for " + kulcs + "=");
  };
  if (ertek("points")) {
    if (const auto p = szam(*ertek("points")))
      f.pontok = *p;
    else
      rossz("points");
  }
  if (ertek("hidden-weight")) {
    const auto w = szam(*ertek("hidden-weight"));
    // Only the upper bound needs a test, as szam accepts no sign: 0.4 and 1 pass, 1.2 is refused.
    if (w && *w <= 1)
      f.rejtett_suly = *w;
    else
      rossz("hidden-weight");
  }
  // One of two words, the first the default: whether the second was given.
  auto masodik = [&](const std::string& kulcs, std::string_view alap, std::string_view masik) {
    const std::optional<std::string> e = ertek(kulcs);
    if (e && *e != alap && *e != masik) rossz(kulcs);
    // An absent key compares unequal to any word, so it gives the default, as a bad value does.
    return e == masik;
  };
  f.zsak = masodik("rows", "set", "bag");
  f.helyzeti = masodik("columns", "names", "positional");
  f.muveletek = kulcsszolista(sor, o, "operators", ismert_muvelet, "operator");
  f.feltetelek = kulcsszolista(sor, o, "conditions", ismert_feltetel, "condition");
  f.kivonat = ertek("digest").value_or("");
  return f;
}

void Olvaso::valasz(const Kodblokk& b, Opciok o) {
  Feladat f;
  f.id = o["id"];
  f.cim = b.cim;
  f.beallitasok = beallitasok(b.nyito_sor, o);
  if (f.id.empty()) hiba(b.nyito_sor, "an answer block needs id=");
  std::vector<std::string> sorok(b.tartalom.begin(), b.tartalom.end());
  // A fault in the answer's lines stays in the Valasz and is not added to the sheet's hibak, so it
  // concerns this task alone.
  f.valasz = valaszt_olvas(sorok, b.nyito_sor);
  lap_.feladatok.push_back(std::move(f));
}

void Olvaso::blokk(const Kodblokk& b) {
  const std::vector<std::string> szavak = info_szavai(b.info);
  std::string szerep;
  if (!szavak.empty() && szavak[0] == "relalg") szerep = szavak.size() > 1 ? szavak[1] : "example";
  // Pushed before any return, so that szerepek[i] belongs to blokkok[i] even for blocks in another
  // language.
  lap_.szerepek.push_back(szerep);
  if (szerep.empty()) return;
  // An unclosed block is reported and then read like the others.
  if (!b.lezart)
    hiba(b.nyito_sor, "this code block is never closed: it swallows the rest of the sheet");
  if (szerep == "data") {
    if (auto o = opciok(b, szavak, {"sheet", "version"})) adat(b, std::move(*o));
  } else if (szerep == "hidden") {
    if (auto o = opciok(b, szavak, {"hint"})) {
      lap_.rejtettek.push_back(adathalmaz(b));
      lap_.rejtettek.back().tipp = (*o)["hint"];
    }
  } else if (szerep == "answer") {
    if (auto o = opciok(b, szavak,
                        {"id", "points", "operators", "conditions", "rows", "columns",
                         "hidden-weight", "digest"}))
      valasz(b, std::move(*o));
  } else if (szerep == "wrong") {
    if (auto o = opciok(b, szavak, {"id"})) {
      std::vector<std::string> sorok(b.tartalom.begin(), b.tartalom.end());
      lap_.rosszak.push_back({(*o)["id"], valaszt_olvas(sorok, b.nyito_sor)});
    }
  } else if (szerep != "example") {
    hiba(b.nyito_sor, "unknown role \"" + szerep + "\" (data, hidden, answer, example, wrong)");
  }
}

// A typographic quote where the language has only the straight one.
std::optional<std::string_view> tipografiai_idezojel(std::string_view sor) {
  // The marks are tried in this order, so the one returned need not be the first in the line. It
  // views a literal and stays valid after the line is gone.
  for (std::string_view jel : {"\u2018", "\u2019", "\u201A", "\u201C", "\u201D", "\u201E"})
    if (sor.find(jel) != std::string_view::npos) return jel;
  return std::nullopt;
}

}  // namespace

// The first task with the id wins. The pointer is good only while feladatok is left unchanged.
const Feladat* Feladatlap::feladat(std::string_view id) const {
  for (const Feladat& f : feladatok)
    if (f.id == id) return &f;
  return nullptr;
}

// Keeps sorok and sorszamok in step: dropping an empty line drops its number too, so later
// messages still name the right line. Only the first fault is kept.
Valasz valaszt_olvas(const std::vector<std::string>& utf8_sorok, std::size_t sor) {
  Valasz v;
  v.sor = sor;
  for (std::size_t i = 0; i < utf8_sorok.size(); ++i) {
    const std::size_t szam = sor + 1 + i;
    // This must look at the UTF-8 text, before the conversion, because the marks it seeks are
    // UTF-8. It adds a hint, not a fault.
    if (const auto jel = tipografiai_idezojel(utf8_sorok[i]))
      v.tippek.push_back({szam, "typographic quote " + std::string(*jel) +
                                    ": the language's quote is the straight apostrophe '"});
    auto atalakitott = utf8_bol_1250(utf8_sorok[i]);
    if (const auto* kh = std::get_if<Kodolasi_hiba>(&atalakitott)) {
      if (!v.hiba) v.hiba = Laphiba{szam, kh->leiras()};
      continue;
    }
    std::string& s = std::get<std::string>(atalakitott);
    if (s.find_first_not_of(" \t") == std::string::npos) continue;
    // A table row sets the fault but is still stored, unlike a line that failed to convert.
    if (adatsor(s) && !v.hiba)
      v.hiba = Laphiba{szam, "a table block in an answer: an answer brings no rows of its own"};
    v.sorok.push_back(std::move(s));
    v.sorszamok.push_back(szam);
  }
  return v;
}

Feladatlap lapot_olvas(std::string_view utf8) {
  Feladatlap lap;
  const std::vector<std::string_view> sorok = szoveg_sorai(utf8);
  // The blocks stay in the sheet beside what is read from them, in the order that szerepek
  // follows.
  lap.blokkok = kodblokkok(sorok);
  Olvaso olvaso(lap);
  for (const Kodblokk& b : lap.blokkok)
    olvaso.blokk(b);
  return lap;
}
