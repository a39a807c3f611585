// osztaly.h — a class run's summary: per task the pass rate and the most
// common wrong results, grouped, with counts (the next lecture's material);
// with an earlier run's CSV, whose scores changed (after a fix of the sheet).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "jelentes.h"

std::string osztaly_osszegzes(const Jelentes_fej& fej, const std::vector<Beadas_eredmenye>& bk,
                              const std::optional<std::string>& regi_csv);
