// relalg_hints.cpp — the relalg-hints program: a script's diagnostics, each
// where the script takes a path that follows the rules but may surprise,
// over the engine library.
#include <cstdlib>
#include <iostream>
#include <new>
#include <optional>
#include <variant>

#include "konzol.h"
#include "tipp_parancs.h"

int main(int argc, char** argv) {
  szalakat_szetoszt();
  const auto ertelmezett =
      tipp_parancs_ertelmez(std::vector<std::string>(argv + 1, argv + argc), std::getenv("LANG"));
  if (const std::string* hiba = std::get_if<std::string>(&ertelmezett)) {
    std::cerr << "relalg-hints: " << *hiba << "\n" << tipp_sugo;
    return 2;
  }
  const Tipp_parancs& p = std::get<Tipp_parancs>(ertelmezett);
  if (p.mod == Tipp_parancs::Mod::sugo) {
    std::cout << tipp_sugo;
    return 0;
  }
  if (p.mod == Tipp_parancs::Mod::verzio) {
    std::cout << "relalg-hints " RELALG_VERSION "\n";
    return 0;
  }
  std::optional<std::string> szkript = fajlt_olvas(p.szkript);
  if (!szkript) {
    std::cerr << "relalg-hints: cannot read " << p.szkript << "\n";
    return 2;
  }
  try {
    bool volt_tipp = false;
    utf8_konzolra(tippek_kiirva(p, std::move(*szkript), volt_tipp));
    return volt_tipp ? 1 : 0;
  } catch (const std::bad_alloc&) {
    std::cerr << "relalg-hints: out of memory\n";
    return 3;
  }
}
