// kifejezesfa.h — the tree of one expression line's reductions, recorded
// while the line is evaluated, for the playground: every operator applied,
// with its result name, its table or its failure, how a selection ran, the
// argument that names no table (what a formula of the line writes beside
// the operator) and the nodes of the operands it read; the leaves are the
// tables the line names. Nothing records it unless the line's context asks
// for it.
//
// The recorder is told of every reduction; the stack's elements carry the
// nodes of the results they name, so that it knows which operand texts are
// results of earlier reductions of the line.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "nev.h"

class Sorkornyezet;
class Tablak;
class Verem;
struct Elem;
struct Muvelet;
struct Tabla_rek;

struct Fa_csomopont {
  const Muvelet* muvelet = nullptr;  // null for a table the line names
  Nev nev;
  const Tabla_rek* tabla = nullptr;  // the table that bore the name, or null
  std::size_t sorok = 0;             // its rows, when it was made
  // The failure: a failed operator's, or for a table the line names that no
  // table bears, the message the line shows for it.
  std::optional<Nev> uzenet;
  // The root of a line that is no expression (it ended before its result):
  // the node names the line itself, not a table.
  bool kifejezes_hiba = false;
  std::string terv;  // how a selection ran, in words
  // An operator's argument after its table operands, as the reducer
  // delivered it: a projection's attribute list, a selection's condition,
  // a rename's new header; empty for the others and for a table.
  Nev argumentum;
  std::vector<std::size_t> gyerekek;
};

class Kifejezesfa {
 public:
  // How the selection about to be recorded ran.
  void terv(std::string leiras) { terv_ = std::move(leiras); }
  // The reducer is about to apply `m` to its arguments, made of the
  // operands it takes off the stack (bottom first): the arguments' nodes,
  // taken as the tables stand before it.
  void operandusok(const Muvelet& m, const Nev& elso, const Nev& masodik,
                   std::span<const Elem> levett, const Tablak& tablak,
                   const Sorkornyezet& kornyezet);
  // The reducer applied `m`: the node of its result, which it pushes.
  std::size_t redukcio(const Muvelet& m, const Nev& eredmeny, const Tablak& tablak,
                       const Sorkornyezet& kornyezet);
  // The line delivered `eredmeny`, leaving `verem`: its root is the last
  // reduction when that delivered it, otherwise a node for the delivered
  // name itself with the reductions left on the stack below it.
  void vege(const Nev& eredmeny, const Verem& verem, const Tablak& tablak,
            const Sorkornyezet& kornyezet);

  const std::vector<Fa_csomopont>& csomopontok() const { return csomopontok_; }
  std::size_t gyoker() const { return gyoker_; }

 private:
  std::size_t uj_csomopont(const Muvelet* m, const Nev& nev, const Tablak& tablak,
                           const Sorkornyezet& kornyezet);

  std::vector<std::size_t> gyerekek_;  // the nodes of the operator being applied
  Nev argumentum_;                     // and its argument that names no table
  std::string terv_;
  std::vector<Fa_csomopont> csomopontok_;
  std::size_t gyoker_ = 0;
};
