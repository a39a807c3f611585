// kivonat.cpp — the canonical form of a result, and its digest.
#include "kivonat.h"

#include <algorithm>
#include <numeric>

#include "ertekeles.h"
#include "sha256.h"

namespace {

// The length in front marks where each text ends, so neighbouring texts cannot run together: "ab"
// and "c" give 2:ab1:c, while "a" and "bc" give 1:a2:bc.
std::string hosszal(std::string_view s) {
  return std::to_string(s.size()) + ':' + std::string(s);
}

}  // namespace

std::string eredmeny_kivonata(const Feladatlap& lap, const Feladat& f, const Futas& eredmeny) {
  const Feladat_beallitasok& b = f.beallitasok;
  std::string forma = "relalg-grade digest 1\n";
  for (const std::string& resz : {lap.azonosito, lap.verzio, f.id})
    forma += hosszal(resz);
  forma += b.zsak ? "rows=bag" : "rows=set";
  forma += b.helyzeti ? "columns=positional\n" : "columns=names\n";
  // A result without a table ends here, before its columns or rows are looked at; its digest still
  // depends on the sheet, the task and the options.
  if (eredmeny.vege != Futas::Vege::tabla) return sha256_hex(forma + "no table");

  const std::vector<std::string>& attributumok = eredmeny.attributumok;
  std::vector<std::size_t> rend(attributumok.size());
  std::iota(rend.begin(), rend.end(), std::size_t{0});
  forma += std::to_string(attributumok.size()) + " columns\n";
  if (!b.helyzeti) {
    // Positions are sorted, not the names themselves: names b, a give the order 1, 0, which the
    // row keys then follow too. Being stable, the sort leaves columns of equal name in their
    // original order.
    std::stable_sort(rend.begin(), rend.end(), [&](std::size_t x, std::size_t y) {
      return attributumok[x] < attributumok[y];
    });
    for (std::size_t i : rend)
      forma += hosszal(attributumok[i]);
  }
  std::vector<std::string> kulcsok;
  for (const std::string& sor : eredmeny.sorszovegek)
    kulcsok.push_back(sorkulcs(sor, attributumok.size(), rend));
  std::sort(kulcsok.begin(), kulcsok.end());
  // std::unique drops only neighbouring equals, so the sort must come first. The row count written
  // next is then that of the distinct rows.
  if (!b.zsak) kulcsok.erase(std::unique(kulcsok.begin(), kulcsok.end()), kulcsok.end());
  forma += '\n' + std::to_string(kulcsok.size()) + " rows\n";
  for (const std::string& k : kulcsok)
    forma += k;
  return sha256_hex(forma);
}
