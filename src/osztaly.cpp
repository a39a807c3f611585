// osztaly.cpp — summing up a class run, and comparing it with an earlier one.
#include "osztaly.h"

#include <algorithm>
#include <map>

namespace {

// Turns the graded results of a class run into one plain-text report. osztaly_osszegzes writes the
// header and the averages, has feladat_osszegzes add a block for each task of the sheet, then
// lists the submissions with their scores and messages. When the text of an earlier CSV is given,
// valtozasok appends the score changes, reading that text through csv_tabla and csv_mezok. Data
// passes by arguments and return values, with no shared state.
constexpr std::size_t mutatott_csoportok = 3;  // wrong results listed per task

// A wrong result as it groups with others: the first reason, without the
// line numbers that differ from file to file, on one line.
std::string csoportja(const Feladat_eredmeny& f) {
  // Needs at least one reason in okok; feladat_osszegzes calls this only for results that did not
  // pass.
  std::string s = f.okok.front().tanarnak;
  if (s.starts_with("line ")) {
    s.erase(0, std::min(s.find(' ', 5) + 1, s.size()));  // "line 12 (a helper line) applies"
    // The inner erase drops "(" first and returns s, so ")" is looked up in the shortened text:
    // the example becomes "a helper line applies".
    if (s.starts_with('(')) s.erase(s.erase(0, 1).find(')'), 1);
  }
  std::replace(s.begin(), s.end(), '\n', ' ');
  return s;
}

std::string feladat_osszegzes(const Feladat& f, const std::vector<Beadas_eredmenye>& bk) {
  std::size_t atment = 0, osszes = 0;
  std::map<std::string, std::size_t> csoportok;
  for (const Beadas_eredmenye& b : bk)
    for (const Feladat_eredmeny& e : b.feladatok) {
      if (e.id != f.id) continue;
      ++osszes;
      if (e.atment())
        ++atment;
      else
        ++csoportok[csoportja(e)];
    }
  // Integer division rounds down, so 2 of 3 shows as 66%; a task with no results shows 0% instead
  // of dividing by zero.
  std::string s = f.id + (f.cim.empty() ? "" : ": " + f.cim) + "\n  passed " +
                  std::to_string(atment) + " of " + std::to_string(osszes) + " (" +
                  std::to_string(osszes == 0 ? 0 : 100 * atment / osszes) + "%)\n";
  std::vector<std::pair<std::size_t, std::string>> gyakori;
  for (const auto& [szoveg, db] : csoportok)
    gyakori.emplace_back(db, szoveg);
  // The map hands the reasons over in text order and the sort is stable, so reasons with equal
  // counts keep that order.
  std::stable_sort(gyakori.begin(), gyakori.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  for (std::size_t i = 0; i < gyakori.size() && i < mutatott_csoportok; ++i)
    s += "  " + std::to_string(gyakori[i].first) + "x " + gyakori[i].second + "\n";
  return s;
}

// The fields of one CSV line, quotes undone.
std::vector<std::string> csv_mezok(std::string_view sor) {
  std::vector<std::string> mezok(1);
  bool idezetben = false;
  for (std::size_t i = 0; i < sor.size(); ++i) {
    const char c = sor[i];
    // Inside quotes a doubled quote stands for one, so this test must come before the plain quote
    // below, which would toggle twice and lose it. The line x,"a,""b""" gives the two fields x and
    // a,"b".
    if (c == '"' && idezetben && i + 1 < sor.size() && sor[i + 1] == '"') {
      mezok.back() += '"';
      ++i;
    } else if (c == '"') {
      idezetben = !idezetben;
    } else if (c == ',' && !idezetben) {
      mezok.emplace_back();
    } else if (c != '\r') {
      mezok.back() += c;
    }
  }
  return mezok;
}

// Per file of the earlier run: its fields by column name.
std::map<std::string, std::map<std::string, std::string>> csv_tabla(const std::string& csv) {
  std::map<std::string, std::map<std::string, std::string>> tabla;
  std::vector<std::string> fejlec;
  std::size_t eleje = 0;
  while (eleje < csv.size()) {
    const std::size_t vege = std::min(csv.find('\n', eleje), csv.size());
    std::vector<std::string> mezok = csv_mezok(std::string_view(csv).substr(eleje, vege - eleje));
    eleje = vege + 1;
    if (fejlec.empty()) {
      fejlec = std::move(mezok);
      continue;
    }
    auto& sor = tabla[mezok[0]];
    for (std::size_t i = 0; i < mezok.size() && i < fejlec.size(); ++i)
      sor[fejlec[i]] = mezok[i];
  }
  return tabla;
}

std::string valtozasok(const std::vector<Beadas_eredmenye>& bk, const std::string& regi_csv) {
  const auto regi = csv_tabla(regi_csv);
  std::string s;
  for (const Beadas_eredmenye& b : bk) {
    const auto it = regi.find(b.fajl);
    if (it == regi.end()) continue;
    std::string sor;
    for (const Feladat_eredmeny& e : b.feladatok) {
      const auto r = it->second.find(e.id);
      const std::string most = pontszam_szoveg(e.pont);
      // Scores are compared as the text that pontszam_szoveg writes, not as numbers; a task with
      // no column in the earlier run is passed over, like a file with no row there.
      if (r != it->second.end() && r->second != most)
        sor += " " + e.id + " " + r->second + " -> " + most + ";";
    }
    if (!sor.empty())
      s += "  " + b.fajl + ":" + sor + " total " + it->second.at("total") + " -> " +
           pontszam_szoveg(b.pont()) + "\n";
  }
  return "changed since the earlier run:\n" + (s.empty() ? std::string("  nothing\n") : s);
}

}  // namespace

std::string osztaly_osszegzes(const Jelentes_fej& fej, const std::vector<Beadas_eredmenye>& bk,
                              const std::optional<std::string>& regi_csv) {
  std::string s = "relalg-grade " + fej.program_verzio + ", sheet " + fej.lap->azonosito +
                  (fej.lap->verzio.empty() ? "" : " version " + fej.lap->verzio) + " (digest " +
                  fej.lap_kivonat + ")\n";
  double osszeg = 0, max = 0;
  std::size_t mind_jo = 0;
  for (const Beadas_eredmenye& b : bk) {
    osszeg += b.pont();
    max = std::max(max, b.max());
    mind_jo += b.mind_atment() ? 1 : 0;
  }
  s += std::to_string(bk.size()) + " submissions, average " +
       pontszam_szoveg(bk.empty() ? 0 : osszeg / static_cast<double>(bk.size())) + "/" +
       pontszam_szoveg(max) + ", all tasks right in " + std::to_string(mind_jo) + "\n\n";
  for (const Feladat& f : fej.lap->feladatok)
    s += feladat_osszegzes(f, bk);
  s += "\nsubmissions:\n";
  for (const Beadas_eredmenye& b : bk) {
    s += "  " + b.fajl + "  " + pontszam_szoveg(b.pont()) + "/" + pontszam_szoveg(b.max());
    for (const std::string& u : b.uzenetek)
      s += "  ! " + u;
    s += "\n";
  }
  if (regi_csv) (s += '\n') += valtozasok(bk, *regi_csv);
  return s;
}
