// megjelenites.h — what the output file shows of an expression line's
// result: the message of its failure, or the rendering of a table (its name
// and attribute names on one line, then its rows), or the message that no
// table bears the name. The program and the playground decide it here.
#pragma once

#include "nev.h"

class Kimenet;
class Sorkornyezet;
class Tablak;
struct Tabla_rek;

// An expression line's result: the name it was delivered under, and either
// the message of its failure or the table that bears the name (both null
// when no table does).
struct Sor_eredmenye {
  const Nev& nev;
  const Nev* uzenet;
  const Tabla_rek* tabla;
};

Sor_eredmenye sor_eredmenye(const Tablak& tablak, const Sorkornyezet& sor, const Nev& nev);

void eredmeny_kiir(const Sor_eredmenye& eredmeny, Kimenet& ki);

// A table rendered under `nev`, or the message that no table bears it.
void tabla_kiir(const Nev& nev, const Tabla_rek* tabla, Kimenet& ki);
