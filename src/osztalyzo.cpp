// osztalyzo.cpp — relalg-grade's run over the engine library.
#include "osztalyzo.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <variant>

#include "beadas.h"
#include "diakpeldany.h"
#include "jelentes.h"
#include "konzol.h"
#include "lapellenorzes.h"
#include "osztaly.h"
#include "sha256.h"

#ifndef RELALG_VERSION
// Runs a whole relalg-grade command and returns its exit code. osztalyoz answers help and version
// at once; otherwise it reads the sheet and branches to checking it, writing the student copy or
// grading. Grading gathers the submissions in beadasok, grades each through ertekeles, builds the
// report in jelentes and hands the text to kiad. Tasks run in child processes when a time limit is
// set and can be kept, else in this process. A submission that cannot be read becomes a failed
// result rather than ending the run.
#define RELALG_VERSION "unknown"
#endif

namespace fs = std::filesystem;

namespace {

constexpr std::uintmax_t legnagyobb_beadas = 16 << 20;  // larger files carry no sheet

// The result to -o FILE (a temporary file renamed over it, so that a reader
// never sees half of it) or to standard output.
bool kiad(const Osztalyzo_parancs& p, const std::string& szoveg) {
  if (p.kimenet.empty()) {
    utf8_konzolra(szoveg);
    return true;
  }
  const fs::path ideiglenes = p.kimenet + ".part";
  {
    std::ofstream ki(ideiglenes, std::ios::binary | std::ios::trunc);
    ki << szoveg;
    // Closing flushes what is still buffered, so the test after it also sees a write that failed
    // late; otherwise a cut-off file could be renamed over the old result.
    ki.close();
    if (!ki) return false;
  }
  std::error_code hiba;
  fs::rename(ideiglenes, p.kimenet, hiba);
  return !hiba;
}

// Returns the exit code for the list: 2 when it holds something, else 0. ellenorzes drops the code
// for warnings, so a sheet with warnings alone still gives 0.
int hibak_kiirasa(const std::string& lap, const std::vector<Laphiba>& hibak, const char* fajta) {
  for (const Laphiba& h : hibak)
    std::cerr << lap << ":" << h.sor << ": " << fajta << ": " << h.szoveg << "\n";
  return hibak.empty() ? 0 : 2;
}

int ellenorzes(const Osztalyzo_parancs& p, const Ertekelo& e) {
  const Lapellenorzes l = lapot_ellenoriz(e);
  hibak_kiirasa(p.lap, l.figyelmeztetesek, "warning");
  const int kod = hibak_kiirasa(p.lap, l.hibak, "error");
  std::cerr << p.lap << ": " << l.hibak.size() << " errors, " << l.figyelmeztetesek.size()
            << " warnings\n";
  return kod;
}

int diakpeldany_iras(const Osztalyzo_parancs& p, const std::string& szoveg, const Ertekelo& e) {
  auto peldany = diakpeldany(szoveg, e);
  if (const auto* hiba = std::get_if<Diakpeldany_hiba>(&peldany)) {
    std::cerr << "relalg-grade: " << hiba->szoveg << "\n";
    return 2;
  }
  return kiad(p, std::get<std::string>(peldany)) ? 0 : 2;
}

// The tasks graded one by one in a child process, each under the time
// limit; after a task that ran out of time, a new child grades the rest.
std::vector<Feladat_eredmeny> hatarral(const Ertekelo& e, const Beadas& b,
                                       const std::vector<const Feladat*>& feladatok) {
  std::vector<Feladat_eredmeny> kesz;
  while (kesz.size() < feladatok.size()) {
    // The child starts at the first task not yet settled. With 5 tasks and a child that runs out
    // of time in the third, results 0 and 1 are read back, leallt fills in index 2, and the next
    // child starts with tol = 3.
    const std::size_t tol = kesz.size();
    const Gyerek_futas g = gyerekben([&](const Kuldo& kuld, const Ora& ora) {
      for (std::size_t i = tol; i < feladatok.size(); ++i) {
        // The clock is set anew for each task and set to 0 before sending, so a slow task takes no
        // time from the next one.
        ora(e.korlatok().idokorlat);
        const std::string r = sorosit(beadas_feladata(e, b, *feladatok[i]));
        ora(0);
        kuld(r);
      }
    });
    std::string_view be = g.kimenet;
    Feladat_eredmeny r;
    while (kesz.size() < feladatok.size() && visszaolvas(be, r))
      kesz.push_back(std::move(r));
    // The first task without a result is recorded as stopped if the child ran out of time, ended
    // badly or delivered nothing new. The last case keeps the loop finite: each round adds at
    // least one result.
    if (kesz.size() < feladatok.size() && (kesz.size() == tol || g.lejart || !g.rendben))
      kesz.push_back(e.leallt(*feladatok[kesz.size()], g.lejart));
  }
  return kesz;
}

Beadas_eredmenye ertekeles(const Osztalyzo_parancs& p, const Ertekelo& e, const Beadas& b) {
  if (p.korlatok.idokorlat == 0 || !van_idokorlat()) return beadast_ertekel(e, b, p.feladat);
  std::vector<const Feladat*> feladatok;
  for (const Feladat& f : e.lap().feladatok)
    if (p.feladat.empty() || f.id == p.feladat) feladatok.push_back(&f);
  Beadas_eredmenye r = b.fej;
  r.feladatok = hatarral(e, b, feladatok);
  return r;
}

// A submission that names no file to grade: every task 0.
std::unique_ptr<Beadas> rossz_beadas(const Feladatlap& lap, const std::string& nev,
                                     const std::string& uzenet) {
  auto b = beadast_olvas(lap, nev, "");
  // Assigning rather than appending replaces whatever reading the empty text reported, so the
  // given cause stands alone.
  b->fej.uzenetek = {uzenet};
  return b;
}

bool hordozza(const fs::path& nev, const Feladatlap& lap) {
  std::error_code hiba;
  // On an error file_size returns the largest uintmax_t, which is over the limit, so a file whose
  // size cannot be read is rejected too.
  if (!fs::is_regular_file(nev, hiba) || fs::file_size(nev, hiba) > legnagyobb_beadas) return false;
  const std::optional<std::string> s = fajlt_olvas(nev);
  // The plain search is a cheap filter that spares most parsing. The parse decides, since the id
  // may stand elsewhere in the text or inside a longer one: hf1 is also found in hf12.
  return s && s->find(lap.azonosito) != std::string::npos &&
         lapot_olvas(*s).azonosito == lap.azonosito;
}

// The files in a folder (and below it) that carry the sheet's id, in name order.
std::vector<std::string> hordozok(const fs::path& mappa, const Feladatlap& lap) {
  std::vector<std::string> nevek;
  std::error_code hiba;
  for (auto it = fs::recursive_directory_iterator(mappa, hiba); !hiba && it != fs::end(it);
       it.increment(hiba))
    if (hordozza(it->path(), lap)) nevek.push_back(it->path().string());
  // Directory iteration has no set order; sorting keeps the order of the results repeatable.
  std::sort(nevek.begin(), nevek.end());
  return nevek;
}

std::unique_ptr<Beadas> fajlbol(const Feladatlap& lap, const std::string& nev) {
  const std::optional<std::string> s = fajlt_olvas(nev);
  if (!s) return rossz_beadas(lap, nev, "cannot read the submission " + nev);
  return beadast_olvas(lap, nev, *s);
}

// The submissions the command line names: a folder stands for the one file
// in it that carries the sheet's id, or, for a class run in text, CSV or
// JUnit, for every such file.
std::vector<std::unique_ptr<Beadas>> beadasok(const Osztalyzo_parancs& p, const Feladatlap& lap) {
  std::vector<std::unique_ptr<Beadas>> bk;
  // These are the formats in which jelentes can report several submissions; --task rules a class
  // run out.
  const bool osztaly_lehet =
      p.feladat.empty() && (p.formatum == "text" || p.formatum == "csv" || p.formatum == "junit");
  std::error_code hiba;
  for (const std::string& nev : p.beadasok) {
    if (!fs::is_directory(nev, hiba)) {
      bk.push_back(fajlbol(lap, nev));
      continue;
    }
    const std::vector<std::string> talalt = hordozok(nev, lap);
    // A single match is taken in any format. Several are taken only when the folder is the sole
    // SUBMISSION: with 3 matches and a second name on the command line, the folder becomes one
    // failed submission that tells the count.
    if (talalt.size() == 1 || (osztaly_lehet && p.beadasok.size() == 1 && !talalt.empty())) {
      for (const std::string& t : talalt)
        bk.push_back(fajlbol(lap, t));
    } else {
      bk.push_back(rossz_beadas(lap, nev,
                                talalt.empty()
                                    ? "no file in " + nev + " carries sheet=" + lap.azonosito
                                    : std::to_string(talalt.size()) + " files in " + nev +
                                          " carry sheet=" + lap.azonosito + "; submit one"));
    }
  }
  return bk;
}

std::string jelentes(const Osztalyzo_parancs& p, const Jelentes_fej& fej,
                     const std::vector<Beadas_eredmenye>& eredmenyek,
                     const std::optional<std::string>& regi_csv) {
  // The order matters: CSV and JUnit take all results, and the summary must catch more than one
  // before the formats below, which read only eredmenyek[0]. There must be at least one result;
  // beadasok adds one or more for each name.
  if (p.formatum == "csv") return csv_jelentes(fej, eredmenyek);
  if (p.formatum == "junit") return junit_jelentes(fej, eredmenyek);
  if (eredmenyek.size() > 1) return osztaly_osszegzes(fej, eredmenyek, regi_csv);
  if (p.formatum == "gradescope") return gradescope_jelentes(fej, eredmenyek[0]);
  if (p.formatum == "prairielearn") return prairielearn_jelentes(fej, eredmenyek[0]);
  if (p.formatum == "coderunner") return coderunner_jelentes(fej, eredmenyek[0]);
  return szoveges_jelentes(fej, eredmenyek[0]);
}

int osztalyozas(const Osztalyzo_parancs& p, const Ertekelo& e, const std::string& lapszoveg) {
  const Feladatlap& lap = e.lap();
  if (!p.feladat.empty() && !lap.feladat(p.feladat)) {
    std::cerr << "relalg-grade: the sheet has no task " << p.feladat << "\n";
    return 2;
  }
  std::optional<std::string> regi_csv;
  // The earlier CSV is read before grading, so a wrong name ends the run before the long work.
  // Without --compare regi_csv stays empty.
  if (!p.osszevetes.empty() && !(regi_csv = fajlt_olvas(p.osszevetes))) {
    std::cerr << "relalg-grade: cannot read " << p.osszevetes << "\n";
    return 2;
  }
  for (const Feladat& f : lap.feladatok)  // once, before any child process
    for (std::size_t h = 0; h < e.halmazok(); ++h)
      e.referencia(f, h);
  std::vector<std::unique_ptr<Beadas>> bk;
  if (p.valasz_bemenetrol)
    bk.push_back(
        valaszt_fogad(lap, p.feladat, std::string{std::istreambuf_iterator<char>(std::cin), {}}));
  else
    bk = beadasok(p, lap);
  std::vector<Beadas_eredmenye> eredmenyek;
  bool mind_jo = true;
  for (const auto& b : bk) {
    eredmenyek.push_back(ertekeles(p, e, *b));
    mind_jo = mind_jo && eredmenyek.back().mind_atment();
  }
  const Jelentes_fej fej{RELALG_VERSION, sha256_hex(lapszoveg), &lap};
  if (!kiad(p, jelentes(p, fej, eredmenyek, regi_csv))) {
    std::cerr << "relalg-grade: cannot write " << p.kimenet << "\n";
    return 2;
  }
  return mind_jo ? 0 : 1;
}

}  // namespace

int osztalyoz(const Osztalyzo_parancs& p) {
  if (p.mod == Osztalyzo_parancs::Mod::sugo) {
    std::cout << osztalyzo_sugo;
    return 0;
  }
  if (p.mod == Osztalyzo_parancs::Mod::verzio) {
    std::cout << "relalg-grade " << RELALG_VERSION << "\n";
    return 0;
  }
  const std::optional<std::string> lapszoveg = fajlt_olvas(p.lap);
  if (!lapszoveg) {
    std::cerr << "relalg-grade: cannot read the sheet " << p.lap << "\n";
    return 2;
  }
  const Feladatlap lap = lapot_olvas(*lapszoveg);
  const Ertekelo e(lap, p.korlatok);
  // Checking comes before the test on lap.hibak because ellenorzes prints errors itself, with the
  // warnings and totals; the other modes stop at an invalid sheet.
  if (p.mod == Osztalyzo_parancs::Mod::ellenoriz) return ellenorzes(p, e);
  if (!lap.hibak.empty()) {
    hibak_kiirasa(p.lap, lap.hibak, "error");
    return 2;
  }
  if (p.mod == Osztalyzo_parancs::Mod::diakpeldany) return diakpeldany_iras(p, *lapszoveg, e);
  return osztalyozas(p, e, *lapszoveg);
}
