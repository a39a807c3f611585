// relalg_web.cpp — the engine's entry in the WebAssembly module of the
// playground: the script's bytes in, the output file's bytes out, and an
// index that tells for every expression line where its result stands in the
// output and whether it is a table or a message.
//
// The worker writes the script into the buffer that relalg_bemenet returns,
// calls relalg_futtat, copies what the returned Futas_eredmenye points at, and calls
// relalg_felszabadit. Asked for, a run also records every line's reductions
// as a tree, with the first rows of every table in it.
// relalg_kulcsszavak gives the language's keywords, for the editor and the
// hints.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kifejezesfa.h"
#include "kombinaciok.h"
#include "kulcsszavak.h"
#include "megjelenites.h"
#include "muveletek.h"
#include "szkript.h"
#include "tabla.h"

namespace {

// A stream buffer that appends every byte to one string, so the string's
// size is always the position in the output.
class Hozzafuzo : public std::streambuf {
 public:
  explicit Hozzafuzo(std::string& cel) : cel_(cel) {}

 protected:
  int_type overflow(int_type c) override {
    if (!traits_type::eq_int_type(c, traits_type::eof())) cel_ += traits_type::to_char_type(c);
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    cel_.append(s, static_cast<std::size_t>(n));
    return n;
  }

 private:
  std::string& cel_;
};

// What a run leaves for the worker to read: three byte ranges in the
// module's memory.
//
// The index holds, for every expression line in script order, 32-bit words:
//   the line's start and length in `sorok`, its result's start in the
//   output, then 0 for a one-line message, or 1 for a table followed by its
//   row count, the length of its name and the number of its attributes and
//   the length of each attribute name. A table's rendering starts with its
//   name and then its attribute names joined by ",". A result ends where the
//   next one starts, the last one at the end of the output.
//
// The trees, when asked for, are words too, per expression line: the
// number of its nodes (root first, every node before its children), then
// per node: its operator (0 for a table the line names, else 1 + its place
// in the operator table), its name (a text), its rows as two words (low,
// high; both 0xFFFFFFFF when no table bears the name), its message (a
// text), how it ran (a text), its children's numbers (a count, then the
// numbers), and its first rows: the number of its attributes, their texts,
// the number of rows kept, and a text of those rows, each ended by "\n"
// (0xFFFFFFFF attributes when none are kept). A text is its start and
// length in `szovegek`; a missing one has length 0xFFFFFFFF.
struct Futas_eredmenye {
  const char* kimenet;
  std::size_t kimenet_hossz;
  const char* sorok;
  std::size_t sorok_hossz;
  const std::uint32_t* jegyzek;
  std::size_t jegyzek_hossz;  // in words
  const std::uint32_t* fak;
  std::size_t fak_hossz;  // in words
  const char* szovegek;
  std::size_t szovegek_hossz;
};
// The worker reads it as ten 32-bit words.
static_assert(sizeof(Futas_eredmenye) == 10 * sizeof(std::uint32_t));

std::string bemenet;
std::string kimenet;
std::string sorok;  // the expression lines, one after the other
std::vector<std::uint32_t> jegyzek;
std::vector<std::uint32_t> fak;
std::string szovegek;
Futas_eredmenye futas;

void szam(std::size_t n) {
  jegyzek.push_back(static_cast<std::uint32_t>(n));
}

// Writes the trees. A tree shows at most `max_csomopont` nodes (the rest of
// a deep line is cut off below them), names up to `max_nev` bytes, and the
// first `max_sor` rows of each table, while the kept rows of a run stay
// within `max_bajt`.
class Fa_iro {
 public:
  void ir(const Kifejezesfa& fa, std::size_t gyoker) {
    const std::vector<std::size_t> sorrend = bejaras(fa, gyoker);
    std::vector<std::uint32_t> uj_szam(fa.csomopontok().size(), nincs);
    for (std::size_t i = 0; i < sorrend.size(); ++i)
      uj_szam[sorrend[i]] = static_cast<std::uint32_t>(i);
    fak.push_back(static_cast<std::uint32_t>(sorrend.size()));
    for (std::size_t cs : sorrend)
      csomopont(fa.csomopontok()[cs], uj_szam);
  }

 private:
  static constexpr std::uint32_t nincs = 0xFFFFFFFF;
  static constexpr std::size_t max_csomopont = 2000, max_nev = 4096, max_sor = 1000;
  static constexpr std::size_t max_bajt = std::size_t{32} << 20;

  // The nodes shown, breadth first from the root.
  static std::vector<std::size_t> bejaras(const Kifejezesfa& fa, std::size_t gyoker) {
    std::vector<std::size_t> sorrend = {gyoker};
    for (std::size_t i = 0; i < sorrend.size() && sorrend.size() < max_csomopont; ++i)
      for (std::size_t gyerek : fa.csomopontok()[sorrend[i]].gyerekek)
        if (sorrend.size() < max_csomopont) sorrend.push_back(gyerek);
    return sorrend;
  }

  // The first max_nev bytes of a name, without putting the rest together:
  // a deep line's names are long.
  static std::string nev_eleje(const Nev& nev) {
    std::string eleje;
    nev.darabonkent([&](std::string_view darab) {
      eleje += darab.substr(0, max_nev - eleje.size());
      return eleje.size() < max_nev;
    });
    return eleje;
  }

  static void szoveg(std::string_view s) {
    fak.push_back(static_cast<std::uint32_t>(szovegek.size()));
    fak.push_back(static_cast<std::uint32_t>(s.size()));
    szovegek += s;
  }
  static void nincs_szoveg() {
    fak.push_back(0);
    fak.push_back(nincs);
  }

  void csomopont(const Fa_csomopont& cs, const std::vector<std::uint32_t>& uj_szam) {
    fak.push_back(cs.muvelet == nullptr
                      ? 0
                      : static_cast<std::uint32_t>(cs.muvelet - muveletek().data()) + 1);
    szoveg(nev_eleje(cs.nev));
    const std::uint64_t sorszam = cs.tabla != nullptr ? cs.sorok : ~std::uint64_t{0};
    fak.push_back(static_cast<std::uint32_t>(sorszam));
    fak.push_back(static_cast<std::uint32_t>(sorszam >> 32));
    if (cs.uzenet) {
      szoveg(cs.uzenet->szoveg());
    } else {
      nincs_szoveg();
    }
    if (cs.terv.empty()) {
      nincs_szoveg();
    } else {
      szoveg(cs.terv);
    }
    std::vector<std::uint32_t> gyerekek;
    for (std::size_t gyerek : cs.gyerekek)
      if (uj_szam[gyerek] != nincs) gyerekek.push_back(uj_szam[gyerek]);
    fak.push_back(static_cast<std::uint32_t>(gyerekek.size()));
    fak.insert(fak.end(), gyerekek.begin(), gyerekek.end());
    elso_sorok(cs.tabla);
  }

  void elso_sorok(const Tabla_rek* tabla) {
    if (tabla == nullptr || bajtok_ > max_bajt) {
      fak.push_back(nincs);
      return;
    }
    fak.push_back(static_cast<std::uint32_t>(tabla->fejlec->size()));
    for (const std::string& attributum : *tabla->fejlec)
      szoveg(attributum);
    const std::size_t eleje = szovegek.size();
    std::size_t db = 0;
    sorszovegenkent(*tabla, [&](std::string_view sor) {
      (szovegek += sor) += '\n';
      return ++db < max_sor;
    });
    fak.push_back(static_cast<std::uint32_t>(std::min(db, tabla->sorok_szama())));
    szoveg_helye(eleje);
    bajtok_ += szovegek.size() - eleje;
  }
  static void szoveg_helye(std::size_t eleje) {
    fak.push_back(static_cast<std::uint32_t>(eleje));
    fak.push_back(static_cast<std::uint32_t>(szovegek.size() - eleje));
  }

  std::size_t bajtok_ = 0;
};

void feljegyez(std::string_view sor, const Sor_eredmenye& eredmeny, const Kifejezesfa* fa,
               std::size_t gyoker, Fa_iro& fa_iro) {
  if (fa != nullptr) fa_iro.ir(*fa, gyoker);
  szam(sorok.size());
  szam(sor.size());
  sorok += sor;
  szam(kimenet.size());
  const Tabla_rek* tabla = eredmeny.tabla;
  if (tabla == nullptr) {
    szam(0);
    return;
  }
  szam(1);
  szam(tabla->sorok_szama());
  szam(eredmeny.nev.size());
  szam(tabla->fejlec->size());
  for (const std::string& attributum : *tabla->fejlec)
    szam(attributum.size());
}

template <class T>
void elenged(T& tarolo) {
  T().swap(tarolo);
}

}  // namespace

extern "C" {

// Room for a script of `meret` bytes, for the caller to fill.
EMSCRIPTEN_KEEPALIVE char* relalg_bemenet(std::size_t meret) {
  bemenet.resize(meret);
  return bemenet.data();
}

// Runs the script in the input buffer, exactly as the command-line program
// runs a script file, and gives the output and its index; with `fakkal`,
// the trees of the lines' reductions too.
EMSCRIPTEN_KEEPALIVE const Futas_eredmenye* relalg_futtat(int fakkal) {
  kimenet.reserve(bemenet.size() + 1);  // at least the echo
  Hozzafuzo puffer(kimenet);
  std::ostream ki(&puffer);
  Fa_iro fa_iro;
  futtat(
      std::move(bemenet), ki,
      [&](std::string_view sor, const Sor_eredmenye& eredmeny, const Kifejezesfa* fa,
          std::size_t gyoker) { feljegyez(sor, eredmeny, fa, gyoker, fa_iro); },
      fakkal != 0);
  elenged(bemenet);
  futas = {kimenet.data(), kimenet.size(), sorok.data(), sorok.size(),    jegyzek.data(),
           jegyzek.size(), fak.data(),     fak.size(),   szovegek.data(), szovegek.size()};
  return &futas;
}

// The keywords of expressions and conditions, as kulcsszavak_json writes
// them: a NUL-terminated UTF-8 text that lives as long as the module.
EMSCRIPTEN_KEEPALIVE const char* relalg_kulcsszavak() {
  static const std::string json = kulcsszavak_json();
  return json.c_str();
}

// Gives back the memory of the last run's output, index and trees.
EMSCRIPTEN_KEEPALIVE void relalg_felszabadit() {
  elenged(kimenet);
  elenged(sorok);
  elenged(jegyzek);
  elenged(fak);
  elenged(szovegek);
}
}
