// sorhalmaz.h — sets of row texts, for union and difference.
//
// Two rows are equal when their row texts are equal byte for byte. A set
// holds the distinct row texts of contiguous tables: open addressing over
// slots that hold the address of a row's text beside the top bits of its
// hash, so that most probes need no look at the row itself. Each row text
// is followed in memory by "\n", which is where it ends. Rows are hashed and
// their first slots read a batch at a time, so that those memory reads
// overlap. The set of a large stored table is built on several threads at
// once. A set takes more rows as it goes, growing when it fills.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

class Sorlista;
struct Tabla_rek;

class Sorhalmaz {
 public:
  // The distinct rows of a contiguous table; with `sorhelyekkel` it also
  // notes where each of its rows went, which talalatok() needs.
  Sorhalmaz(const Tabla_rek& tabla, bool sorhelyekkel);
  // Adds the rows it does not hold yet, rows of contiguous tables.
  void betesz(const Sorlista& sorok);
  // Whether the set holds this row text.
  bool tartalmaz(std::string_view sor) const;
  // For every row of the contiguous table `masik`: whether the set holds it.
  std::vector<char> tagsag(const Tabla_rek& masik) const;
  // For every row the set was built from: whether some row of `masik`
  // equals it.
  std::vector<char> talalatok(const Tabla_rek& masik) const;

 private:
  struct Koteg;
  void hashel(Koteg& koteg) const;
  void slotjai(Koteg& koteg) const;
  template <class Teendo>
  void kotegenkent(const Tabla_rek& tabla, Teendo&& teendo) const;
  template <class Sorai, class Teendo>
  void kotegekben(Sorai&& sorai, Teendo&& teendo) const;
  void betesz(const Koteg& koteg);
  void szalakon_epit(std::string_view szoveg);
  void egyszerre_betesz(const Koteg& koteg, std::size_t& ujak);
  std::size_t keres(std::string_view sor, std::uint64_t h, std::uint64_t ertek) const;
  bool egyezik(std::uint64_t ertek, std::uint64_t h, std::string_view sor) const;
  void novel();

  std::vector<std::uint64_t> helyek_;
  std::size_t db_ = 0;  // the distinct rows
  std::size_t maszk_ = 0;
  std::vector<std::size_t> sorhely_;  // the slot of each row it was built from
  bool sorhelyekkel_ = false;
};
