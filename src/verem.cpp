// verem.cpp — the typed stack of the expression engine.
#include "verem.h"

#include <utility>

void Verem::Push(const Muvelet& muvelet) {
  elemek_.push_back({Nev(), &muvelet});
  valaha_toltott_ = true;
}

void Verem::Push(Nev nev, std::size_t csomopont) {
  elemek_.push_back({std::move(nev), nullptr, csomopont});
  valaha_toltott_ = true;
}

std::size_t Verem::operandusok_kezdete() const {
  std::size_t i = elemek_.size();
  while (i > 0 && elemek_[i - 1].muvelet == nullptr)
    --i;
  return i;
}

Verem::Legbelso Verem::Legbelso_muvelet() const {
  const std::size_t kezdet = operandusok_kezdete();
  return {std::span<const Elem>(elemek_).subspan(kezdet),
          kezdet > 0 ? elemek_[kezdet - 1].muvelet : nullptr};
}

void Verem::Levesz() {
  const std::size_t kezdet = operandusok_kezdete();
  elemek_.erase(elemek_.begin() + static_cast<std::ptrdiff_t>(kezdet > 0 ? kezdet - 1 : 0),
                elemek_.end());
  // A deep line's stack shrinks while the tables of its results grow: the
  // room it no longer needs goes back to them.
  if (elemek_.capacity() > tartalek && elemek_.size() < elemek_.capacity() / 4)
    elemek_.shrink_to_fit();
}

Nev Verem::Top() const {
  return Urese() ? Nev(ures_teteje) : elemek_.back().nev;
}
