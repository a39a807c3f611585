// konzol.cpp — the console and the command line on POSIX and on Windows.
//
// POSIX: names are bytes, passed on unconverted; the program's texts are
// Windows-1250, or UTF-8 on a terminal whose locale is UTF-8.
//
// Windows: a console gets characters (WriteConsoleW, ReadConsoleW), so the
// texts read right whatever the console's code page, and typed names may hold
// any letter. Names come from the wide-character command line. Bytes that
// stand for names outside a console (input or output redirected) are in the
// ANSI code page, the encoding Windows programs use for narrow file names.
#include "konzol.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "parhuzamos.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <shellapi.h>
#elif __has_include(<unistd.h>)
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#define RELALG_POSIX 1
#endif
#ifdef __linux__
#include <sched.h>
#endif

namespace {

void bajtokat_ir(std::string_view bajtok) {
  std::cout << bajtok << std::flush;
}

// The names as bytes, unconverted.
std::optional<Fajlnevek> bajt_argumentumok(int argc, char** argv) {
  if (argc < 3) return std::nullopt;
  return Fajlnevek{argv[1], argv[2]};
}

void bajtokat_olvas(std::string& be, std::string& ki) {
  std::cin >> be >> ki;
}

}  // namespace

#ifdef _WIN32

namespace {

constexpr UINT windows_1250 = 1250;

bool konzol(DWORD szabvanyos) {
  DWORD mod = 0;
  return GetConsoleMode(GetStdHandle(szabvanyos), &mod) != 0;
}

std::wstring szelesre(std::string_view bajtok, UINT kodlap) {
  if (bajtok.empty()) return {};
  const int hossz = static_cast<int>(bajtok.size());
  const int szeles_hossz = MultiByteToWideChar(kodlap, 0, bajtok.data(), hossz, nullptr, 0);
  std::wstring ki(static_cast<std::size_t>(szeles_hossz), L'\0');
  MultiByteToWideChar(kodlap, 0, bajtok.data(), hossz, ki.data(), szeles_hossz);
  return ki;
}

std::string keskenyre(std::wstring_view szoveg, UINT kodlap) {
  if (szoveg.empty()) return {};
  const int hossz = static_cast<int>(szoveg.size());
  const int keskeny_hossz =
      WideCharToMultiByte(kodlap, 0, szoveg.data(), hossz, nullptr, 0, nullptr, nullptr);
  std::string ki(static_cast<std::size_t>(keskeny_hossz), '\0');
  WideCharToMultiByte(kodlap, 0, szoveg.data(), hossz, ki.data(), keskeny_hossz, nullptr, nullptr);
  return ki;
}

// One text for standard output, given both ways: as characters for a
// console, as bytes for a file or a pipe.
void kiir(std::wstring_view karakterek, std::string_view bajtok) {
  if (!konzol(STD_OUTPUT_HANDLE)) {
    bajtokat_ir(bajtok);
    return;
  }
  DWORD irt = 0;
  WriteConsoleW(GetStdHandle(STD_OUTPUT_HANDLE), karakterek.data(),
                static_cast<DWORD>(karakterek.size()), &irt, nullptr);
}

// The blanks that end a typed name, as for a name read from bytes.
bool elvalaszto(wchar_t c) {
  return c == L' ' || (c >= L'\t' && c <= L'\r');
}

// Reads typed characters until two names are complete or input ends
// (Ctrl+Z, as for every console program).
void konzolrol_olvas(std::wstring& be, std::wstring& ki) {
  std::wstring* nev = &be;
  wchar_t puffer[256];
  DWORD olvasott = 0;
  while (ReadConsoleW(GetStdHandle(STD_INPUT_HANDLE), puffer, 256, &olvasott, nullptr) &&
         olvasott > 0) {
    for (DWORD i = 0; i < olvasott; ++i) {
      const wchar_t c = puffer[i];
      if (c == L'\x1A') return;
      if (!elvalaszto(c)) {
        nev->push_back(c);
      } else if (!nev->empty()) {
        if (nev == &ki) return;
        nev = &ki;
      }
    }
  }
}

}  // namespace

void konzolra(std::string_view szoveg) {
  kiir(szelesre(szoveg, windows_1250), szoveg);
}

std::optional<Fajlnevek> parancssori_nevek(int argc, char** argv) {
  int darab = 0;
  if (wchar_t** argumentumok = CommandLineToArgvW(GetCommandLineW(), &darab)) {
    std::optional<Fajlnevek> nevek;
    if (darab >= 3) nevek = Fajlnevek{argumentumok[1], argumentumok[2]};
    LocalFree(argumentumok);
    return nevek;
  }
  return bajt_argumentumok(argc, argv);
}

Fajlnevek begepelt_nevek() {
  if (konzol(STD_INPUT_HANDLE)) {
    std::wstring be, ki;
    konzolrol_olvas(be, ki);
    kiir(be + ki, keskenyre(be + ki, CP_ACP));
    return {be, ki};
  }
  std::string be, ki;
  bajtokat_olvas(be, ki);
  kiir(szelesre(be + ki, CP_ACP), be + ki);
  return {szelesre(be, CP_ACP), szelesre(ki, CP_ACP)};
}

#else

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

}  // namespace

void konzolra(std::string_view szoveg) {
  static const bool utf8_kell = utf8_terminal();
  bajtokat_ir(utf8_kell ? utf8(szoveg) : std::string(szoveg));
}

std::optional<Fajlnevek> parancssori_nevek(int argc, char** argv) {
  return bajt_argumentumok(argc, argv);
}

Fajlnevek begepelt_nevek() {
  std::string be, ki;
  bajtokat_olvas(be, ki);
  bajtokat_ir(be + ki);
  return {be, ki};
}

#endif

// Child processes, for relalg-grade's time limits.
std::optional<std::string> fajlt_olvas(const std::filesystem::path& nev) {
  std::error_code hiba;
  if (std::filesystem::is_directory(nev, hiba)) return std::nullopt;
  std::ifstream be(nev, std::ios::binary);
  if (!be) return std::nullopt;
  std::string s{std::istreambuf_iterator<char>(be), {}};
  if (be.bad()) return std::nullopt;
  return s;
}

#ifdef RELALG_POSIX

namespace {

void mind_kiir(int fd, std::string_view s) {
  while (!s.empty()) {
    const ssize_t n = write(fd, s.data(), s.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) _exit(4);
    s.remove_prefix(static_cast<std::size_t>(n));
  }
}

std::string mind_beolvas(int fd) {
  std::string ki;
  char puffer[65536];
  for (;;) {
    const ssize_t n = read(fd, puffer, sizeof puffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return ki;
    ki.append(puffer, static_cast<std::size_t>(n));
  }
}

}  // namespace

void utf8_konzolra(std::string_view szoveg) {
  bajtokat_ir(szoveg);
}

Gyerek_futas gyerekben(const std::function<void(const Kuldo&, const Ora&)>& munka) {
  Gyerek_futas f;
  int cso[2];
  if (pipe(cso) != 0) {
    f.rendben = false;
    return f;
  }
  std::cout.flush();
  const pid_t pid = fork();
  if (pid == 0) {
    close(cso[0]);
    signal(SIGALRM, SIG_DFL);
    const Kuldo kuld = [&](std::string_view s) { mind_kiir(cso[1], s); };
    const Ora ora = [](unsigned mp) { alarm(mp); };
    try {
      munka(kuld, ora);
    } catch (...) {
      _exit(3);
    }
    _exit(0);  // without flushing what the parent's buffers held at the fork
  }
  close(cso[1]);
  if (pid > 0) f.kimenet = mind_beolvas(cso[0]);
  close(cso[0]);
  int allapot = 0;
  if (pid < 0 || waitpid(pid, &allapot, 0) != pid) {
    f.rendben = false;
    return f;
  }
  f.lejart = WIFSIGNALED(allapot) && WTERMSIG(allapot) == SIGALRM;
  f.rendben = WIFEXITED(allapot) && WEXITSTATUS(allapot) == 0;
  return f;
}

bool van_idokorlat() {
  return true;
}

#else

Gyerek_futas gyerekben(const std::function<void(const Kuldo&, const Ora&)>& munka) {
  Gyerek_futas f;
  munka([&](std::string_view s) { f.kimenet += s; }, [](unsigned) {});
  return f;
}

bool van_idokorlat() {
  return false;
}

#ifdef _WIN32
void utf8_konzolra(std::string_view szoveg) {
  kiir(szelesre(szoveg, CP_UTF8), szoveg);
}
#else
void utf8_konzolra(std::string_view szoveg) {
  bajtokat_ir(szoveg);
}
#endif

#endif

#ifdef __linux__

namespace {

// Moves the calling thread off core `keszito` while it runs there, to one
// of the other cores it may use, then lets it use every one of them again.
void keszitotol_el(int keszito) {
  if (keszito < 0 || sched_getcpu() != keszito) return;
  cpu_set_t mind;
  if (sched_getaffinity(0, sizeof mind, &mind) != 0) return;
  cpu_set_t masok = mind;
  CPU_CLR(keszito, &masok);
  if (CPU_COUNT(&masok) == 0) return;
  if (sched_setaffinity(0, sizeof masok, &masok) == 0) sched_setaffinity(0, sizeof mind, &mind);
}

}  // namespace

std::function<void()> keszitotol_elmozdul() {
  const int keszito = sched_getcpu();
  return [keszito] { keszitotol_el(keszito); };
}

void szalakat_szetoszt() {
  szalak_elhelyezese(keszitotol_elmozdul);
}

#else

std::function<void()> keszitotol_elmozdul() {
  return [] {};
}

void szalakat_szetoszt() {}

#endif
