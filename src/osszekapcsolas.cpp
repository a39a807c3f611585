// osszekapcsolas.cpp — selection over a product.
#include "osszekapcsolas.h"

#include <string>

#include "feltetel.h"
#include "kombinaciok.h"
#include "tablak.h"

std::vector<std::size_t> kivalasztott_kombinaciok(const Tabla_rek& tabla, Feltetel& feltetel) {
  const auto sorok = tenyezok_sorai(tenyezoi(tabla));
  const std::size_t k = sorok.size();
  Kombinacio_szoveg szoveg(sorok);
  const std::size_t kell = static_cast<std::size_t>(tabla.oszlopszam() - 1);
  std::string sor;
  std::vector<std::size_t> kivalasztott;
  kombinaciokent(tabla, sorok, [&](const std::size_t* szamok) {
    (sor = szoveg.eleje(szamok)) += szoveg.utolso(szamok);
    sor.append(hianyzo_vesszok(sor, kell), ',');
    if (feltetel.elvegez(sor)) kivalasztott.insert(kivalasztott.end(), szamok, szamok + k);
  });
  return kivalasztott;
}
