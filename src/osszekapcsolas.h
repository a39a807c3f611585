// osszekapcsolas.h — selection over a product: the join planner.
//
// A selection over a product, or over earlier chosen combinations of a
// product's rows, gives exactly the combinations, in exactly the order, that
// filtering every combination would give. The planner reads the compiled
// condition for what every accepting combination must satisfy (equal cells
// in two factors, a test on one factor) and walks only the combinations
// that can hold; the whole condition is still checked on each of them.
#pragma once

#include "tabla.h"

class Feltetel;

// Whether every factor of a product or a table of combinations has few
// enough rows for its row numbers to be kept (Sorszam).
bool sorszamozhato(const Tabla_rek& tabla);

// The combinations of a product or a table of combinations for which the
// condition holds, in the table's row order: one row number per factor of
// the table (tenyezoi). Every factor must be sorszamozhato.
Kombinaciolista kivalasztott_kombinaciok(const Tabla_rek& tabla, Feltetel& feltetel);
