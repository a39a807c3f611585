// ertekeles.h — grading answers against a sheet. A task is graded on the
// shown data and on each hidden data set: the script is that set's tables,
// then the task's lines, and the last line's result must be a table whose
// attributes and rows match the reference answer's, made with allowed
// operators and conditions only. A task of a student copy holds no
// reference answer, only its expected result's digest on the shown data;
// it is graded on the shown data by that digest.
//
// Every failure is a reason. A reason keeps two texts: the teacher's, with
// everything, and the student's, which never shows a hidden set's rows.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "feladatlap.h"
#include "lapfuttatas.h"

enum class Ok_fajta {
  sorok,            // rows missing or extra
  attributumok,     // attributes missing or extra
  uzenet,           // the answer line gave a message
  tiltott,          // an operator or a condition not allowed
  nincs_valasz,     // no expression line
  hibas_valasz,     // lines that cannot run: a table block, bad text
  tul_nagy,         // more rows than --max-rows
  ido,              // longer than --timeout
  hianyzo_feladat,  // the submission has no block for the task
  masik_lap         // the submission is of another sheet or version
};

struct Ok {
  explicit Ok(Ok_fajta f) : fajta(f) {}
  Ok_fajta fajta;
  std::size_t halmaz = 0;                      // 0 for the shown data, k for hidden set k
  std::string tanarnak;                        // UTF-8, everything
  std::string diaknak;                         // UTF-8, what a student may read
  std::vector<std::string> hianyzo, folosleg;  // up to 10 rows each (UTF-8)
  std::size_t hianyzo_db = 0, folosleg_db = 0;
};

struct Feladat_eredmeny {
  Feladat_eredmeny() = default;
  explicit Feladat_eredmeny(const Feladat& f) : id(f.id), cim(f.cim), max(f.beallitasok.pontok) {}
  std::string id, cim;
  double pont = 0, max = 0;
  std::vector<Ok> okok;        // empty when it passed
  std::vector<bool> halmazon;  // per data set: whether it passed there
  double ido = 0;              // seconds its grading took
  bool atment() const { return okok.empty(); }
};

struct Beadas_eredmenye {
  std::string fajl;
  std::string azonosito, verzio;      // as the submission names its sheet
  std::vector<std::string> uzenetek;  // about the submission as a whole
  std::vector<std::string> talalt;    // the task ids it has answer blocks for
  bool olvashatatlan = false;         // no task could be read from it at all
  std::vector<Feladat_eredmeny> feladatok;
  double pont() const;
  double max() const;
  bool mind_atment() const;
};

struct Korlatok {
  std::size_t max_sorok = 100000;
  unsigned idokorlat = 10;  // seconds per task; 0 for none
};

// The sheet's data sets as scripts, and each task's reference result on
// each, computed once.
class Ertekelo {
 public:
  Ertekelo(const Feladatlap& lap, Korlatok korlatok);
  const Feladatlap& lap() const { return lap_; }
  const Korlatok& korlatok() const { return korlatok_; }
  std::size_t halmazok() const { return szkriptek_.size(); }
  const std::string& szkript(std::size_t halmaz) const { return szkriptek_[halmaz]; }
  const Futas& referencia(const Feladat& f, std::size_t halmaz) const;

  Feladat_eredmeny ertekel(const Feladat& f, const Valasz& v) const;
  // A task's result when its grading was stopped: by the time limit, or
  // by the run ending abnormally (out of memory).
  Feladat_eredmeny leallt(const Feladat& f, bool idokorlat) const;

 private:
  const Feladatlap& lap_;
  Korlatok korlatok_;
  std::vector<std::string> szkriptek_;
  mutable std::map<std::pair<std::string, std::size_t>, std::shared_ptr<const Futas>> referenciak_;
};

// A row's cells in the given column order, each length-prefixed: equal
// keys are equal rows, whatever the cells hold.
std::string sorkulcs(std::string_view sor, std::size_t oszlopok,
                     const std::vector<std::size_t>& rend);
// The order in which a result's columns line up with the expected ones, by
// name or by place: for each expected column, the result's column.
std::optional<std::vector<std::size_t>> oszloprend(const std::vector<std::string>& vart,
                                                   const std::vector<std::string>& kapott,
                                                   bool helyzeti);
