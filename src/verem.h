// verem.h — the tagged stack of the expression engine.
//
// A last-in, first-out stack of texts in which every element also carries an
// operator flag. The expression parser pushes operator codes (flag set) and
// operand texts (flag clear) onto it; the reducer takes them off again.
#pragma once

#include "nev.h"

// One stack element. Created and freed only by Verem.
struct Elem {
  bool op = false;      // true when the element is an operator code
  Nev adat;             // the element's text
  Elem* kov = nullptr;  // the element below this one; null for the bottom one
};

class Verem {
 public:
  Verem() = default;
  Verem(const Verem& masik);
  Verem& operator=(const Verem&) = delete;
  ~Verem();

  void Push(Nev szoveg, bool op);
  // Hands out the top element's text and flag and removes it; on an empty
  // stack does nothing and leaves both arguments as they were.
  void Pop(Nev& szoveg, bool& op);
  // The top element's text, or "bajvan" when the stack is empty.
  Nev Top() const;
  // The top element's operator flag; false when the stack is empty.
  bool Top_op() const;
  bool Urese() const { return teteje == nullptr; }
  // True when the top and the bottom marker are the same element. The bottom
  // marker survives the pop of the last element, so a stack emptied by Pop
  // answers false, while a stack that was never pushed answers true.
  bool Egye() const { return teteje == alja; }

 private:
  Elem* teteje = nullptr;
  // The first element pushed onto an empty stack. Only ever compared with
  // teteje, never followed: after the last Pop it names a freed element.
  Elem* alja = nullptr;
};
