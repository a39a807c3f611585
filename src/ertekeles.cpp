// ertekeles.cpp — grading a task's answer on every data set of the sheet.
#include "ertekeles.h"

#include <algorithm>
#include <unordered_map>

#include "kivonat.h"
#include "kodlap.h"

namespace {

constexpr std::size_t mutatott_sorok = 10;  // rows a reason lists of each kind

std::string halmaz_neve(std::size_t halmaz) {
  return halmaz == 0 ? "the shown data" : "hidden data set " + std::to_string(halmaz);
}

std::string felsorolas(const std::vector<std::string>& elemek) {
  std::string s;
  for (const std::string& e : elemek)
    (s += s.empty() ? "" : ",") += e;
  return s;
}

std::string sorok_szama(std::size_t db, std::string_view mi) {
  return std::to_string(db) + (db == 1 ? " row " : " rows ") + std::string(mi);
}

// A row text cut into `n` cells: every cell but the last ends at a ",".
std::vector<std::string_view> cellak(std::string_view sor, std::size_t n) {
  std::vector<std::string_view> c;
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const std::size_t vesszo = std::min(sor.find(','), sor.size());
    c.push_back(sor.substr(0, vesszo));
    sor.remove_prefix(std::min(vesszo + 1, sor.size()));
  }
  if (n > 0) c.push_back(sor);
  return c;
}

// The rows of a result by key, with how often each occurs (once for sets),
// and each key's row as shown, in the expected column order.
struct Sorok {
  std::vector<std::string> kulcsok;  // in the engine's order, repeats included
  std::unordered_map<std::string, std::size_t> db;
  std::unordered_map<std::string, std::string> mutatva;
};

// rend[i] is the place in this result's rows of the i-th expected column, so keys of two results
// agree when their rows do, even if their columns stand in another order.
Sorok sorok(const Futas& f, const std::vector<std::size_t>& rend, bool zsak) {
  Sorok s;
  for (const std::string& sor : f.sorszovegek) {
    std::string kulcs = sorkulcs(sor, f.attributumok.size(), rend);
    std::size_t& db = s.db[kulcs];
    // For a set, a repeated row is dropped before it is counted, so db stays at 1 and kulcsok
    // holds each key once. For a bag, every repeat is counted and listed.
    if (db > 0 && !zsak) continue;
    if (db++ == 0) {
      const std::vector<std::string_view> c = cellak(sor, f.attributumok.size());
      std::string mutatva;
      for (std::size_t i : rend)
        (mutatva += mutatva.empty() ? "" : ",") += c[i];
      s.mutatva.emplace(kulcs, utf8_ba(mutatva));
    }
    s.kulcsok.push_back(std::move(kulcs));
  }
  return s;
}

// The rows of `a` that `b` lacks (as often as they are missing), up to ten
// of them in a's order, and how many there are.
std::size_t kulonbseg(const Sorok& a, const Sorok& b, std::vector<std::string>& mutatott) {
  // The copied counts are a budget that each row of `a` draws on, and a row that finds none left
  // is missing from `b`. With x, x, y against x, z, the second x and the y are counted, so the
  // result is 2. A key unknown to `b` starts at 0.
  std::unordered_map<std::string, std::size_t> maradt = b.db;
  std::size_t db = 0;
  for (const std::string& k : a.kulcsok) {
    std::size_t& m = maradt[k];
    if (m > 0) {
      --m;
      continue;
    }
    ++db;
    // Counting goes on after the list is full, so the returned number is exact while the listed
    // rows stay few.
    if (mutatott.size() < mutatott_sorok) mutatott.push_back(a.mutatva.at(k));
  }
  return db;
}

std::optional<Ok> sorokat_osszevet(const Futas& vart, const Futas& kapott,
                                   const std::vector<std::size_t>& rend, bool zsak) {
  // The expected rows are keyed in their own column order and the received ones through rend,
  // which brings both into the same order.
  std::vector<std::size_t> sajat(vart.attributumok.size());
  for (std::size_t i = 0; i < sajat.size(); ++i)
    sajat[i] = i;
  const Sorok v = sorok(vart, sajat, zsak), k = sorok(kapott, rend, zsak);
  Ok ok{Ok_fajta::sorok};
  // The same difference is taken in both directions: expected less received is missing, received
  // less expected is extra. Only when both are zero do the results agree.
  ok.hianyzo_db = kulonbseg(v, k, ok.hianyzo);
  ok.folosleg_db = kulonbseg(k, v, ok.folosleg);
  if (ok.hianyzo_db == 0 && ok.folosleg_db == 0) return std::nullopt;
  ok.tanarnak = sorok_szama(ok.hianyzo_db, "missing") + ", " + sorok_szama(ok.folosleg_db, "extra");
  auto listaz = [&](const std::vector<std::string>& mutatott, std::size_t db, const char* mi) {
    for (const std::string& s : mutatott)
      ok.tanarnak += "\n  " + std::string(mi) + ": " + s;
    // The lists are capped, so the rest is given as a number: with 13 missing rows ten are shown,
    // followed by "(3 more missing)".
    if (db > mutatott.size())
      ok.tanarnak += "\n  (" + std::to_string(db - mutatott.size()) + " more " + mi + ")";
  };
  listaz(ok.hianyzo, ok.hianyzo_db, "missing");
  listaz(ok.folosleg, ok.folosleg_db, "extra");
  return ok;
}

Ok attributum_ok(const Futas& vart, const Futas& kapott, const Feladat_beallitasok& b) {
  Ok ok{Ok_fajta::attributumok};
  const std::string v = utf8_ba(felsorolas(vart.attributumok));
  const std::string k = utf8_ba(felsorolas(kapott.attributumok));
  ok.tanarnak = "the attributes are (" + k + "), (" + v + ") expected";
  // With equal column counts the rows are also compared place by place. If they agree, only the
  // names are wrong and the text says so; the kind remains attributumok, so the answer still
  // fails.
  if (vart.attributumok.size() == kapott.attributumok.size()) {
    std::vector<std::size_t> helyben(vart.attributumok.size());
    for (std::size_t i = 0; i < helyben.size(); ++i)
      helyben[i] = i;
    if (!sorokat_osszevet(vart, kapott, helyben, b.zsak))
      ok.tanarnak = "your rows are right; the columns are named (" + k + "), (" + v + ") expected";
  }
  return ok;
}

// Why a run gave no table to compare, or nothing when it gave one.
std::optional<Ok> nem_tabla(const Futas& kapott, std::size_t max_sorok) {
  // Both size failures keep this starting kind, and only a message replaces it.
  Ok ok(Ok_fajta::tul_nagy);
  switch (kapott.vege) {
    case Futas::Vege::tabla:
      return std::nullopt;
    case Futas::Vege::uzenet:
      ok = Ok(Ok_fajta::uzenet);
      ok.tanarnak = "the answer line gives the message: " + utf8_ba(kapott.uzenet);
      break;
    case Futas::Vege::tul_nagy:
      ok.tanarnak = "result too large: " + std::to_string(kapott.sorok_szama) +
                    " rows, more than the limit of " + std::to_string(max_sorok);
      break;
    case Futas::Vege::nincs_memoria:
      ok.tanarnak = "result too large: the run ran out of memory";
      break;
  }
  return ok;
}

std::optional<Ok> osszevet(const Futas& vart, const Futas& kapott, const Feladat_beallitasok& b,
                           std::size_t max_sorok) {
  // The order matters: a run without a table has no columns to match, and rows can be compared
  // only once oszloprend has paired the columns.
  if (std::optional<Ok> ok = nem_tabla(kapott, max_sorok)) return ok;
  const auto rend = oszloprend(vart.attributumok, kapott.attributumok, b.helyzeti);
  if (!rend) return attributum_ok(vart, kapott, b);
  return sorokat_osszevet(vart, kapott, *rend, b.zsak);
}

// Against a student copy, whose task holds only its expected result's
// digest on the shown data: the result is right or not, and no row can be
// named.
std::optional<Ok> kivonattal_osszevet(const Feladatlap& lap, const Feladat& f, const Futas& kapott,
                                      std::size_t max_sorok) {
  if (std::optional<Ok> ok = nem_tabla(kapott, max_sorok)) return ok;
  if (eredmeny_kivonata(lap, f, kapott) == f.beallitasok.kivonat) return std::nullopt;
  Ok ok(Ok_fajta::sorok);
  ok.tanarnak =
      "the result is not the expected one (this sheet holds only its digest, so no row can be "
      "named)";
  return ok;
}

// A forbidden keyword among those a line applied, with the allowed ones.
std::optional<std::string> tiltott(const std::vector<std::string>& alkalmazott,
                                   const std::optional<std::vector<std::string>>& szabad) {
  // No list means that everything is allowed, while a list that is present but empty forbids every
  // keyword. The first forbidden one in the order applied is returned.
  if (!szabad) return std::nullopt;
  for (const std::string& k : alkalmazott)
    if (std::find(szabad->begin(), szabad->end(), k) == szabad->end()) return k;
  return std::nullopt;
}

std::optional<Ok> tiltott_ok(const Futas& f, const Valasz& v, const Feladat_beallitasok& b) {
  for (std::size_t i = 0; i < f.sorok.size(); ++i) {
    // The lines of the run and of the answer are paired by index. The answer line is recognised by
    // the answer's own length, so if the run recorded fewer lines, its last one is not mistaken
    // for it.
    const std::string hol = "line " + std::to_string(v.sorszamok[i]) +
                            (i + 1 == v.sorok.size() ? " (the answer line)" : " (a helper line)");
    Ok ok{Ok_fajta::tiltott};
    if (auto m = tiltott(f.sorok[i].muveletek, b.muveletek)) {
      ok.tanarnak = hol + " applies " + *m +
                    ", which this task does not allow (allowed: " + felsorolas(*b.muveletek) + ")";
      return ok;
    }
    if (auto c = tiltott(f.sorok[i].feltetelek, b.feltetelek)) {
      ok.tanarnak = hol + " uses the condition " + *c +
                    ", which this task does not allow (allowed: " + felsorolas(*b.feltetelek) + ")";
      return ok;
    }
  }
  return std::nullopt;
}

// What a student is told of a failure on a hidden data set.
std::string rejtett_ok(const Ok& ok) {
  switch (ok.fajta) {
    case Ok_fajta::sorok:
      // sorokat_osszevet gives a reason only when at least one count is above zero, so a zero on
      // one side means the fault lies wholly on the other. Just the category is returned; no row
      // or attribute of the hidden data reaches the student.
      return ok.hianyzo_db == 0    ? "too many rows"
             : ok.folosleg_db == 0 ? "too few rows"
                                   : "wrong rows";
    case Ok_fajta::attributumok:
      return "wrong attributes";
    case Ok_fajta::tul_nagy:
      return "result too large";
    case Ok_fajta::ido:
      return "took too long";
    default:
      return "a message";
  }
}

// Names the data set that showed the failure, in both texts.
void cimkez(Ok& ok, std::size_t halmaz, const Feladatlap& lap) {
  ok.halmaz = halmaz;
  // On the shown data the student gets the teacher's full text, since nothing in it is secret. On
  // a hidden set the two texts are built apart, and only the teacher's keeps the rows.
  if (halmaz == 0) {
    ok.tanarnak = "on the shown data: " + ok.tanarnak;
    ok.diaknak = ok.tanarnak;
    return;
  }
  ok.diaknak = "fails on " + halmaz_neve(halmaz) + ": " + rejtett_ok(ok);
  // Data set 0 is the shown one, so hidden set 1 is rejtettek[0].
  const std::string& tipp = lap.rejtettek[halmaz - 1].tipp;
  if (!tipp.empty()) ok.diaknak += " (" + tipp + ")";
  ok.tanarnak = "on " + halmaz_neve(halmaz) + ": " + ok.tanarnak;
}

Ok egyszeru_ok(Ok_fajta fajta, std::string szoveg) {
  Ok ok{fajta};
  ok.tanarnak = ok.diaknak = std::move(szoveg);
  return ok;
}

// A failure of lines that hold typographic quotes ends with a hint about them.
void tippekkel(Ok& ok, const Valasz& v) {
  for (const Laphiba& t : v.tippek) {
    const std::string tipp = "\nhint: line " + std::to_string(t.sor) + ": " + t.szoveg;
    ok.tanarnak += tipp;
    ok.diaknak += tipp;
  }
}

double pontszam(const Feladat_beallitasok& b, const std::vector<bool>& halmazon) {
  // halmazon[0] is the shown data and the hidden sets follow, so the list must not be empty:
  // size() - 1 would wrap around.
  const std::size_t rejtett = halmazon.size() - 1;
  // Without a weight or without hidden sets the task is all or nothing.
  if (!b.rejtett_suly || rejtett == 0)
    return std::all_of(halmazon.begin(), halmazon.end(), [](bool j) { return j; }) ? b.pontok : 0;
  // The shown data earns its share whole, the hidden sets theirs in proportion. With 10 points,
  // weight 0.4, the shown data right and 3 of 4 hidden sets right, that is 6 + 3 = 9.
  const double w = *b.rejtett_suly;
  const auto jo_rejtett = std::count(halmazon.begin() + 1, halmazon.end(), true);
  return (halmazon[0] ? (1 - w) * b.pontok : 0) +
         w * b.pontok * static_cast<double>(jo_rejtett) / static_cast<double>(rejtett);
}

}  // namespace

double Beadas_eredmenye::pont() const {
  double s = 0;
  for (const Feladat_eredmeny& f : feladatok)
    s += f.pont;
  return s;
}

double Beadas_eredmenye::max() const {
  double s = 0;
  for (const Feladat_eredmeny& f : feladatok)
    s += f.max;
  return s;
}

// A submission without tasks passes too if it was readable and left no messages, since all_of
// holds for an empty list.
bool Beadas_eredmenye::mind_atment() const {
  return !olvashatatlan && uzenetek.empty() &&
         std::all_of(feladatok.begin(), feladatok.end(), [](const auto& f) { return f.atment(); });
}

std::string sorkulcs(std::string_view sor, std::size_t oszlopok,
                     const std::vector<std::size_t>& rend) {
  const std::vector<std::string_view> c = cellak(sor, oszlopok);
  std::string kulcs;
  // Each cell is preceded by its length in bytes, so cells that only run together alike keep
  // different keys: "ab", "c" gives "2:ab1:c", and "a", "bc" gives "1:a2:bc". Every index in rend
  // must be below oszlopok.
  for (std::size_t i : rend)
    ((kulcs += std::to_string(c[i].size())) += ':') += c[i];
  return kulcs;
}

std::optional<std::vector<std::size_t>> oszloprend(const std::vector<std::string>& vart,
                                                   const std::vector<std::string>& kapott,
                                                   bool helyzeti) {
  if (vart.size() != kapott.size()) return std::nullopt;
  std::vector<std::size_t> rend;
  // A received column is taken at most once, which pairs repeated names from left to right:
  // expected A, A, B against received B, A, A gives 1, 2, 0. When helyzeti is set the names are
  // ignored and each column keeps its place.
  std::vector<bool> foglalt(kapott.size(), false);
  for (std::size_t i = 0; i < vart.size(); ++i) {
    std::size_t j = i;
    if (!helyzeti) {
      j = 0;
      while (j < kapott.size() && (foglalt[j] || kapott[j] != vart[i]))
        ++j;
      if (j == kapott.size()) return std::nullopt;
    }
    foglalt[j] = true;
    rend.push_back(j);
  }
  return rend;
}

Ertekelo::Ertekelo(const Feladatlap& lap, Korlatok korlatok) : lap_(lap), korlatok_(korlatok) {
  auto szkript = [](const std::vector<Lap_tabla>& tablak) {
    std::string s;
    for (const Lap_tabla& t : tablak)
      (s += t.szoveg) += "\n\n";
    return s;
  };
  // szkriptek_ is indexed by data set, the shown data first and then the hidden ones in sheet
  // order; referencia and ertekel rely on this.
  szkriptek_.push_back(szkript(lap.lathato.tablak));
  for (const Adathalmaz& h : lap.rejtettek) {
    // A hidden set starts from the shown tables, so it need list only what differs. A table of the
    // same name takes over the old one's position and a new one goes to the end: R, S with a
    // hidden S and T gives R, the hidden S, T.
    std::vector<Lap_tabla> tablak = lap.lathato.tablak;
    for (const Lap_tabla& r : h.tablak) {
      auto it =
          std::find_if(tablak.begin(), tablak.end(), [&](const auto& t) { return t.nev == r.nev; });
      if (it != tablak.end())
        *it = r;
      else
        tablak.push_back(r);
    }
    szkriptek_.push_back(szkript(tablak));
  }
}

const Futas& Ertekelo::referencia(const Feladat& f, std::size_t halmaz) const {
  // Each reference runs once per task and data set, and an empty pointer marks one not run yet.
  // The task's id is the key, so two tasks with the same id would share results.
  auto& hely = referenciak_[{f.id, halmaz}];
  if (!hely) {
    Futas futas;
    // A reference with no lines or with an error is not run; it is stored as a run that ended in a
    // message.
    if (f.valasz.sorok.empty() || f.valasz.hiba)
      futas.vege = Futas::Vege::uzenet;
    else
      futas = futtat_sorokat(szkriptek_[halmaz], f.valasz.sorok, korlatok_.max_sorok);
    hely = std::make_shared<const Futas>(std::move(futas));
  }
  return *hely;
}

Feladat_eredmeny Ertekelo::ertekel(const Feladat& f, const Valasz& v) const {
  Feladat_eredmeny e(f);
  // An answer that cannot be read or is empty returns before any run, with halmazon still empty,
  // so pontszam must not be reached from here.
  if (v.hiba) {
    e.okok.push_back(egyszeru_ok(Ok_fajta::hibas_valasz,
                                 "line " + std::to_string(v.hiba->sor) + ": " + v.hiba->szoveg));
    return e;
  }
  if (v.sorok.empty()) {
    e.okok.push_back(egyszeru_ok(Ok_fajta::nincs_valasz,
                                 "no answer: the answer block holds no expression line"));
    return e;
  }
  // A task of a student copy holds no reference answer, only its digest.
  const bool kivonattal = f.valasz.sorok.empty() && !f.beallitasok.kivonat.empty();
  // The digest in a student copy was made from the shown data alone, so only set 0 can be judged
  // against it.
  for (std::size_t h = 0; h < (kivonattal ? 1 : halmazok()); ++h) {
    const Futas kapott = futtat_sorokat(szkriptek_[h], v.sorok, korlatok_.max_sorok);
    // Forbidden operators are checked before the result, so a right result does not excuse them.
    // The reason replaces those gathered on earlier sets, every set is marked failed, and the
    // return skips the scoring.
    if (std::optional<Ok> ok = tiltott_ok(kapott, v, f.beallitasok)) {
      ok->diaknak = ok->tanarnak;
      e.okok = {std::move(*ok)};
      e.halmazon.assign(halmazok(), false);
      return e;
    }
    std::optional<Ok> ok =
        kivonattal ? kivonattal_osszevet(lap_, f, kapott, korlatok_.max_sorok)
                   : osszevet(referencia(f, h), kapott, f.beallitasok, korlatok_.max_sorok);
    e.halmazon.push_back(!ok);
    if (ok) {
      // The label must come before the hints below, because cimkez sets the student's text anew
      // and would wipe out anything already added to it.
      cimkez(*ok, h, lap_);
      e.okok.push_back(std::move(*ok));
    }
  }
  e.pont = pontszam(f.beallitasok, e.halmazon);
  // Only the last reason carries the hints, so they appear once even when several data sets fail.
  if (!e.okok.empty()) tippekkel(e.okok.back(), v);
  return e;
}

// This stands in for ertekel when the run was stopped before it could give a result. It only
// records why; no data set is marked and pontszam is not called.
Feladat_eredmeny Ertekelo::leallt(const Feladat& f, bool idokorlat) const {
  Feladat_eredmeny e(f);
  if (idokorlat)
    e.okok.push_back(egyszeru_ok(
        Ok_fajta::ido, "took too long: more than " + std::to_string(korlatok_.idokorlat) + " s"));
  else
    e.okok.push_back(egyszeru_ok(Ok_fajta::tul_nagy,
                                 "grading stopped: the run ended abnormally (out of memory?)"));
  return e;
}
