// main.cpp — the relalg program: takes the script and output file names from
// the command line or the console and runs the script.
//
// Exit codes: 0 after a complete run, 1 when the input cannot be read (or
// was cut short by another program while the run used it), 2 when
// the output cannot be opened (or is the input file itself), 3 when writing
// the output fails, 4 when some expression line ran out of memory (every
// other line's result is written), 5 when the script does not fit in memory.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>

#include "konzol.h"
#include "szkript.h"
#include "uzenetek.h"

namespace {

// The whole input file, where it cannot be mapped. It is read straight
// into storage that nothing filled first; a file whose size cannot be told
// first is gathered in pieces.
std::optional<Szkript> fajlbol(const std::filesystem::path& nev) {
  std::error_code hiba;
  if (std::filesystem::is_directory(nev, hiba)) return std::nullopt;
  std::ifstream be(nev, std::ios::binary);
  if (!be) return std::nullopt;
  const auto meret = std::filesystem::file_size(nev, hiba);
  if (!hiba) {
    Szkript szkript = Szkript::hely(static_cast<std::size_t>(meret));
    be.read(szkript.adat(), static_cast<std::streamsize>(meret));
    szkript.rovidit(static_cast<std::size_t>(be.gcount()));
    if (be.bad()) return std::nullopt;
    if (be.peek() == std::char_traits<char>::eof()) return szkript;
    // More than its size told: it grew meanwhile, or it is a special file.
    const std::string tobbi{std::istreambuf_iterator<char>(be), {}};
    if (be.bad()) return std::nullopt;
    return Szkript(std::string(szkript.adat(), szkript.meret()) + tobbi);
  }
  std::string szoveg{std::istreambuf_iterator<char>(be), {}};
  if (be.bad()) return std::nullopt;
  return Szkript(szoveg);
}

struct Nem_olvashato {};
struct Tul_nagy {};
using Beolvasas = std::variant<Szkript, Nem_olvashato, Tul_nagy>;

Beolvasas beolvas(const std::filesystem::path& nev) {
  try {
    std::optional<Szkript> szkript = lekepezve(nev);
    if (!szkript) szkript = fajlbol(nev);
    if (!szkript) return Nem_olvashato{};
    return std::move(*szkript);
  } catch (const std::bad_alloc&) {
    return Tul_nagy{};
  } catch (const std::length_error&) {
    return Tul_nagy{};
  }
}

bool ugyanaz_a_fajl(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code hiba;
  return std::filesystem::equivalent(a, b, hiba) && !hiba;
}

}  // namespace

int func(const std::filesystem::path& be_nev, const std::filesystem::path& ki_nev) {
  Beolvasas beolvasas = beolvas(be_nev);
  if (std::holds_alternative<Nem_olvashato>(beolvasas)) {
    konzolra(uzenet::input_hiba);
    return 1;
  }
  if (std::holds_alternative<Tul_nagy>(beolvasas)) {
    konzolra(uzenet::tul_nagy);
    return 5;
  }
  if (ugyanaz_a_fajl(be_nev, ki_nev)) {
    konzolra(uzenet::output_hiba);
    return 2;
  }
  std::ofstream ki(ki_nev, std::ios::binary | std::ios::trunc);
  if (!ki) {
    konzolra(uzenet::output_hiba);
    return 2;
  }
  std::size_t memoria_nelkul = 0;
  bool elfert = true;
  try {
    memoria_nelkul = futtat(std::move(std::get<Szkript>(beolvasas)), ki);
  } catch (const std::bad_alloc&) {
    elfert = false;  // the script's tables did not fit
  }
  ki.close();
  if (lekepezes_serult()) {
    konzolra(uzenet::input_hiba);
    return 1;
  }
  if (!ki) {
    konzolra(uzenet::iras_hiba);
    return 3;
  }
  if (!elfert) {
    konzolra(uzenet::tul_nagy);
    return 5;
  }
  if (memoria_nelkul > 0) {
    konzolra(uzenet::memoria_hiba);
    return 4;
  }
  return 0;
}

int main(int argc, char** argv) {
  szalakat_szetoszt();
  std::optional<Fajlnevek> nevek = parancssori_nevek(argc, argv);
  if (!nevek) {
    konzolra(uzenet::keres);
    nevek = begepelt_nevek();
  }
  return func(nevek->be, nevek->ki);
}
