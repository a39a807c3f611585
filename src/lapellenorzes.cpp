// lapellenorzes.cpp — the checks of --check.
#include "lapellenorzes.h"

#include <algorithm>
#include <map>

#include "kivonat.h"

namespace {

void szerkezet(const Feladatlap& lap, Lapellenorzes& l) {
  if (lap.azonosito_sora == 0) l.hibak.push_back({1, "the sheet has no relalg data block"});
  if (lap.feladatok.empty()) l.hibak.push_back({1, "the sheet has no relalg answer block"});
  std::map<std::string, std::size_t> sorai;
  for (const Feladat& f : lap.feladatok)
    if (!f.id.empty() && !sorai.emplace(f.id, f.valasz.sor).second)
      l.hibak.push_back({f.valasz.sor, "the id " + f.id + " is used already on line " +
                                           std::to_string(sorai[f.id])});
  for (const Rossz_valasz& r : lap.rosszak)
    if (!lap.feladat(r.id))
      l.hibak.push_back(
          {r.valasz.sor, "a wrong block for task " + r.id + ", which has no answer block"});
  for (const Adathalmaz& h : lap.rejtettek)
    for (const Lap_tabla& t : h.tablak)
      if (std::none_of(lap.lathato.tablak.begin(), lap.lathato.tablak.end(),
                       [&](const Lap_tabla& x) { return x.nev == t.nev; }))
        l.hibak.push_back(
            {t.sor, "the hidden table " + t.nev + " replaces no shown table: no task can see it"});
}

// Grades each task's own answer as if it were a submission. Only the first reason of a failure is
// reported, which relies on a failed result having at least one.
void referenciak(const Ertekelo& e, Lapellenorzes& l) {
  for (const Feladat& f : e.lap().feladatok) {
    const Feladat_eredmeny r = e.ertekel(f, f.valasz);
    if (!r.atment()) {
      l.hibak.push_back(
          {f.valasz.sor, "the reference answer of " + f.id + " fails: " + r.okok.front().tanarnak});
      // A failing reference gets its error alone, without warnings about empty results.
      continue;
    }
    // Index 0 is the shown data, and hidden sets count from 1. Each set with an empty result gets
    // its own warning.
    for (std::size_t h = 0; h < e.halmazok(); ++h)
      if (e.referencia(f, h).sorszovegek.empty())
        l.figyelmeztetesek.push_back(
            {f.valasz.sor,
             "the reference answer of " + f.id + " is empty on " +
                 (h == 0 ? std::string("the shown data") : "hidden data set " + std::to_string(h)) +
                 ": any answer with the right attributes passes there"});
  }
}

// Here passing is the error. A block whose task does not exist is skipped, since szerkezet has
// reported it.
void rossz_valaszok(const Ertekelo& e, Lapellenorzes& l) {
  for (const Rossz_valasz& r : e.lap().rosszak)
    if (const Feladat* f = e.lap().feladat(r.id); f && e.ertekel(*f, r.valasz).atment())
      l.hibak.push_back({r.valasz.sor, "the wrong block for " + r.id +
                                           " passes on every data set: no data set catches it"});
}

// A hidden set on which every task gives what it gives on the shown data.
void rejtett_halmazok(const Ertekelo& e, Lapellenorzes& l) {
  const Feladatlap& lap = e.lap();
  for (std::size_t h = 1; h < e.halmazok(); ++h) {
    // One task with a different result is enough to keep the warning away. Both digests are made
    // for the same sheet and task, so only the results differ between the two calls.
    const bool ugyanaz =
        std::all_of(lap.feladatok.begin(), lap.feladatok.end(), [&](const Feladat& f) {
          return eredmeny_kivonata(lap, f, e.referencia(f, h)) ==
                 eredmeny_kivonata(lap, f, e.referencia(f, 0));
        });
    // `rejtettek` holds no shown set, so set 1 is its element 0.
    if (ugyanaz)
      l.figyelmeztetesek.push_back(
          {lap.rejtettek[h - 1].sor, "on hidden data set " + std::to_string(h) +
                                         " every task gives the same result as on the shown data"});
  }
}

}  // namespace

Lapellenorzes lapot_ellenoriz(const Ertekelo& e) {
  Lapellenorzes l;
  // Must come before the checks: they append to the list, and this assignment would discard what
  // they had found.
  l.hibak = e.lap().hibak;
  szerkezet(e.lap(), l);
  referenciak(e, l);
  rossz_valaszok(e, l);
  rejtett_halmazok(e, l);
  auto sorrend = [](const Laphiba& a, const Laphiba& b) { return a.sor < b.sor; };
  // Stable, so findings on one line keep the order in which they were added: the sheet's own
  // errors, then those of szerkezet, and so on.
  std::stable_sort(l.hibak.begin(), l.hibak.end(), sorrend);
  std::stable_sort(l.figyelmeztetesek.begin(), l.figyelmeztetesek.end(), sorrend);
  return l;
}
