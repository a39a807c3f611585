// lekepezes.cpp — the script file mapped into memory, on POSIX and on
// Windows; elsewhere the caller reads it.
//
// POSIX: the file is mapped privately and for reading only, its pages read
// in by the mapping call itself (MAP_POPULATE, where there is one): of a
// writable mapping, that call would copy every page. A script whose line
// ends must be rewritten makes the mapping writable first, and its pages
// are copied then. The mapping stays in use as long as a table keeps rows
// in the script's text, and another program may cut the file short
// meanwhile: touching a page past the new end raises SIGBUS.
// The handler puts zeros in place of the lost pages, so the run ends, and
// the program reports the input as unreadable (lekepezes_serult).
//
// Windows: the file is opened without sharing it for writing and mapped
// copy-on-write; a mapped file cannot be cut short there.
#include <atomic>
#include <cstdint>
#include <limits>

#include "konzol.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#elif __has_include(<sys/mman.h>)
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#define RELALG_POSIX 1
#endif

namespace {

[[maybe_unused]] bool elfer(std::uintmax_t meret) {
  return meret > 0 && meret <= std::numeric_limits<std::size_t>::max();
}

}  // namespace

#ifdef RELALG_POSIX

#ifndef MAP_POPULATE
#define MAP_POPULATE 0
#endif

namespace {

// The one mapping in use (one at a time: a second file is read instead),
// and whether pages of it were lost. The SIGBUS handler reads these.
std::atomic<char*> terkep_eleje{nullptr};
std::atomic<std::size_t> terkep_hossza{0};
std::size_t lapmeret = 0;
volatile std::sig_atomic_t serult = 0;

void sigbus(int, siginfo_t* info, void*) {
  char* const cim = static_cast<char*>(info->si_addr);
  char* const eleje = terkep_eleje.load();
  const std::size_t hossz = terkep_hossza.load();
  if (eleje != nullptr && cim >= eleje && cim < eleje + hossz) {
    char* const lap = eleje + static_cast<std::size_t>(cim - eleje) / lapmeret * lapmeret;
    const std::size_t maradek = static_cast<std::size_t>(eleje + hossz - lap);
    if (mmap(lap, maradek, PROT_READ | PROT_WRITE, MAP_FIXED | MAP_PRIVATE | MAP_ANONYMOUS, -1,
             0) != MAP_FAILED) {
      serult = 1;
      return;
    }
  }
  // Not ours: the default action, as the faulting access runs again.
  std::signal(SIGBUS, SIG_DFL);
}

void sigbus_kezelo() {
  static const bool telepitve = [] {
    struct sigaction kezelo {};
    kezelo.sa_sigaction = sigbus;
    kezelo.sa_flags = SA_SIGINFO;
    sigemptyset(&kezelo.sa_mask);
    return sigaction(SIGBUS, &kezelo, nullptr) == 0;
  }();
  (void)telepitve;
}

std::optional<Szkript> lekepez(int fd, std::size_t meret) {
  void* const terkep = mmap(nullptr, meret, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
  if (terkep == MAP_FAILED) return std::nullopt;
  struct stat utana {};
  if (fstat(fd, &utana) != 0 || static_cast<std::uintmax_t>(utana.st_size) != meret) {
    munmap(terkep, meret);  // it changed meanwhile: read what it holds now
    return std::nullopt;
  }
  char* const eleje = static_cast<char*>(terkep);
  lapmeret = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  sigbus_kezelo();
  terkep_hossza = meret;
  terkep_eleje = eleje;
  auto felszabadit = [meret](char* p) {
    terkep_eleje = nullptr;
    munmap(p, meret);
  };
  auto irhatova = [eleje, meret] {
    if (mprotect(eleje, meret, PROT_READ | PROT_WRITE) != 0) return false;
#ifdef MADV_POPULATE_WRITE
    // The copies taken at once rather than a fault per page; where the
    // kernel cannot, the faults take them.
    madvise(eleje, meret, MADV_POPULATE_WRITE);
#endif
    return true;
  };
  return Szkript(std::shared_ptr<char>(eleje, felszabadit), meret, irhatova);
}

}  // namespace

std::optional<Szkript> lekepezve(const std::filesystem::path& nev) {
  // Only a regular file is opened here: opening a FIFO would wait for its
  // writer, and closing it again could cut the writer off.
  struct stat elotte {};
  if (terkep_eleje.load() != nullptr || stat(nev.c_str(), &elotte) != 0 || !S_ISREG(elotte.st_mode))
    return std::nullopt;
  const int fd = open(nev.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  std::optional<Szkript> szkript;
  struct stat adatok {};
  if (fstat(fd, &adatok) == 0 && S_ISREG(adatok.st_mode) &&
      elfer(static_cast<std::uintmax_t>(adatok.st_size)))
    szkript = lekepez(fd, static_cast<std::size_t>(adatok.st_size));
  close(fd);
  return szkript;
}

bool lekepezes_serult() {
  return serult != 0;
}

#elif defined(_WIN32)

namespace {

std::optional<Szkript> lekepez(HANDLE fajl, std::size_t meret) {
  const HANDLE terkep = CreateFileMappingW(fajl, nullptr, PAGE_WRITECOPY, 0, 0, nullptr);
  if (terkep == nullptr) return std::nullopt;
  void* const nezet = MapViewOfFile(terkep, FILE_MAP_COPY, 0, 0, 0);
  CloseHandle(terkep);  // the view keeps the mapping
  if (nezet == nullptr) return std::nullopt;
  auto felszabadit = [](char* p) { UnmapViewOfFile(p); };
  return Szkript(std::shared_ptr<char>(static_cast<char*>(nezet), felszabadit), meret);
}

}  // namespace

std::optional<Szkript> lekepezve(const std::filesystem::path& nev) {
  const HANDLE fajl = CreateFileW(nev.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (fajl == INVALID_HANDLE_VALUE) return std::nullopt;
  std::optional<Szkript> szkript;
  LARGE_INTEGER meret{};
  if (GetFileType(fajl) == FILE_TYPE_DISK && GetFileSizeEx(fajl, &meret) &&
      elfer(static_cast<std::uintmax_t>(meret.QuadPart)))
    szkript = lekepez(fajl, static_cast<std::size_t>(meret.QuadPart));
  CloseHandle(fajl);
  return szkript;
}

bool lekepezes_serult() {
  return false;
}

#else

std::optional<Szkript> lekepezve(const std::filesystem::path&) {
  return std::nullopt;
}

bool lekepezes_serult() {
  return false;
}

#endif
