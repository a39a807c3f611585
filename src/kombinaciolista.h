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

#include <algorithm>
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

  // Calls teendo(szamok, utana) for the combinations [eleje, vege) in
  // order, while it returns true; whether it took them all. `szamok` holds
  // the combination's row numbers until teendo returns; `utana` of the
  // combinations after it lie right after it, a set of numbers each, for
  // asking for them ahead.
  template <class Teendo>
  bool sorra(std::size_t eleje, std::size_t vege, Teendo&& teendo) const;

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
  // The part that holds the combination at place `hely`.
  std::size_t resze(std::size_t hely) const;
  std::size_t resz_vege(std::size_t r) const {
    return r + 1 < reszek_.size() ? reszek_[r + 1].eleje : db_;
  }
  // A stretch of a run or of a group, from its combination `kihagy` on:
  // `db` combinations, each passed to teendo.
  template <class Teendo>
  bool futas_sorra(const Resz& resz, std::size_t kihagy, std::size_t db, Teendo& teendo) const;
  template <class Teendo>
  bool csoport_sorra(const Resz& resz, std::size_t kihagy, std::size_t db,
                     std::vector<Sorszam>& szamok, Teendo& teendo) const;

  std::size_t k_;
  std::size_t db_ = 0;      // the combinations
  std::size_t helyek_ = 0;  // the sets of numbers in blokkok_
  std::vector<std::unique_ptr<Sorszam[]>> blokkok_;
  std::vector<std::uint64_t> bitek_;
  std::vector<Resz> reszek_;  // in the list's order
};

// The loops below keep what they step through in locals: the teendo writes
// text, and a write could change any field as far as the compiler knows.
template <class Teendo>
bool Kombinaciolista::sorra(std::size_t eleje, std::size_t vege, Teendo&& teendo) const {
  std::vector<Sorszam> osszerakott(k_);  // a group's combination
  for (std::size_t i = eleje, r = eleje < vege ? resze(eleje) : 0; i < vege; ++r) {
    const Resz& resz = reszek_[r];
    const std::size_t db = std::min(resz_vege(r), vege) - i;
    const bool tovabb = resz.szavak == 0
                            ? futas_sorra(resz, i - resz.eleje, db, teendo)
                            : csoport_sorra(resz, i - resz.eleje, db, osszerakott, teendo);
    if (!tovabb) return false;
    i += db;
  }
  return true;
}

template <class Teendo>
bool Kombinaciolista::futas_sorra(const Resz& resz, std::size_t kihagy, std::size_t db,
                                  Teendo& teendo) const {
  const std::size_t k = k_;
  for (std::size_t hely = resz.hely + kihagy, vege = hely + db; hely < vege;) {
    const std::size_t n = std::min(vege - hely, blokk - hely % blokk);
    const Sorszam* szamok = szamai(hely);
    for (std::size_t j = n; j > 0; --j, szamok += k)
      if (!teendo(szamok, j - 1)) return false;
    hely += n;
  }
  return true;
}

template <class Teendo>
bool Kombinaciolista::csoport_sorra(const Resz& resz, std::size_t kihagy, std::size_t db,
                                    std::vector<Sorszam>& szamok, Teendo& teendo) const {
  const std::size_t k = k_;
  const Sorszam* kozos = szamai(resz.hely);
  std::copy(kozos, kozos + k - 1, szamok.begin());
  const Sorszam alap = kozos[k - 1];
  const std::uint64_t* szavak = bitek_.data() + resz.bitek;
  std::size_t w = 0;
  std::uint64_t szo = szavak[0];
  for (; kihagy >= static_cast<std::size_t>(std::popcount(szo)); szo = szavak[++w])
    kihagy -= static_cast<std::size_t>(std::popcount(szo));
  for (; kihagy > 0; --kihagy)
    szo &= szo - 1;
  Sorszam* const utolso = &szamok[k - 1];
  for (; db > 0; --db, szo &= szo - 1) {
    while (szo == 0)
      szo = szavak[++w];
    *utolso = alap + static_cast<Sorszam>(64 * w + static_cast<std::size_t>(std::countr_zero(szo)));
    if (!teendo(static_cast<const Sorszam*>(szamok.data()), std::size_t{0})) return false;
  }
  return true;
}
