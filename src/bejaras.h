// bejaras.h — running a join plan: the combinations of a product's rows
// that a selection keeps, made as the plan (osszekapcsolas.h) says.
#pragma once

#include "feltetel.h"
#include "osszekapcsolas.h"
#include "tabla.h"

// Whether every factor of a product or a table of combinations has few
// enough rows for its row numbers to be kept (Sorszam).
bool sorszamozhato(const Tabla_rek& tabla);

// The combinations of the table for which the condition holds, walked as
// the plan (made for this table and condition) says, in the table's row
// order: one row number per factor of the table (tenyezoi). Every factor
// must be sorszamozhato.
Kombinaciolista terv_vegrehajtasa(const Osszekapcsolasi_terv& terv, const Tabla_rek& tabla,
                                  const Feltetel& feltetel);
