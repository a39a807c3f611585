// olvasas_diagnozisa.h — the diagnostics of reading a script (diagnozis.h):
// a block's header and rows, a table's name, an expression line that named
// no operator, a keyword read by its first letters, and a script in UTF-8.
// The reader (szkript.cpp) calls them where it takes those paths.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "diagnozis.h"
#include "fuggo_blokk.h"
#include "muveletek.h"
#include "nev.h"
#include "tablak.h"

// What the reader adds, recording, to what the pending block keeps: for
// each of its runs the line number of its first row and the rows before
// it. The rows themselves are read again only when the block ends, so the
// scan of the lines does little more.
struct Blokk_sorai {
  struct Futam {
    std::size_t sorszam, elotte;
  };
  std::vector<Futam> futamok;

  void sor(const Fuggo_blokk& blokk, std::size_t sorszam) {
    if (blokk.futamok().size() != futamok.size()) futamok.push_back({sorszam, blokk.sorok() - 1});
  }
};

// A pending block as its diagnostics read it: its runs' texts with the line
// numbers of their first rows, its first and last row's line numbers, and
// the fewest and most commas of a row.
struct Blokk_kepe {
  const Fuggo_blokk& blokk;
  const Blokk_sorai& sorai;
  std::string_view szoveg;

  std::size_t elso() const { return sorai.futamok.front().sorszam; }
  std::size_t utolso() const {
    const Blokk_sorai::Futam& f = sorai.futamok.back();
    return f.sorszam + (blokk.sorok() - f.elotte) - 1;
  }
  // Calls teendo(line number of the run's first row, the run's text).
  template <class Teendo>
  void futamonkent(Teendo&& teendo) const {
    for (std::size_t i = 0; i < sorai.futamok.size(); ++i) {
      const auto [eleje, vege] = blokk.futamok()[i];
      teendo(sorai.futamok[i].sorszam, szoveg.substr(eleje, vege - eleje));
    }
  }
  // Calls teendo(line number, row) for every row.
  template <class Teendo>
  void soronkent(Teendo&& teendo) const {
    futamonkent([&](std::size_t sorszam, std::string_view futam) {
      for (;; ++sorszam) {
        const std::size_t sorveg = futam.find('\n');
        teendo(sorszam, futam.substr(0, sorveg));
        if (sorveg == std::string_view::npos) return;
        futam.remove_prefix(sorveg + 1);
      }
    });
  }
};

// The reader's diagnostics of a block, before its table is built.
void blokk_diagnozisa(Diagnozisok& d, const Tablak& tablak, const Blokk_kepe& blokk,
                      std::size_t fejlec_sora, const std::string& fejlec);

// The expression lines that stand after the block's first row but are not
// its header: read while the block was pending, they run as expressions.
void sorok_kozti_sorok(Diagnozisok& d, const Blokk_kepe& blokk,
                       const std::vector<Kifejezes_sor>& kifejezesek, std::size_t fejlec_sora);

// A line that read no operator keyword and names no table: a misspelt
// keyword, a header that got no rows, or a table's name miswritten.
void kulcsszo_nelkuli_sor(Diagnozisok& d, const Tablak& tablak, std::string_view sor,
                          const Nev& nev);

// A script that looks like UTF-8: a byte-order mark, or bytes above 127
// that all form UTF-8 sequences.
void utf8_diagnozisa(Diagnozisok& d, bool bom, std::string_view szoveg);

// A keyword read where the text goes on otherwise than the keyword and its
// "(": the scan skips the keyword's length all the same. The recorder
// learns where the operator stands, and whether the line read a keyword.
void kulcsszo_diagnozisa(Diagnozisok& d, std::string_view sor, std::size_t p, const Muvelet& m);
