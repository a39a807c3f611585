// kifejezesfa.h — the tree of one expression line's reductions, recorded
// while the line is evaluated, for the playground: every operator applied,
// with its result name, its table or its failure, how a selection ran, and
// the nodes of the operands it read; the leaves are the tables the line
// names. Nothing records it unless the line's context asks for it.
//
// The recorder mirrors the expression stack: it is told of every push and
// of every reduction, so that it knows which operand texts are results of
// earlier reductions of the line.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "nev.h"

class Sorkornyezet;
class Tablak;
struct Muvelet;
struct Tabla_rek;

struct Fa_csomopont {
  const Muvelet* muvelet = nullptr;  // null for a table the line names
  Nev nev;
  const Tabla_rek* tabla = nullptr;  // the table that bore the name, or null
  std::size_t sorok = 0;             // its rows, when it was made
  std::optional<Nev> uzenet;         // the failure, for a failed operator
  std::string terv;                  // how a selection ran, in words
  std::vector<std::size_t> gyerekek;
};

class Kifejezesfa {
 public:
  // The parser pushed an operator, or an operand text.
  void muvelet_be() { tukor_.push_back(muveleti_jel); }
  void szoveg_be() { tukor_.push_back(szoveg_jel); }
  // The reducer took `db` operand texts off the stack, then the operator
  // below them, if any.
  void levesz(std::size_t db);
  // How the selection about to be recorded ran.
  void terv(std::string leiras) { terv_ = std::move(leiras); }
  // The reducer is about to apply `m` to its arguments: their nodes, taken
  // as the tables stand before it.
  void operandusok(const Muvelet& m, const Nev& elso, const Nev& masodik, const Tablak& tablak,
                   const Sorkornyezet& kornyezet);
  // The reducer applied `m` and pushes its result.
  void redukcio(const Muvelet& m, const Nev& eredmeny, const Tablak& tablak,
                const Sorkornyezet& kornyezet);
  // The line delivered `eredmeny`: its root is the last reduction when that
  // delivered it, otherwise a node for the delivered name itself with the
  // reductions left on the stack below it.
  std::size_t gyoker(const Nev& eredmeny, const Tablak& tablak, const Sorkornyezet& kornyezet);

  const std::vector<Fa_csomopont>& csomopontok() const { return csomopontok_; }

 private:
  static constexpr std::ptrdiff_t muveleti_jel = -2, szoveg_jel = -1;
  std::size_t uj_csomopont(const Muvelet* m, const Nev& nev, const Tablak& tablak,
                           const Sorkornyezet& kornyezet);

  std::vector<std::ptrdiff_t> tukor_;  // per stack element: its node, or what it is
  std::vector<std::size_t> levett_;    // the nodes of the operands last taken off
  std::vector<std::size_t> gyerekek_;  // the nodes of the operator being applied
  std::string terv_;
  std::vector<Fa_csomopont> csomopontok_;
};
