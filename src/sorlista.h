// sorlista.h — a growing list of row texts kept in blocks.
//
// A listed table can refer to millions of rows. Kept in one array, the list
// would be copied whole each time it outgrew its room, and for that moment
// held twice; in blocks, growing only adds a block and never moves a row.
// The blocks double in size from a small first one, so that the many small
// lists of a deep expression stay small; a new block takes no memory until
// its rows are filled in.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

class Sorlista {
 public:
  std::size_t size() const { return db_; }
  void push_back(std::string_view sor) {
    if (db_ == blokk_eleje(blokkok_.size()))
      blokkok_.emplace_back(new Sor[blokk_merete(blokkok_.size())]);  // not filled first
    *hely(db_++) = {sor.data(), sor.size()};
  }
  void beallit(std::size_t i, std::string_view sor) { *hely(i) = {sor.data(), sor.size()}; }

  // Calls teendo(row) for every row in order, while it returns true;
  // whether it took every row.
  template <class Teendo>
  bool mindegyik(Teendo&& teendo) const {
    for (std::size_t b = 0; b < blokkok_.size(); ++b) {
      const Sor* sorok = blokkok_[b].get();
      const std::size_t n = std::min(blokk_merete(b), db_ - blokk_eleje(b));
      for (std::size_t i = 0; i < n; ++i)
        if (!teendo(std::string_view(sorok[i].adat, sorok[i].hossz))) return false;
    }
    return true;
  }

 private:
  // A row's place, trivially constructed: a new block stays untouched.
  struct Sor {
    const char* adat;
    std::size_t hossz;
  };
  static constexpr std::size_t kitevo = 4;  // the first block holds 2^kitevo rows

  // Block 0 holds rows [0, 16), block b > 0 rows [16 * 2^(b-1), 16 * 2^b):
  // each block after the first holds as many rows as all before it.
  static constexpr std::size_t blokk_merete(std::size_t b) {
    return b == 0 ? std::size_t{1} << kitevo : std::size_t{1} << (kitevo + b - 1);
  }
  static constexpr std::size_t blokk_eleje(std::size_t b) { return b == 0 ? 0 : blokk_merete(b); }
  Sor* hely(std::size_t i) const {
    const auto b = static_cast<std::size_t>(std::bit_width(i >> kitevo));
    return &blokkok_[b][i - blokk_eleje(b)];
  }

  std::vector<std::unique_ptr<Sor[]>> blokkok_;
  std::size_t db_ = 0;
};
