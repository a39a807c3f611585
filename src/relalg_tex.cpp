// relalg_tex.cpp — the relalg-tex program: a script's formulas and result
// tables as one LaTeX or Markdown document, over the engine library.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <variant>

#include "konzol.h"
#include "tex_parancs.h"

namespace {

// True only when the open, the write and the close all succeeded: a failed open sets the stream's
// fail state, which the later calls leave set, so the one test at the end covers every step.
bool fajlba_ir(const std::filesystem::path& nev, const std::string& szoveg) {
  std::ofstream ki(nev, std::ios::binary | std::ios::trunc);
  ki.write(szoveg.data(), static_cast<std::streamsize>(szoveg.size()));
  // Closing flushes what is still buffered, so a write that fails only then, as on a full disk, is
  // seen by the test below.
  ki.close();
  return static_cast<bool>(ki);
}

}  // namespace

int main(int argc, char** argv) {
  szalakat_szetoszt();
  const auto ertelmezett = tex_parancs_ertelmez(std::vector<std::string>(argv + 1, argv + argc));
  if (const std::string* hiba = std::get_if<std::string>(&ertelmezett)) {
    std::cerr << "relalg-tex: " << *hiba << "\n" << tex_sugo;
    return 2;
  }
  const Tex_parancs& p = std::get<Tex_parancs>(ertelmezett);
  if (p.mod == Tex_parancs::Mod::sugo) {
    std::cout << tex_sugo;
    return 0;
  }
  if (p.mod == Tex_parancs::Mod::verzio) {
    std::cout << "relalg-tex " RELALG_VERSION "\n";
    return 0;
  }
  const std::optional<std::string> szkript = fajlt_olvas(p.szkript);
  if (!szkript) {
    std::cerr << "relalg-tex: cannot read " << p.szkript << "\n";
    return 1;
  }
  // The whole document is in memory before the output file is opened and truncated, so an
  // unreadable script leaves an existing output file as it was.
  const std::string szoveg = dokumentum(*szkript, p.beallitasok);
  if (p.kimenet.empty()) {
    utf8_konzolra(szoveg);
    return 0;
  }
  if (!fajlba_ir(p.kimenet, szoveg)) {
    std::cerr << "relalg-tex: cannot write " << p.kimenet << "\n";
    return 3;
  }
  return 0;
}
