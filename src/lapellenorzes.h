// lapellenorzes.h — a teacher's sheet checked before students see it:
// errors make it unusable for grading, warnings point at data sets that
// catch less than they seem to.
#pragma once

#include <vector>

#include "ertekeles.h"
#include "feladatlap.h"

struct Lapellenorzes {
  std::vector<Laphiba> hibak, figyelmeztetesek;  // in line order
};

Lapellenorzes lapot_ellenoriz(const Ertekelo& e);
