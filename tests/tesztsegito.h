// tesztsegito.h — what the unit tests reach the engine through besides its
// own interface: operators applied within one expression line's context,
// and readers of a single row or value that the program itself never needs.
#pragma once

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "kimenet.h"
#include "megjelenites.h"
#include "muveletek.h"
#include "sorkornyezet.h"
#include "sorolvaso.h"
#include "tabla.h"
#include "tablak.h"

// Operators applied as one expression line applies them, sharing its context.
struct Tesztsor {
  Tablak& tablak;
  Sorkornyezet kornyezet;

  explicit Tesztsor(Tablak& t) : tablak(t) {}
  // The result name of the operator with this keyword on these arguments.
  Nev operator()(std::string_view kulcsszo, const Nev& elso, const Nev& masodik) {
    Muveleti_kornyezet k{tablak, kornyezet};
    Nev eredmeny;
    kulcsszava(kulcsszo)->alkalmaz(k, elso, masodik, eredmeny);
    return eredmeny;
  }
};

// The table of this name as the output file shows it, or the message that
// no table bears the name.
inline std::string Tabla_toString(const Tablak& tablak, const Nev& nev) {
  std::ostringstream ki;
  {
    Kimenet kimenet(ki);
    tabla_kiir(nev, tablak.Tabla_mut(nev), kimenet);
  }
  return std::move(ki).str();
}

// Row r of a table (0: the attribute names).
inline std::string Sora(const Tabla_rek& tabla, std::size_t r) {
  if (r == 0) return tabla.fejlecsor();
  std::string ki;
  std::size_t i = 0;
  sorszovegenkent(tabla, [&](std::string_view sor) {
    if (++i == r) ki = sor;
  });
  return ki;
}

// The value of a condition operand in row r: a literal is its own value;
// any other text names an attribute, and one that names none gives the
// last column's cell.
inline std::string ertek(const Tabla_rek& tabla, std::size_t r, std::string_view operandus) {
  if (ertekszo(operandus)) return std::string(operandus);
  const auto k = static_cast<std::size_t>(oszlop_vagy_utolso(tabla, operandus));
  if (r == 0) return (*tabla.fejlec)[k];
  std::vector<std::string_view> cellak;
  const std::string sor = Sora(tabla, r);
  sor_cellai(sor, tabla.oszlopszam(), cellak);
  return std::string(cellak[k]);
}
