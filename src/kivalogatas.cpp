// kivalogatas.cpp — a selection's scan, on one thread or on several.
#include "kivalogatas.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "parhuzamos.h"
#include "sorolvaso.h"

namespace {

// The text that a thread scans at a time. The rows a piece finds are held
// until the calling thread hands them on.
constexpr std::size_t darabmeret = std::size_t{1} << 20;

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
    const std::vector<std::string_view> darabok = szalakra_darabolva(*szoveg, darabmeret);
    std::vector<std::vector<std::string_view>> talalatok(futoszalag_helyei());
    darabok_futoszalagon(
        darabok.size(),
        [&](std::size_t hely, std::size_t k) {
          darabot_valogat(darabok[k], feltetel, talalatok[hely]);
        },
        [&](std::size_t hely) {
          for (std::string_view sor : talalatok[hely])
            epito.sor(sor, oszlopszam);
        });
    return;
  }
  cellankent(tabla, std::max(feltetel.cellak_szama(), 1),
             [&](std::string_view sor, const std::string_view* cellak) {
               if (feltetel.elvegez(cellak)) epito.sor(sor, oszlopszam);
             });
}
