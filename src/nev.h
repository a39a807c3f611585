// nev.h — names of tables and results: immutable texts that share their
// parts.
//
// A result is named after its operator and its operands' names, so a line
// nested n deep names results of every length up to its own. A composed name
// therefore refers to its parts (the operator's prefix and the operand
// names) instead of copying them: the names of a line take memory and time
// linear in the line. A name knows its length, a hash composed from its
// parts' hashes in constant time, which of a few bytes it holds and where its
// first line feed stands. Its bytes are put together only where they are
// read: rendering, messages, and the texts a projection, selection or rename
// reads. No walk over a name's parts recurses, whatever its depth.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

class Nev {
 public:
  // The empty name.
  Nev();
  // A name of exactly these bytes.
  explicit Nev(std::string_view szoveg);
  Nev(const char* szoveg) : Nev(std::string_view(szoveg)) {}  // NOLINT: literals stand for names
  // The parts' bytes one after the other.
  static Nev osszetett(std::initializer_list<Nev> reszek);
  static Nev osszetett(const std::vector<Nev>& reszek);

  std::size_t size() const;
  bool empty() const { return size() == 0; }
  std::uint64_t hash() const;
  // Whether the name holds "(", ")" or a blank; only these are noted.
  bool zarojeles() const;
  bool szokozos() const;
  // Where its first "\n" stands, or std::string_view::npos.
  std::size_t elso_sorveg() const;

  // Calls teendo(bytes) for each stretch of its bytes, in order, or until a
  // teendo that returns bool returns false.
  template <class Teendo>
  void darabonkent(Teendo&& teendo) const;
  // All its bytes in one text.
  std::string szoveg() const;

  friend bool operator==(const Nev& a, const Nev& b);

  // How a name is held: a node of its own or shared with others (below).
  struct Csomopont;
  // The bytes of a node.
  static std::string szovege(const Csomopont* cs);

 private:
  explicit Nev(std::shared_ptr<const Csomopont> cs) : cs_(std::move(cs)) {}
  static std::shared_ptr<const Csomopont> level(std::string_view szoveg);
  static Nev osszetett(const Nev* reszek, std::size_t db);
  // The leaves of a name in order, walked with a stack of its own.
  class Bejaro;

  std::shared_ptr<const Csomopont> cs_;
};

// A name as the key of the catalogue's and the failure marks' maps.
struct Nev_hash {
  std::size_t operator()(const Nev& n) const { return static_cast<std::size_t>(n.hash()); }
};

// A name is a leaf that holds its bytes, or a composed name of two or three
// parts (longer lists are composed three parts at a time).
struct Nev::Csomopont {
  Csomopont() = default;
  Csomopont(const Csomopont&) = delete;
  Csomopont& operator=(const Csomopont&) = delete;
  ~Csomopont();

  std::size_t hossz = 0;
  std::uint64_t h = 0;        // the polynomial hash of the bytes
  std::uint64_t hatvany = 1;  // the base to the power of the length, for composing
  std::size_t elso_sorveg = std::string_view::npos;
  bool zarojeles = false, szokozos = false;
  std::uint8_t reszek_szama = 0;               // 0 for a leaf
  std::uint32_t melyseg = 0;                   // the longest path to a leaf; 0 for a leaf
  std::string szoveg;                          // a leaf's bytes
  std::shared_ptr<const Csomopont> reszek[3];  // a composed name's parts
};

class Nev::Bejaro {
 public:
  explicit Bejaro(const Csomopont* gyoker) {
    hatra_.reserve(gyoker->melyseg + std::size_t{1});  // a deep name's walk grows only once
    hatra_.push_back({gyoker, 0});
  }
  // The next leaf's bytes, or nullptr at the end.
  const std::string* kovetkezo() {
    while (!hatra_.empty()) {
      auto& [cs, i] = hatra_.back();
      if (cs->reszek_szama == 0) {
        const std::string* szoveg = &cs->szoveg;
        hatra_.pop_back();
        return szoveg;
      }
      if (i == cs->reszek_szama) {
        hatra_.pop_back();
        continue;
      }
      hatra_.push_back({cs->reszek[i++].get(), 0});
    }
    return nullptr;
  }

 private:
  std::vector<std::pair<const Csomopont*, std::size_t>> hatra_;
};

inline std::size_t Nev::size() const {
  return cs_->hossz;
}
inline std::uint64_t Nev::hash() const {
  return cs_->h;
}
inline bool Nev::zarojeles() const {
  return cs_->zarojeles;
}
inline bool Nev::szokozos() const {
  return cs_->szokozos;
}
inline std::size_t Nev::elso_sorveg() const {
  return cs_->elso_sorveg;
}

template <class Teendo>
void Nev::darabonkent(Teendo&& teendo) const {
  // A teendo that returns bool ends the walk by returning false.
  auto tovabb = [&](std::string_view darab) {
    if constexpr (std::is_void_v<std::invoke_result_t<Teendo&, std::string_view>>) {
      teendo(darab);
      return true;
    } else {
      return static_cast<bool>(teendo(darab));
    }
  };
  if (cs_->reszek_szama == 0) {
    tovabb(std::string_view(cs_->szoveg));
    return;
  }
  Bejaro bejaro(cs_.get());
  while (const std::string* darab = bejaro.kovetkezo())
    if (!tovabb(std::string_view(*darab))) return;
}
