// kivalogatas.cpp — a selection's scan, on one thread or on several.
#include "kivalogatas.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "parhuzamos.h"
#include "sorolvaso.h"

namespace {

// The text each thread scans in one round. The rows a round finds are held
// until the round ends.
constexpr std::size_t darabmeret = std::size_t{4} << 20;

// The rows of one piece of stored text that meet the condition.
void darabot_valogat(std::string_view darab, const Feltetel& f,
                     std::vector<std::string_view>& talalatok) {
  talalatok.clear();
  std::vector<std::string_view> cellak;
  auto teendo = [&](std::string_view sor, const std::string_view* sor_cellai) {
    if (f.elvegez(sor_cellai)) talalatok.push_back(sor);
  };
  szoveg_cellai(darab, std::max(f.cellak_szama(), 1), cellak, teendo);
}

}  // namespace

void kivalogat(const Tabla_rek& tabla, const Feltetel& feltetel, Listaepito& epito) {
  const int oszlopszam = tabla.oszlopszam();
  if (const std::optional<std::string_view> szoveg = szalakra_valo_szoveg(tabla)) {
    std::vector<std::vector<std::string_view>> talalatok(szalak_szama());
    korokben(
        *szoveg, darabmeret,
        [&](std::size_t i, std::string_view darab) {
          darabot_valogat(darab, feltetel, talalatok[i]);
        },
        [&](std::size_t i) {
          for (std::string_view sor : talalatok[i])
            epito.sor(sor, oszlopszam);
        });
    return;
  }
  cellankent(tabla, std::max(feltetel.cellak_szama(), 1),
             [&](std::string_view sor, const std::string_view* cellak) {
               if (feltetel.elvegez(cellak)) epito.sor(sor, oszlopszam);
             });
}
