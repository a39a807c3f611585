// sorlista.h — a growing list of row texts kept in blocks.
//
// A listed table can refer to millions of rows. Kept in one array, the list
// would be copied whole each time it outgrew its room, and for that moment
// held twice; in blocks, growing only adds a block and never moves a row.
// A deep expression makes a list per level, most of them of a row or two,
// so the first row lies in the list itself and the blocks double in size
// from one row: a list takes no more memory than its rows ask for, and a
// new block takes none until its rows are filled in.
#pragma once

#include <bit>
#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

class Sorlista {
 public:
  std::size_t size() const { return db_; }
  void push_back(std::string_view sor) {
    if (db_ > 0 && (db_ & (db_ - 1)) == 0)  // a power of two, without a call for the bit count
      blokkok_.emplace_back(new Sor[db_]);  // rows [db_, 2 * db_), not filled first
    *hely(db_++) = {sor.data(), sor.size()};
  }
  void beallit(std::size_t i, std::string_view sor) { *hely(i) = {sor.data(), sor.size()}; }

  // Calls teendo(row) for every row in order, while it returns true;
  // whether it took every row.
  template <class Teendo>
  bool mindegyik(Teendo&& teendo) const {
    if (db_ == 0) return true;
    if (!teendo(std::string_view(elso_.adat, elso_.hossz))) return false;
    for (std::size_t b = 0; b < blokkok_.size(); ++b) {
      const Sor* sorok = blokkok_[b].get();
      const std::size_t eleje = std::size_t{1} << b;  // block b holds rows [2^b, 2^(b+1))
      const std::size_t n = db_ - eleje < eleje ? db_ - eleje : eleje;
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

  // Row 0 is elso_; row i > 0 is in block b = bit_width(i) - 1, which holds
  // rows [2^b, 2^(b+1)).
  Sor* hely(std::size_t i) {
    if (i == 0) return &elso_;
    const auto b = static_cast<std::size_t>(std::bit_width(i)) - 1;
    return &blokkok_[b][i - (std::size_t{1} << b)];
  }

  Sor elso_{};
  std::vector<std::unique_ptr<Sor[]>> blokkok_;
  std::size_t db_ = 0;
};
