// szkript.h — the script driver and the expression engine.
//
// A script is read in two phases. The reading phase echoes every line,
// builds every table block (a header line, data rows, an empty line) into
// the catalogue, and keeps every other line as an expression line. The
// evaluation phase then evaluates the expression lines in script order and
// writes the result of each after the echo.
#pragma once

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

#include "megjelenites.h"
#include "nev.h"

class Diagnozisok;
class Sorkornyezet;
class Tablak;
class Verem;

// A script's bytes. The tables of the script share this storage instead of
// copying their rows, so it lives as long as one of them does.
class Szkript {
 public:
  // Room for `meret` bytes, not filled with anything first: a file is read
  // straight into it.
  static Szkript hely(std::size_t meret) { return Szkript(meret); }
  explicit Szkript(std::string_view szoveg) : Szkript(szoveg.size()) {
    szoveg.copy(adat(), szoveg.size());
  }
  // `meret` bytes that `tar` owns: a file mapped copy-on-write. With
  // `irhatova` they are mapped for reading only until irhato() calls it to
  // make them writable, which a script seldom needs.
  Szkript(std::shared_ptr<char> tar, std::size_t meret, std::function<bool()> irhatova = {})
      : tar_(std::move(tar)), meret_(meret), irhatova_(std::move(irhatova)) {}
  // The bytes; written only after irhato() said they may be.
  char* adat() { return tar_.get(); }
  std::size_t meret() const { return meret_; }
  // Whether the bytes may be written, making them writable first if need be.
  bool irhato() {
    if (irhatova_ && !irhatova_()) return false;
    irhatova_ = nullptr;
    return true;
  }
  // Keeps only the first `meret` bytes.
  void rovidit(std::size_t meret) { meret_ = meret; }
  std::shared_ptr<const void> tulaj() const { return tar_; }

 private:
  explicit Szkript(std::size_t meret)
      : tar_(new char[meret], std::default_delete<char[]>()), meret_(meret) {}
  std::shared_ptr<char> tar_;
  std::size_t meret_;
  std::function<bool()> irhatova_;  // none once writable
};

class Kifejezesfa;

// Told about every expression line just before its result is written: its
// number among the script's lines (from 1, counting every line feed), the
// line and its result, and when the run records them, the tree of the
// line's reductions and its root node (else null and 0).
using Eredmeny_figyelo =
    std::function<void(std::size_t sorszam, std::string_view sor, const Sor_eredmenye& eredmeny,
                       const Kifejezesfa* fa, std::size_t gyoker)>;

// Told about the header of every block as the block's table is built: its
// number among the script's lines and its text.
using Fejlec_figyelo = std::function<void(std::size_t sorszam, std::string_view fejlec)>;

// Runs a whole script held in memory, writing the output file's text to `ki`,
// and gives the number of expression lines that ran out of memory. Such a
// line's result is a message; the tables it built are released, and the
// run goes on with the next line. Running out of memory while the script's
// tables are built throws std::bad_alloc.
// With `fat_rajzol`, every line's reductions are recorded for the observer.
// With `diagnozisok`, the run records its diagnostics there; the output is
// the same bytes either way.
std::size_t futtat(Szkript szkript, std::ostream& ki, const Eredmeny_figyelo& figyelo = {},
                   bool fat_rajzol = false, const Fejlec_figyelo& fejlec_figyelo = {},
                   Diagnozisok* diagnozisok = nullptr);
inline std::size_t futtat(std::string_view szkript, std::ostream& ki,
                          const Eredmeny_figyelo& figyelo = {}, bool fat_rajzol = false,
                          const Fejlec_figyelo& fejlec_figyelo = {},
                          Diagnozisok* diagnozisok = nullptr) {
  return futtat(Szkript(szkript), ki, figyelo, fat_rajzol, fejlec_figyelo, diagnozisok);
}

// Evaluates one expression line against the catalogue and returns the name
// of its result. The failure marks of the line are left in `kornyezet`, a
// context made for this line, for the driver to render; so is its tree,
// root included, when the context asks for one.
Nev elemez(Tablak& tablak, Sorkornyezet& kornyezet, std::string sor);

// Applies the innermost pending operator: takes the operands above the
// topmost operator and the operator itself off the stack, applies it, and
// pushes its result name as an operand. With no operator on the stack, it
// takes the operands off and applies nothing.
void vegrehajt(Tablak& tablak, Sorkornyezet& kornyezet, Verem& verem);
