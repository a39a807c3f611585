// beadas.cpp — reading a submission and grading its tasks.
#include "beadas.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "kodlap.h"

namespace {

// Leaves the version out when it is empty, so a sheet without one reads as its bare identifier:
// db-ex3 with version 2 gives "db-ex3 version 2", with none just "db-ex3".
std::string lap_neve(const std::string& azonosito, const std::string& verzio) {
  return verzio.empty() ? azonosito : azonosito + " version " + verzio;
}

// What is wrong with the submission as a whole.
void uzenetek(const Feladatlap& lap, std::string_view utf8, Beadas& b) {
  const Feladatlap& o = b.olvasott;
  if (const auto hely = utf8_hibahely(utf8)) {
    const auto sor =
        1 + std::count(utf8.begin(), utf8.begin() + static_cast<std::ptrdiff_t>(*hely), '\n');
    b.fej.uzenetek.push_back("line " + std::to_string(sor) + " is not valid UTF-8");
  }
  // A submission that names no sheet passes as this one. A differing version alone is enough to
  // count as another sheet, and the flag set here makes valasz_feladata refuse every task.
  if (!o.azonosito.empty() && (o.azonosito != lap.azonosito || o.verzio != lap.verzio)) {
    b.masik_lap = true;
    b.fej.uzenetek.push_back("you submitted " + lap_neve(o.azonosito, o.verzio) + ", this is " +
                             lap_neve(lap.azonosito, lap.verzio));
  }
  for (const Kodblokk& k : o.blokkok)
    if (!k.lezart) {
      std::string uzenet = "line " + std::to_string(k.nyito_sor);
      b.fej.uzenetek.push_back(
          uzenet += ": this code block is never closed, so it swallows every later task");
    }
  if (o.feladatok.empty()) {
    b.fej.olvashatatlan = true;
    b.fej.uzenetek.push_back("no tasks found: the file holds no relalg answer block");
  }
}

// Numbers and texts, each ended so that it reads back unambiguously.
void szam_ki(std::string& ki, double x) {
  // The longest output of %.17g for a double is 24 characters, so 32 bytes hold it with the
  // terminator. Seventeen significant digits are enough for strtod to give back the same double.
  char puffer[32];
  const int n = std::snprintf(puffer, sizeof puffer, "%.17g", x);
  (ki.append(puffer, static_cast<std::size_t>(n))) += ';';
}
// The length goes first, so the text may itself hold semicolons or line feeds: "a;b" is written as
// "3;a;b", and szoveg_be takes three bytes without looking at them.
void szoveg_ki(std::string& ki, std::string_view s) {
  szam_ki(ki, static_cast<double>(s.size()));
  ki += s;
}
// Takes one number off the front of the view, its semicolon included, so that the next reader
// starts at the next field. Without a semicolon it fails and leaves the view as it was.
bool szam_be(std::string_view& be, double& x) {
  const std::size_t vege = be.find(';');
  if (vege == std::string_view::npos) return false;
  x = std::strtod(std::string(be.substr(0, vege)).c_str(), nullptr);
  be.remove_prefix(vege + 1);
  return true;
}
// Sizes travel as doubles like every other number, which is exact up to 2^53. A negative value
// fails, since the cast to an unsigned type could not represent it.
bool meret_be(std::string_view& be, std::size_t& n) {
  double x = 0;
  if (!szam_be(be, x) || x < 0) return false;
  n = static_cast<std::size_t>(x);
  return true;
}
// The length is compared with what is left of the view before anything is cut, so truncated input
// fails instead of giving a shorter text.
bool szoveg_be(std::string_view& be, std::string& s) {
  std::size_t n = 0;
  if (!meret_be(be, n) || n > be.size()) return false;
  s = be.substr(0, n);
  be.remove_prefix(n);
  return true;
}
void lista_ki(std::string& ki, const std::vector<std::string>& l) {
  szam_ki(ki, static_cast<double>(l.size()));
  for (const std::string& s : l)
    szoveg_ki(ki, s);
}
bool lista_be(std::string_view& be, std::vector<std::string>& l) {
  std::size_t n = 0;
  if (!meret_be(be, n)) return false;
  l.resize(n);
  for (std::string& s : l)
    if (!szoveg_be(be, s)) return false;
  return true;
}

}  // namespace

std::unique_ptr<Beadas> beadast_olvas(const Feladatlap& lap, std::string fajl,
                                      std::string_view utf8) {
  // The answers map holds pointers into olvasott.feladatok of this same object. Keeping it on the
  // heap lets the owner pass it on without moving the tasks; a copied Beadas would still point
  // into the original.
  auto b = std::make_unique<Beadas>();
  b->fajl = b->fej.fajl = std::move(fajl);
  b->olvasott = lapot_olvas(utf8);
  b->fej.azonosito = b->olvasott.azonosito;
  b->fej.verzio = b->olvasott.verzio;
  uzenetek(lap, utf8, *b);
  for (const Feladat& f : b->olvasott.feladatok) {
    b->fej.talalt.push_back(f.id);
    // emplace leaves an existing key alone, so the first answer block stays the graded one and a
    // failed insertion is what reveals the duplicate. The id is still added to talalt both times.
    if (!b->valaszok.emplace(f.id, &f.valasz).second)
      b->fej.uzenetek.push_back("task " + f.id + " has two answer blocks; the first is graded");
  }
  return b;
}

std::unique_ptr<Beadas> valaszt_fogad(const Feladatlap& lap, const std::string& id,
                                      std::string_view utf8) {
  auto b = std::make_unique<Beadas>();
  b->fajl = std::string(1, '-');  // not a literal: GCC 12's -Wrestrict misreads that here
  b->fej.fajl = b->fajl;
  b->fej.azonosito = lap.azonosito;
  b->fej.verzio = lap.verzio;
  if (utf8_hibahely(utf8)) {
    b->fej.olvashatatlan = true;
    b->fej.uzenetek.push_back("the answer is not valid UTF-8");
  }
  std::vector<std::string> sorok;
  for (std::string_view s : szoveg_sorai(utf8))
    sorok.emplace_back(s);
  Feladat f;
  f.id = id;
  f.valasz = valaszt_olvas(sorok, 0);
  b->olvasott.feladatok.push_back(std::move(f));
  // The address is taken only after the task has been moved into the vector; the local f is left
  // moved-from. Nothing may be added to feladatok afterwards, as growth would leave this pointer
  // dangling.
  b->valaszok.emplace(id, &b->olvasott.feladatok.back().valasz);
  b->fej.talalt = {id};
  return b;
}

namespace {

// A task graded: the submission's answer, or the reason it has none.
Feladat_eredmeny valasz_feladata(const Ertekelo& e, const Beadas& b, const Feladat& f) {
  // Built from the task alone and returned only when there is nothing to grade, with the single
  // reason added below. Another sheet takes precedence over a missing answer, even if an id
  // happens to match.
  Feladat_eredmeny ures(f);
  Ok ok{b.masik_lap ? Ok_fajta::masik_lap : Ok_fajta::hianyzo_feladat};
  const auto it = b.valaszok.find(f.id);
  if (!b.masik_lap && it != b.valaszok.end()) return e.ertekel(f, *it->second);
  ok.tanarnak = ok.diaknak = b.masik_lap
                                 ? "not graded: the submission is of another sheet"
                                 : "no answer block for this task (relalg answer id=" + f.id + ")";
  ures.okok.push_back(std::move(ok));
  return ures;
}

}  // namespace

// The time covers the whole of valasz_feladata, on a steady clock so that a change of the system
// time cannot distort it. It is stored in seconds.
Feladat_eredmeny beadas_feladata(const Ertekelo& e, const Beadas& b, const Feladat& f) {
  const auto kezdet = std::chrono::steady_clock::now();
  Feladat_eredmeny r = valasz_feladata(e, b, f);
  r.ido = std::chrono::duration<double>(std::chrono::steady_clock::now() - kezdet).count();
  return r;
}

// Starts from a copy of the header, so b stays reusable. Results follow the order of the sheet,
// not of the submission, and an id in csak that the sheet lacks gives a result without tasks.
Beadas_eredmenye beadast_ertekel(const Ertekelo& e, const Beadas& b, const std::string& csak) {
  Beadas_eredmenye r = b.fej;
  for (const Feladat& f : e.lap().feladatok)
    if (csak.empty() || f.id == csak) r.feladatok.push_back(beadas_feladata(e, b, f));
  return r;
}

// The fields carry no names or tags, so their order here is the format: visszaolvas must read
// exactly the same sequence, and a field added to one has to be added to the other at the same
// place.
std::string sorosit(const Feladat_eredmeny& f) {
  std::string ki;
  szoveg_ki(ki, f.id);
  szoveg_ki(ki, f.cim);
  szam_ki(ki, f.pont);
  szam_ki(ki, f.max);
  szam_ki(ki, f.ido);
  szam_ki(ki, static_cast<double>(f.halmazon.size()));
  for (bool j : f.halmazon)
    szam_ki(ki, j ? 1 : 0);
  szam_ki(ki, static_cast<double>(f.okok.size()));
  for (const Ok& ok : f.okok) {
    szam_ki(ki, static_cast<double>(ok.fajta));
    szam_ki(ki, static_cast<double>(ok.halmaz));
    szoveg_ki(ki, ok.tanarnak);
    szoveg_ki(ki, ok.diaknak);
    lista_ki(ki, ok.hianyzo);
    lista_ki(ki, ok.folosleg);
    szam_ki(ki, static_cast<double>(ok.hianyzo_db));
    szam_ki(ki, static_cast<double>(ok.folosleg_db));
  }
  return ki;
}

// Reads one result and leaves the view just behind it, so several can stand one after another. On
// false, f may be partly filled and the view partly consumed, so neither should be used further.
bool visszaolvas(std::string_view& be, Feladat_eredmeny& f) {
  std::size_t n = 0;
  if (!szoveg_be(be, f.id) || !szoveg_be(be, f.cim) || !szam_be(be, f.pont) ||
      !szam_be(be, f.max) || !szam_be(be, f.ido) || !meret_be(be, n))
    return false;
  f.halmazon.assign(n, false);
  for (std::size_t i = 0; i < n; ++i) {
    double j = 0;
    if (!szam_be(be, j)) return false;
    f.halmazon[i] = j != 0;
  }
  if (!meret_be(be, n)) return false;
  // The kind given here is a placeholder, replaced once all the other fields of the reason have
  // been read.
  f.okok.assign(n, Ok{Ok_fajta::sorok});
  for (Ok& ok : f.okok) {
    std::size_t fajta = 0;
    if (!meret_be(be, fajta) || !meret_be(be, ok.halmaz) || !szoveg_be(be, ok.tanarnak) ||
        !szoveg_be(be, ok.diaknak) || !lista_be(be, ok.hianyzo) || !lista_be(be, ok.folosleg) ||
        !meret_be(be, ok.hianyzo_db) || !meret_be(be, ok.folosleg_db))
      return false;
    ok.fajta = static_cast<Ok_fajta>(fajta);
  }
  return true;
}
