// verem.h — the typed stack of the expression engine.
//
// The parser pushes operators and operand names onto it; the reducer takes
// off the innermost pending operator with the operands above it and pushes
// the name of its result. The elements lie side by side in one array: a
// push allocates nothing of its own.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "nev.h"

struct Muvelet;

// One element: an operator, or an operand (a text of the line, or the name
// of a result). Only a result that the line's tree records has a node.
struct Elem {
  static constexpr std::size_t nincs_csomopont = static_cast<std::size_t>(-1);
  Nev nev;                           // an operand's text; empty for an operator
  const Muvelet* muvelet = nullptr;  // the operator it stands for; null for an operand
  std::size_t csomopont = nincs_csomopont;
};

class Verem {
 public:
  // What Top answers for an empty stack. A line that meets ")" before any
  // keyword delivers it (a header line that got no rows): no table bears
  // it, and an operand of that text is told apart only by Urese.
  static constexpr std::string_view ures_teteje = "bajvan";

  void Push(const Muvelet& muvelet);
  void Push(Nev nev, std::size_t csomopont = Elem::nincs_csomopont);

  // The innermost pending operator: the operands above the topmost
  // operator, bottom first, and that operator. With no operator on the
  // stack, every element is an operand and the operator is null.
  struct Legbelso {
    std::span<const Elem> operandusok;
    const Muvelet* muvelet;
  };
  Legbelso Legbelso_muvelet() const;
  // Takes the innermost pending operator's operands off, then the operator.
  void Levesz();

  // The top element's name, or ures_teteje for an empty stack.
  Nev Top() const;
  // Whether the top element is an operator; false for an empty stack.
  bool Top_op() const { return !Urese() && elemek_.back().muvelet != nullptr; }
  bool Urese() const { return elemek_.empty(); }
  // Whether the scan ends here, delivering Top: the stack holds one
  // element, or has never held any. A stack that a reduction emptied
  // answers false: the operands of a line that had no operator under them
  // are gone, and the scan goes on.
  bool Egye() const { return elemek_.size() == 1 || (Urese() && !valaha_toltott_); }

  // Every element, bottom first.
  std::span<const Elem> Elemek() const { return elemek_; }

 private:
  // Where the operands above the topmost operator start: just above it, or
  // at the bottom when no operator stands on the stack.
  std::size_t operandusok_kezdete() const;

  // Room for this many elements is kept however far the stack shrinks.
  static constexpr std::size_t tartalek = 1024;

  std::vector<Elem> elemek_;
  bool valaha_toltott_ = false;  // whether anything was ever pushed
};
