// verem.cpp — the tagged stack of the expression engine.
#include "verem.h"

#include <utility>

Verem::Verem(const Verem& masik) {
  Elem** hova = &teteje;
  for (const Elem* e = masik.teteje; e != nullptr; e = e->kov) {
    *hova = new Elem{e->op, e->adat, nullptr};
    alja = *hova;
    hova = &(*hova)->kov;
  }
}

Verem::~Verem() {
  while (teteje != nullptr) {
    Elem* le = teteje;
    teteje = le->kov;
    delete le;
  }
  alja = nullptr;
}

void Verem::Push(Nev szoveg, bool op) {
  Elem* uj = new Elem{op, std::move(szoveg), teteje};
  if (Urese()) alja = uj;
  teteje = uj;
}

void Verem::Pop(Nev& szoveg, bool& op) {
  if (Urese()) return;
  Elem* le = teteje;
  szoveg = std::move(le->adat);
  op = le->op;
  teteje = le->kov;
  delete le;
}

Nev Verem::Top() const {
  return Urese() ? Nev("bajvan") : teteje->adat;
}

bool Verem::Top_op() const {
  return !Urese() && teteje->op;
}
