// main.cpp — the relalg program: takes the script and output file names from
// the command line or the console and runs the script.
//
// Exit codes: 0 after a complete run, 1 when the input cannot be read, 2 when
// the output cannot be opened (or is the input file itself), 3 when writing
// the output fails.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#if __has_include(<unistd.h>)
#include <unistd.h>
#define RELALG_POSIX 1
#endif

#include "szkript.h"
#include "uzenetek.h"

namespace {

// Whether standard output is a terminal whose locale (LC_ALL, else
// LC_CTYPE, else LANG, as the C library chooses it) names UTF-8.
bool utf8_terminal() {
#ifdef RELALG_POSIX
  if (isatty(STDOUT_FILENO) == 0) return false;
  for (const char* valtozo : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* ertek = std::getenv(valtozo);
    if (ertek == nullptr || *ertek == '\0') continue;
    std::string kisbetus(ertek);
    std::transform(kisbetus.begin(), kisbetus.end(), kisbetus.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return kisbetus.find("utf-8") != std::string::npos ||
           kisbetus.find("utf8") != std::string::npos;
  }
#endif
  return false;
}

// The Hungarian letters of Windows-1250 as UTF-8.
std::string utf8(std::string_view szoveg) {
  struct Betu {
    char cp1250;
    const char* utf8;
  };
  static constexpr Betu betuk[] = {
      {'\xE1', "\xC3\xA1"}, {'\xE9', "\xC3\xA9"}, {'\xED', "\xC3\xAD"}, {'\xF3', "\xC3\xB3"},
      {'\xF6', "\xC3\xB6"}, {'\xF5', "\xC5\x91"}, {'\xFA', "\xC3\xBA"}, {'\xFC', "\xC3\xBC"},
      {'\xFB', "\xC5\xB1"}, {'\xC1', "\xC3\x81"}, {'\xC9', "\xC3\x89"}, {'\xCD', "\xC3\x8D"},
      {'\xD3', "\xC3\x93"}, {'\xD6', "\xC3\x96"}, {'\xD5', "\xC5\x90"}, {'\xDA', "\xC3\x9A"},
      {'\xDC', "\xC3\x9C"}, {'\xDB', "\xC5\xB0"}};
  std::string ki;
  for (char c : szoveg) {
    const Betu* b = std::find_if(std::begin(betuk), std::end(betuk),
                                 [c](const Betu& x) { return x.cp1250 == c; });
    if (b == std::end(betuk))
      ki += c;
    else
      ki += b->utf8;
  }
  return ki;
}

void konzolra(std::string_view szoveg) {
  static const bool utf8_kell = utf8_terminal();
  if (utf8_kell)
    std::cout << utf8(szoveg);
  else
    std::cout << szoveg;
  std::cout.flush();
}

bool beolvas(const std::string& nev, std::string& szkript) {
  std::error_code hiba;
  if (std::filesystem::is_directory(nev, hiba)) return false;
  std::ifstream be(nev, std::ios::binary);
  if (!be) return false;
  const auto meret = std::filesystem::file_size(nev, hiba);
  std::size_t darab = hiba ? std::size_t{1} << 16 : static_cast<std::size_t>(meret) + 1;
  for (;;) {
    const std::size_t eddig = szkript.size();
    szkript.resize(eddig + darab);
    be.read(szkript.data() + eddig, static_cast<std::streamsize>(darab));
    szkript.resize(eddig + static_cast<std::size_t>(be.gcount()));
    if (!be) break;
    darab = std::max<std::size_t>(darab, std::size_t{1} << 16);
  }
  return !be.bad();
}

bool ugyanaz_a_fajl(const std::string& a, const std::string& b) {
  std::error_code hiba;
  return std::filesystem::equivalent(a, b, hiba) && !hiba;
}

}  // namespace

int func(const std::string& be_nev, const std::string& ki_nev) {
  std::string szkript;
  if (!beolvas(be_nev, szkript)) {
    konzolra(uzenet::input_hiba);
    return 1;
  }
  if (ugyanaz_a_fajl(be_nev, ki_nev)) {
    konzolra(uzenet::output_hiba);
    return 2;
  }
  std::ofstream ki;
  static char puffer[1 << 20];
  ki.rdbuf()->pubsetbuf(puffer, sizeof puffer);
  ki.open(ki_nev, std::ios::binary | std::ios::trunc);
  if (!ki) {
    konzolra(uzenet::output_hiba);
    return 2;
  }
  futtat(std::move(szkript), ki);
  ki.close();
  if (!ki) {
    konzolra(uzenet::iras_hiba);
    return 3;
  }
  return 0;
}

int main(int argc, char** argv) {
  std::string be_nev, ki_nev;
  if (argc >= 3) {
    be_nev = argv[1];
    ki_nev = argv[2];
  } else {
    konzolra(uzenet::keres);
    std::cin >> be_nev >> ki_nev;
    std::cout << be_nev << ki_nev << std::flush;
  }
  return func(be_nev, ki_nev);
}
