// fuggo_blokk.h — what the script reader holds while it reads: the data
// rows of the block being read, and the expression lines kept for the
// evaluation.
#pragma once

#include <algorithm>
#include <cstddef>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tablak.h"

// The data rows of the block being read, as runs of consecutive lines of
// the script (a run's end is the end of its last line), their number, and
// the fewest and the most commas one of them holds.
class Fuggo_blokk {
 public:
  bool ures() const { return futamok_.empty(); }
  void sor(std::size_t eleje, std::size_t vege, std::size_t vesszok) {
    futam(eleje, vege, 1, {vesszok, vesszok});
  }
  // `db` consecutive rows, from the first one's start to the last one's end.
  void futam(std::size_t eleje, std::size_t vege, std::size_t db, Vesszoszam vesszok) {
    if (!futamok_.empty() && futamok_.back().second + 1 == eleje)
      futamok_.back().second = vege;
    else
      futamok_.emplace_back(eleje, vege);
    sorok_ += db;
    vesszok_.legkevesebb = std::min(vesszok_.legkevesebb, vesszok.legkevesebb);
    vesszok_.legtobb = std::max(vesszok_.legtobb, vesszok.legtobb);
  }

  // Builds the block's table. Rows that stand together in the script, each
  // with its line feed, stay in the script's text; others are copied.
  void vege(Tablak& tablak, const std::shared_ptr<const void>& tulaj, std::string_view szoveg,
            std::string_view fejlec) {
    if (futamok_.size() == 1 && futamok_[0].second < szoveg.size()) {
      const auto [eleje, vege] = futamok_[0];
      tablak.Ujtabla(tulaj, szoveg.substr(eleje, vege + 1 - eleje), sorok_, vesszok_, fejlec);
    } else {
      std::string torzs;
      for (auto [eleje, vege] : futamok_)
        (torzs += szoveg.substr(eleje, vege - eleje)) += '\n';
      tablak.Ujtabla(std::move(torzs), fejlec);
    }
    futamok_.clear();
    sorok_ = 0;
    vesszok_ = semmi;
  }

  // The runs, each from its first row's start to its last row's end.
  const std::vector<std::pair<std::size_t, std::size_t>>& futamok() const { return futamok_; }
  std::size_t sorok() const { return sorok_; }
  std::size_t legkevesebb_vesszo() const { return vesszok_.legkevesebb; }
  std::size_t legtobb_vesszo() const { return vesszok_.legtobb; }

 private:
  std::vector<std::pair<std::size_t, std::size_t>> futamok_;
  static constexpr Vesszoszam semmi{std::numeric_limits<std::size_t>::max(), 0};
  std::size_t sorok_ = 0;
  Vesszoszam vesszok_ = semmi;
};

// An expression line and its number among the script's lines.
struct Kifejezes_sor {
  std::string szoveg;
  std::size_t sorszam;
};
