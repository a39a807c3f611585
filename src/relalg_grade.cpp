// relalg_grade.cpp — the relalg-grade program: exercise sheets, grading and
// the teacher's checks on the command line, over the engine library.
#include <iostream>
#include <variant>

#include "konzol.h"
#include "osztalyzo.h"

int main(int argc, char** argv) {
  szalakat_szetoszt();
  const std::vector<std::string> arg(argv + 1, argv + argc);
  const auto parancs = parancs_ertelmez(arg);
  if (const std::string* hiba = std::get_if<std::string>(&parancs)) {
    std::cerr << "relalg-grade: " << *hiba << "\n" << osztalyzo_sugo;
    return 2;
  }
  return osztalyoz(std::get<Osztalyzo_parancs>(parancs));
}
