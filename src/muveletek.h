// muveletek.h — the relational operators, and the one table that
// describes them: the keyword an expression writes, the start of the result
// name, how many arguments name tables, and the function that applies it.
//
// An operator takes the two arguments that the reducer delivers and stores
// its result name in `eredmeny`. Every operator but rename names its result
// after its prefix and its argument texts; when a table of that name exists
// already it is the result and nothing is computed.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "nev.h"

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
  // The keyword, recognised by its first four letters, and skipped with the
  // "(" after it.
  std::string_view kulcsszo;
  Nev nev_elotag;         // the result name's start; rename names its result itself
  int tabla_operandusok;  // how many of the two arguments, from the first, name tables
  Muvelet_fv fv;

  void alkalmaz(Muveleti_kornyezet& k, const Nev& elso, const Nev& masodik, Nev& eredmeny) const {
    fv(*this, k, elso, masodik, eredmeny);
  }

  std::string_view felismert() const { return kulcsszo.substr(0, 4); }
  std::size_t atlep() const { return kulcsszo.size() + 1; }
};

// Every operator, in the order of their keywords' recognition.
std::span<const Muvelet> muveletek();

// The operator whose keyword's first four letters start `szoveg`, or null.
const Muvelet* kulcsszava(std::string_view szoveg);
