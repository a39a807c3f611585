// kivalogatas.h — a selection's scan: the rows of a contiguous table that
// meet a condition, added to a list in the table's order. A large stored
// text is scanned in pieces on several threads (parhuzamos.h).
#pragma once

#include "epito.h"
#include "feltetel.h"
#include "tabla.h"

void kivalogat(const Tabla_rek& tabla, const Feltetel& feltetel, Listaepito& epito);
