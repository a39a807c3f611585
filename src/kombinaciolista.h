// kombinaciolista.h — a selection's chosen combinations of factor rows, in
// the order of the product they were chosen from.
//
// Most combinations are kept as one row number per factor, in blocks, so
// that a long list grows without being moved. A theta join walks its last
// factor whole for each choice of the earlier factors' rows, and then many
// of that factor's rows may complete a combination: such a run is kept as a
// group, the rows it shares once and a bit for each of the last factor's
// rows between its first and its last. A group is made only where its bits
// take no more room than the last factor's row numbers would.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// A factor row's number in a kept combination. Combinations are kept only
// of factors with fewer rows than that (Kivalaszt stores a larger product
// first).
using Sorszam = std::uint32_t;

class Kombinaciolista {
 public:
  explicit Kombinaciolista(std::size_t tenyezok) : k_(tenyezok) {}

  // One combination: a row number per factor.
  void hozzaad(const Sorszam* szamok);
  // The combinations of `szamok`'s rows of every factor but the last with
  // each of `utolsok` (ascending) as the last factor's row, which szamok's
  // last number is overwritten with.
  void hozzaad_utolsokkal(Sorszam* szamok, const std::vector<Sorszam>& utolsok);
  // Appends the combinations of `masik`, of as many factors, releasing its
  // blocks as they are copied.
  void hozzafuz(Kombinaciolista&& masik);
  std::size_t size() const { return db_; }

  class Olvaso;

 private:
  // A stretch of the list: a run of combinations kept one by one, or a
  // group. A group's shared rows, and the last factor's row of its first
  // bit, are one set of numbers among the runs', at `hely`.
  struct Resz {
    std::size_t eleje;   // the list's place of its first combination
    std::size_t hely;    // its first set of numbers among those in blokkok_
    std::size_t bitek;   // a group's: its first word in bitek_
    std::size_t szavak;  // a group's words of bits; 0 for a run
  };
  // Sets of numbers per block: small enough for the blocks of a few factors
  // to come from the heap rather than a mapping of their own each.
  static constexpr std::size_t blokk = std::size_t{1} << 12;
  // Fewer rows than this are kept one by one: a group's bookkeeping would
  // outweigh them.
  static constexpr std::size_t csoport_legalabb = 16;

  // Where the next set of numbers goes, in a new block when the last is
  // full.
  Sorszam* szabad_hely();
  const Sorszam* szamai(std::size_t hely) const {
    return &blokkok_[hely / blokk][(hely % blokk) * k_];
  }
  std::size_t resz_vege(std::size_t r) const {
    return r + 1 < reszek_.size() ? reszek_[r + 1].eleje : db_;
  }

  std::size_t k_;
  std::size_t db_ = 0;      // the combinations
  std::size_t helyek_ = 0;  // the sets of numbers in blokkok_
  std::vector<std::unique_ptr<Sorszam[]>> blokkok_;
  std::vector<std::uint64_t> bitek_;
  std::vector<Resz> reszek_;  // in the list's order
};

// Reads a list's combinations in order from a place on. What it points at
// holds until it steps.
class Kombinaciolista::Olvaso {
 public:
  Olvaso(const Kombinaciolista& lista, std::size_t hely);
  // The row numbers of the combination at the reader's place.
  const Sorszam* operator*() const { return szamok_; }
  void lep() {
    if (--hatra_ == 0) {
      belep(resz_ + 1, 0);
    } else if (szavak_ == nullptr) {
      ++hely_;
      szamok_ = hely_ % blokk == 0 ? lista_.szamai(hely_) : szamok_ + lista_.k_;
    } else {
      szo_ &= szo_ - 1;
      kovetkezo_bit();
    }
  }

 private:
  // Enters part r of the list at its combination `kihagy` from its first.
  void belep(std::size_t r, std::size_t kihagy);
  // A group's next combination: the lowest bit left, in this word or later.
  void kovetkezo_bit() {
    while (szo_ == 0)
      szo_ = szavak_[++szo_helye_];
    sajat_.back() = alap_ + static_cast<Sorszam>(64 * szo_helye_) +
                    static_cast<Sorszam>(std::countr_zero(szo_));
  }

  const Kombinaciolista& lista_;
  std::size_t resz_ = 0;
  std::size_t hatra_ = 0;  // the combinations left in the part, this one with them
  const Sorszam* szamok_ = nullptr;
  // In a run, the place of this combination's numbers; in a group, its bits
  // and the word of the current bit, its bits below this one cleared.
  std::size_t hely_ = 0;
  const std::uint64_t* szavak_ = nullptr;
  std::size_t szo_helye_ = 0;
  std::uint64_t szo_ = 0;
  Sorszam alap_ = 0;            // a group's last-factor row of its first bit
  std::vector<Sorszam> sajat_;  // a group's combination, composed here
};
