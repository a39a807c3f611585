// jelentes.h — a grading's result in each output format: text for people,
// results.json for Gradescope and for PrairieLearn, JUnit XML, CSV for a
// class, and CodeRunner's JSON for one task. Every format names the sheet,
// its digest and the program's version. All texts are UTF-8.
//
// The text format is the teacher's and shows everything; the formats that
// reach students (Gradescope, PrairieLearn, CodeRunner, JUnit) never show a
// hidden data set's rows.
#pragma once

#include <string>
#include <vector>

#include "ertekeles.h"

struct Jelentes_fej {
  std::string program_verzio;
  std::string lap_kivonat;  // SHA-256 of the sheet's file
  const Feladatlap* lap;
};

std::string szoveges_jelentes(const Jelentes_fej& fej, const Beadas_eredmenye& b);
std::string gradescope_jelentes(const Jelentes_fej& fej, const Beadas_eredmenye& b);
std::string prairielearn_jelentes(const Jelentes_fej& fej, const Beadas_eredmenye& b);
std::string coderunner_jelentes(const Jelentes_fej& fej, const Beadas_eredmenye& b);
std::string junit_jelentes(const Jelentes_fej& fej, const std::vector<Beadas_eredmenye>& bk);
std::string csv_jelentes(const Jelentes_fej& fej, const std::vector<Beadas_eredmenye>& bk);

// A number of points as people write it: 2, 0.5, 1.25.
std::string pontszam_szoveg(double pont);
std::string csv_mezo(std::string_view s);
