// szorzattagsag.h — which row texts a product holds, decided from its
// factors' rows alone, so that union and difference never store a product's
// rows.
//
// A product's row text is its factors' row texts joined by "," (while the
// product has no more columns than its factors together). So a text is in
// the product exactly when it splits at some of its commas into a row of
// each factor, in order; a row with surplus commas may split in more than
// one way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "sorhalmaz.h"

struct Tabla_rek;

class Szorzattagsag {
 public:
  // The factors: contiguous tables, in order.
  explicit Szorzattagsag(std::vector<const Tabla_rek*> tenyezok);

  // Each question works in the object's own space, kept from one row to
  // the next: so none is const.
  bool tartalmaz(std::string_view sor);

  // The positions, in the product's row order, of every combination whose
  // row text is one of those that sorai(teendo) hands to teendo: ascending,
  // each once. The product's row count must fit in 64 bits.
  template <class Sorai>
  std::vector<std::uint64_t> helyek(Sorai&& sorai) {
    Bontasok bontasok(tenyezok_.size());
    sorai([&](std::string_view sor) { bontasonkent(sor, bontasok); });
    return bontasok_helyei(bontasok);
  }

 private:
  // Every split found, as its pieces, one per factor, one after the other.
  struct Bontasok {
    explicit Bontasok(std::size_t tenyezok) : k(tenyezok) {}
    std::size_t k;
    std::vector<std::string_view> darabok;
  };
  template <class Teendo>
  void bontasonkent(std::string_view sor, Teendo&& teendo);
  void bontasonkent(std::string_view sor, Bontasok& bontasok);
  std::vector<std::uint64_t> bontasok_helyei(const Bontasok& bontasok) const;

  // What the walk over a row's splits works in (bontasonkent).
  struct Munka {
    std::vector<std::size_t> kezdet, veg;
    std::vector<char> folytathato;
    std::vector<std::string_view> darabok;
    std::vector<std::size_t> eleje, kovetkezo;
  };

  std::vector<const Tabla_rek*> tenyezok_;
  std::vector<Sorhalmaz> halmazok_;  // each factor's distinct rows
  Munka munka_;
};
