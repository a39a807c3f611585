// parhuzamos.cpp — threads for large scans.
#include "parhuzamos.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <limits>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include "sorolvaso.h"

namespace {

#ifdef RELALG_KIS_DARABOK
// The tests' build: pieces of a row or two, so that the small scripts of
// the tests take the threads' path, in many pieces.
constexpr std::size_t szalakra_legalabb = 1;
constexpr std::size_t legnagyobb_darab = 16;
constexpr std::size_t legalabb_egysegek = 1;
constexpr std::size_t legnagyobb_tartomany = 2;
#else
// A stored text shorter than this is scanned on one thread, and work on
// fewer items than this is done on one: starting a thread would cost more
// than it saves.
constexpr std::size_t szalakra_legalabb = std::size_t{1} << 20;
constexpr std::size_t legnagyobb_darab = std::numeric_limits<std::size_t>::max();
constexpr std::size_t legalabb_egysegek = std::size_t{1} << 16;
constexpr std::size_t legnagyobb_tartomany = std::numeric_limits<std::size_t>::max();
#endif

Szalak_elhelyezese elhelyezes = nullptr;  // set before any scan's threads exist

// The parts per thread that szalak_reszei cuts.
constexpr std::size_t reszek_szalankent = 8;

// A pipeline's pieces on the calling thread alone, in place 0: each done,
// then handed on.
void egyenkent(std::size_t darabok, const std::function<void(std::size_t, std::size_t)>& darabra,
               const std::function<void(std::size_t)>& sorban) {
  for (std::size_t k = 0; k < darabok; ++k) {
    darabra(0, k);
    sorban(0);
  }
}

// The items [0, n) in pieces of about `darabmeret`, by a pipeline on the
// threads or one piece after another.
void darabolva(std::size_t n, std::size_t darabmeret, bool szalakon,
               const std::function<void(std::size_t, std::size_t, std::size_t)>& darabra,
               const std::function<void(std::size_t)>& sorban) {
  const std::size_t darab = std::max<std::size_t>(std::min(darabmeret, legnagyobb_tartomany), 1);
  const std::size_t darabok = (n + darab - 1) / darab;
  auto darabon = [&](std::size_t hely, std::size_t k) {
    darabra(hely, k * darab, std::min(n, (k + 1) * darab));
  };
  if (szalakon)
    darabok_futoszalagon(darabok, darabon, sorban);
  else
    egyenkent(darabok, darabon, sorban);
}

// What the threads of a pipeline share: which pieces are done, how many
// the calling thread has handed on, and whether a thread has failed, which
// stops the others.
struct Futoszalag {
  std::mutex zar;
  std::condition_variable valtozott;
  std::vector<char> kesz;  // by piece
  std::size_t atadott = 0;
  bool megall = false;
  std::atomic<std::size_t> kovetkezo{0};  // the next piece for a worker to take

  // Marks a change under the lock and wakes whoever waits for one.
  template <class Valtozas>
  void jelez(Valtozas&& valtozas) {
    {
      const std::lock_guard<std::mutex> z(zar);
      valtozas();
    }
    valtozott.notify_all();
  }
  // Whether `feltetel` holds now, or a thread has failed.
  template <class Feltetel>
  bool all(Feltetel&& feltetel) {
    const std::lock_guard<std::mutex> z(zar);
    return megall || feltetel();
  }
  // Waits until `feltetel` holds; false when a thread failed meanwhile.
  template <class Feltetel>
  bool var(Feltetel&& feltetel) {
    std::unique_lock<std::mutex> z(zar);
    valtozott.wait(z, [&] { return megall || feltetel(); });
    return !megall;
  }
  // Runs `munka`; a failure stops the other threads and is thrown on.
  template <class Munka>
  void vedve(Munka&& munka) {
    try {
      munka();
    } catch (...) {
      jelez([&] { megall = true; });
      throw;
    }
  }
};

}  // namespace

void szalak_elhelyezese(Szalak_elhelyezese e) {
  elhelyezes = e;
}

unsigned szalak_szama() {
#ifdef __EMSCRIPTEN__
  return 1;
#else
  // Worked out on the first call and kept, so a later change of the variable has no effect.
  static const unsigned szam = [] {
    if (const char* beallitas = std::getenv("RELALG_THREADS")) {
      char* vege = nullptr;
      const unsigned long n = std::strtoul(beallitas, &vege, 10);
      // The whole value must be a number: "4x" or "0" falls through to the core count, while
      // "1000" is held to 256.
      if (vege != beallitas && *vege == '\0' && n >= 1)
        return static_cast<unsigned>(std::min(n, 256ul));
    }
    // hardware_concurrency may return 0 when the count is unknown.
    return std::max(1u, std::thread::hardware_concurrency());
  }();
  return szam;
#endif
}

void egyszerre(std::size_t n, const std::function<void(std::size_t)>& munka) {
  std::vector<std::exception_ptr> hibak(n);
  auto vedett = [&](std::size_t i) {
    try {
      munka(i);
    } catch (...) {
      hibak[i] = std::current_exception();
    }
  };
  const std::function<void()> indulaskor =
      n > 1 && elhelyezes != nullptr ? elhelyezes() : std::function<void()>();
  auto szalon = [&](std::size_t i) {
    if (indulaskor) indulaskor();
    vedett(i);
  };
  std::vector<std::thread> szalak;
  szalak.reserve(n > 0 ? n - 1 : 0);
  std::size_t inditott = std::min<std::size_t>(n, 1);
  try {
    for (; inditott < n; ++inditott)
      szalak.emplace_back(szalon, inditott);
  } catch (const std::system_error&) {
    // No more threads to be had: the rest run here.
  }
  if (n > 0) vedett(0);
  for (std::size_t i = inditott; i < n; ++i)
    vedett(i);
  for (std::thread& szal : szalak)
    szal.join();
  for (const std::exception_ptr& hiba : hibak)
    if (hiba) std::rethrow_exception(hiba);
}

std::vector<std::string_view> sorhataron_darabol(std::string_view szoveg, std::size_t darabok) {
  std::vector<std::string_view> eredmeny;
  const std::size_t cel =
      std::max<std::size_t>(szoveg.size() / std::max<std::size_t>(darabok, 1), 1);
  while (!szoveg.empty()) {
    std::size_t vege = szoveg.size();
    if (eredmeny.size() + 1 < darabok && cel < szoveg.size()) {
      const std::size_t sorvege = szoveg.find('\n', cel - 1);
      if (sorvege != std::string_view::npos) vege = sorvege + 1;
    }
    eredmeny.push_back(szoveg.substr(0, vege));
    szoveg.remove_prefix(vege);
  }
  return eredmeny;
}

std::vector<std::string_view> szalakra_darabolva(std::string_view szoveg, std::size_t darabmeret) {
  if (szalak_szama() < 2 || szoveg.size() < szalakra_legalabb) return {};
  const std::size_t darab = std::max<std::size_t>(std::min(darabmeret, legnagyobb_darab), 1);
  return sorhataron_darabol(szoveg, (szoveg.size() + darab - 1) / darab);
}

std::optional<std::string_view> szalakra_valo_szoveg(const Tabla_rek& tabla) {
  // folytonos is asked first because reszekre_bont throws on other kinds of table.
  if (szalak_szama() < 2 || !folytonos(tabla)) return std::nullopt;
  const Folytonos_reszek reszek = reszekre_bont(tabla);
  if (reszek.tarolt == nullptr || !reszek.listak.empty() ||
      reszek.tarolt->szoveg.size() < szalakra_legalabb)
    return std::nullopt;
  return reszek.tarolt->szoveg;
}

std::size_t futoszalag_helyei() {
  return 2 * std::size_t{szalak_szama()};
}

void futoszalagon(std::size_t n, std::size_t darabmeret,
                  const std::function<void(std::size_t, std::size_t, std::size_t)>& darabra,
                  const std::function<void(std::size_t)>& sorban) {
  darabolva(n, darabmeret, szalakra_valo(n), darabra, sorban);
}

void futoszalagon_egy_szalon(
    std::size_t n, std::size_t darabmeret,
    const std::function<void(std::size_t, std::size_t, std::size_t)>& darabra,
    const std::function<void(std::size_t)>& sorban) {
  darabolva(n, darabmeret, false, darabra, sorban);
}

void darabok_futoszalagon(std::size_t darabok,
                          const std::function<void(std::size_t, std::size_t)>& darabra,
                          const std::function<void(std::size_t)>& sorban) {
  if (szalak_szama() < 2 || darabok < 2) {
    egyenkent(darabok, darabra, sorban);
    return;
  }
  const std::size_t helyek = futoszalag_helyei();
  Futoszalag f;
  f.kesz.assign(darabok, 0);
  auto dolgozik = [&](std::size_t k) {
    f.vedve([&] { darabra(k % helyek, k); });
    f.jelez([&] { f.kesz[k] = 1; });
  };
  egyszerre(szalak_szama(), [&](std::size_t szal) {
    if (szal != 0) {
      // The pieces are taken in order; each waits for its place until the
      // piece before it there is handed on.
      for (std::size_t k; (k = f.kovetkezo++) < darabok;) {
        if (!f.var([&] { return k < f.atadott + helyek; })) return;
        dolgozik(k);
      }
      return;
    }
    // The calling thread hands the pieces on. While the next is not done,
    // it works on the next one not taken yet, when that one's place is
    // free: so the pipeline goes on even when no other thread could start.
    for (std::size_t k = 0; k < darabok; ++k) {
      auto kesz = [&] { return f.kesz[k] != 0; };
      while (!f.all(kesz)) {
        std::size_t j = f.kovetkezo;
        if (j < darabok && j < k + helyek && f.kovetkezo.compare_exchange_strong(j, j + 1))
          dolgozik(j);
        else
          f.var(kesz);
      }
      if (!f.var(kesz)) return;  // done, or a thread failed
      f.vedve([&] { sorban(k % helyek); });
      f.jelez([&] { f.atadott = k + 1; });
    }
  });
}

bool szalakra_valo(std::size_t egysegek) {
  return szalak_szama() > 1 && egysegek >= legalabb_egysegek;
}

std::vector<std::size_t> szalak_reszei(std::size_t n) {
  const std::size_t reszek = std::max<std::size_t>(
      std::min(n, std::max(szalak_szama() * reszek_szalankent, n / legnagyobb_tartomany)), 1);
  std::vector<std::size_t> hatarok(reszek + 1);
  for (std::size_t i = 0; i <= reszek; ++i)
    hatarok[i] = n * i / reszek;
  return hatarok;
}

void szabad_szalakon(std::size_t reszek,
                     const std::function<void(std::size_t szal, std::size_t resz)>& munka) {
  szabad_szalakon(
      reszek, [] {}, munka);
}

void szabad_szalakon(std::size_t reszek, const std::function<void()>& elobb,
                     const std::function<void(std::size_t szal, std::size_t resz)>& munka) {
  std::atomic<std::size_t> kovetkezo{0};
  std::atomic<bool> megall{false};
  egyszerre(std::max<std::size_t>(std::min<std::size_t>(szalak_szama(), reszek), 1),
            [&](std::size_t szal) {
              try {
                if (szal == 0) elobb();  // thread 0 is the calling one
                for (std::size_t resz; !megall && (resz = kovetkezo++) < reszek;)
                  munka(szal, resz);
              } catch (...) {
                megall = true;
                throw;
              }
            });
}
