// relalg_fuzz.cpp — runs the whole script pipeline on arbitrary bytes.
//
// Built with clang's -fsanitize=fuzzer this is a libFuzzer target; built
// without it (RELALG_FUZZ_VISSZAJATSZAS) it is a plain program that replays
// the files named on its command line, so that every input the fuzzer ever
// found stays a regression case in the ordinary test suite.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "diagnozis.h"
#include "kifejezesfa.h"
#include "szkript.h"

namespace {

// How many data rows and products a script holds: a product multiplies row
// counts, so a few nested products over a few hundred rows ask for more rows
// than any machine holds. Such inputs are not run; everything else is.
bool tul_nagy_szorzat(std::string szkript) {
  double sorok = 1, szorzatok = 0;
  for (std::size_t i = 0; i < szkript.size(); ++i)
    if ((i == 0 || szkript[i - 1] == '\n') &&
        (szkript[i] == '\'' || (szkript[i] >= '0' && szkript[i] <= '9')))
      ++sorok;
  std::erase(szkript, ' ');  // expression lines lose their blanks before keywords are sought
  for (std::size_t i = szkript.find("prod"); i != std::string::npos;
       i = szkript.find("prod", i + 1))
    ++szorzatok;
  double munka = sorok;
  for (int i = 0; i < szorzatok && munka < 1e7; ++i)
    munka *= sorok;
  return munka >= 1e7;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* adat, std::size_t meret) {
  std::string szkript(reinterpret_cast<const char*>(adat), meret);
  if (tul_nagy_szorzat(szkript)) return 0;
  std::ostringstream ki;
  futtat(szkript, ki);
  // Whatever the script holds, the output opens with its echo: every line
  // and a line feed after it (carriage returns before line feeds and a
  // leading byte-order mark dropped).
  std::string visszhang = szkript.starts_with("\xEF\xBB\xBF") ? szkript.substr(3) : szkript;
  for (std::size_t i = visszhang.find("\r\n"); i != std::string::npos;
       i = visszhang.find("\r\n", i))
    visszhang.erase(i, 1);
  if (!std::string_view(ki.str()).starts_with(visszhang + "\n")) std::abort();
  // Recording every line's tree and the diagnostics changes no byte, each
  // tree's root bears the name the line delivered, and every diagnostic
  // stands on a line of the script.
  std::ostringstream fakkal;
  Diagnozisok diagnozisok;
  futtat(
      szkript, fakkal,
      [](std::size_t, std::string_view, const Sor_eredmenye& eredmeny, const Kifejezesfa* fa,
         std::size_t gyoker) {
        if (fa == nullptr || !(fa->csomopontok().at(gyoker).nev == eredmeny.nev)) std::abort();
      },
      true, {}, &diagnozisok);
  if (fakkal.str() != ki.str()) std::abort();
  const auto sorok = static_cast<std::size_t>(std::count(szkript.begin(), szkript.end(), '\n')) + 1;
  for (const Diagnozis& d : diagnozisok.mind()) {
    if (d.sor < 1 || d.sor > sorok || d.oszlop < 1) std::abort();
    diagnozis_szovege(d, Nyelv::angol, true, diagnozisok.utf8);
  }
  return 0;
}

#ifdef RELALG_FUZZ_VISSZAJATSZAS
int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::ifstream be(argv[i], std::ios::binary);
    const std::string adat{std::istreambuf_iterator<char>(be), {}};
    if (!be && !be.eof()) {
      std::cerr << "cannot read " << argv[i] << "\n";
      return 1;
    }
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(adat.data()), adat.size());
  }
  std::cout << "replayed " << argc - 1 << " inputs\n";
  return 0;
}
#endif
