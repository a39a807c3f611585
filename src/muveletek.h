// muveletek.h — the relational operators, and the one table that
// describes them: the keyword an expression writes, the start of the result
// name, what its arguments are (two tables, or one table and what the
// operator reads itself), how a formula writes it, and the function that
// applies it. Adding an operator is one function and one row of the table.
//
// An operator takes the two arguments that the reducer delivers and stores
// its result name in `eredmeny`. Every operator but rename names its result
// after its prefix and its argument texts; when a table of that name exists
// already it is the result and nothing is computed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "nev.h"

class Diagnozisok;
class Tablak;
class Sorkornyezet;

// What an operator works on: the catalogue of the run and the context of
// the expression line being evaluated.
struct Muveleti_kornyezet {
  Tablak& tablak;
  Sorkornyezet& sor;
};

struct Muvelet;
using Muvelet_fv = void (*)(const Muvelet& m, Muveleti_kornyezet& k, const Nev& elso,
                            const Nev& masodik, Nev& eredmeny);

struct Muvelet {
  // What the argument after the table operands is: another table, or what
  // the operator itself reads (an attribute list, a condition, a header).
  enum class Argumentum : std::uint8_t { tabla, attributumok, feltetel, fejlec };
  // How a formula writes the operator: its sign; one with two tables stands
  // between them, binding as tightly as `kotes` says (a higher one tighter),
  // and an associative one needs no brackets around an equal right operand.
  struct Jeloles {
    std::string_view jel;
    int kotes = 0;
    bool tarsithato = false;
  };

  // The keyword, recognised by its first four letters, and skipped with the
  // "(" after it.
  std::string_view kulcsszo;
  Nev nev_elotag;  // the result name's start; rename names its result itself
  Argumentum masodik;
  Jeloles jeloles;
  Muvelet_fv fv;

  void alkalmaz(Muveleti_kornyezet& k, const Nev& elso, const Nev& masodik_arg,
                Nev& eredmeny) const {
    fv(*this, k, elso, masodik_arg, eredmeny);
  }

  // How many of the two arguments, from the first, name tables.
  int tabla_operandusok() const { return masodik == Argumentum::tabla ? 2 : 1; }
  std::string_view felismert() const { return kulcsszo.substr(0, 4); }
  std::size_t atlep() const { return kulcsszo.size() + 1; }
};

// Every operator, in the order of their keywords' recognition.
std::span<const Muvelet> muveletek();

// The operator whose keyword's first four letters start `szoveg`, or null.
const Muvelet* kulcsszava(std::string_view szoveg);

// Records why a name that a line writes, at place `hely` of the line without
// blanks, names no table, when the catalogue tells: the table was renamed
// away, a name differs only in case, or the name was cut at a comma.
void nincs_tabla_diagnozisa(Diagnozisok& d, const Tablak& tablak, std::string_view nev,
                            std::size_t hely);
