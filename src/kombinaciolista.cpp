// kombinaciolista.cpp — keeping chosen combinations, and reading them back.
#include "kombinaciolista.h"

#include <algorithm>

// Taking a place does not count it: the caller must raise helyek_ after filling it, or the next
// call hands out the same place or adds a needless block.
Sorszam* Kombinaciolista::szabad_hely() {
  if (helyek_ % blokk == 0) blokkok_.emplace_back(new Sorszam[blokk * k_]);  // not zeroed first
  return &blokkok_.back()[(helyek_ % blokk) * k_];
}

void Kombinaciolista::hozzaad(const Sorszam* szamok) {
  // A group spans many combinations but one set of numbers, so a run cannot continue past it.
  if (reszek_.empty() || reszek_.back().szavak != 0) reszek_.push_back({db_, helyek_, 0, 0});
  Sorszam* cel = szabad_hely();
  // A combination is a few numbers: copied one by one, where a library
  // call would cost more than the copy.
  switch (k_) {
    case 3:
      cel[2] = szamok[2];
      [[fallthrough]];
    case 2:
      cel[1] = szamok[1];
      [[fallthrough]];
    case 1:
      cel[0] = szamok[0];
      break;
    default:
      std::copy(szamok, szamok + k_, cel);
  }
  ++helyek_;
  ++db_;
}

void Kombinaciolista::hozzaad_utolsokkal(Sorszam* szamok, const std::vector<Sorszam>& utolsok) {
  if (utolsok.empty()) return;
  const std::size_t elso_szo = utolsok.front() / 64;
  const std::size_t szavak = utolsok.back() / 64 - elso_szo + 1;
  // A word takes the room of two row numbers: 20 rows spread over 11 words would need 22, so they
  // are kept one by one.
  if (utolsok.size() < csoport_legalabb || utolsok.size() < 2 * szavak) {
    for (const Sorszam u : utolsok) {
      szamok[k_ - 1] = u;
      hozzaad(szamok);
    }
    return;
  }
  szamok[k_ - 1] = static_cast<Sorszam>(64 * elso_szo);
  std::copy(szamok, szamok + k_, szabad_hely());
  // Recorded before helyek_, bitek_ and db_ grow, so that it holds where the group starts.
  reszek_.push_back({db_, helyek_, bitek_.size(), szavak});
  ++helyek_;
  bitek_.resize(bitek_.size() + szavak, 0);
  // Taken after the resize, which may move the words.
  std::uint64_t* sajat = bitek_.data() + reszek_.back().bitek;
  for (const Sorszam u : utolsok)
    sajat[u / 64 - elso_szo] |= std::uint64_t{1} << (u % 64);
  db_ += utolsok.size();
}

void Kombinaciolista::hozzafuz(Kombinaciolista&& masik) {
  const std::size_t db = db_, helyek = helyek_, bitek = bitek_.size();
  bitek_.insert(bitek_.end(), masik.bitek_.begin(), masik.bitek_.end());
  for (std::size_t b = 0; b < masik.blokkok_.size(); ++b) {
    const Sorszam* forras = masik.blokkok_[b].get();
    for (std::size_t maradt = std::min(blokk, masik.helyek_ - b * blokk); maradt > 0;) {
      // With 4000 places filled, 96 sets finish the current block and the rest open a new one.
      const std::size_t n = std::min(maradt, blokk - helyek_ % blokk);
      std::copy(forras, forras + n * k_, szabad_hely());
      helyek_ += n;
      forras += n * k_;
      maradt -= n;
    }
    masik.blokkok_[b].reset();
  }
  for (const Resz& r : masik.reszek_) {
    // Only a run at the very start of masik can directly follow this list's last run, whose length
    // is implied by the next part.
    const bool folytatja =
        r.szavak == 0 && r.eleje == 0 && !reszek_.empty() && reszek_.back().szavak == 0;
    if (!folytatja) reszek_.push_back({db + r.eleje, helyek + r.hely, bitek + r.bitek, r.szavak});
  }
  db_ += masik.db_;
  masik = Kombinaciolista(k_);
}

std::size_t Kombinaciolista::resze(std::size_t hely) const {
  // With parts starting at 0, 5 and 30, place 5 gives part 1. The list must not be empty.
  const auto r = std::upper_bound(reszek_.begin(), reszek_.end(), hely,
                                  [](std::size_t h, const Resz& resz) { return h < resz.eleje; });
  return static_cast<std::size_t>(r - reszek_.begin()) - 1;
}
