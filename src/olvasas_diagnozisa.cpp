// olvasas_diagnozisa.cpp — the diagnostics of reading a script.
#include "olvasas_diagnozisa.h"

#include <algorithm>
#include <optional>

#include "epito.h"
#include "kodlap.h"
#include "szoveg.h"

namespace {

// Whether every row has one cell per attribute of the header.
bool illeszkedo_sorok(const Blokk_kepe& blokk, std::size_t attributumok) {
  return blokk.blokk.legkevesebb_vesszo() + 1 == attributumok &&
         blokk.blokk.legtobb_vesszo() + 1 == attributumok;
}

// Where a block's header stands against its rows, the reader's own choice
// of a header that surprises: none left, one far above the rows, one below
// them, one among them. A header "name(attributes)" that every row fills
// may stand below or among its rows on purpose (`szandekos`). Whether it
// was one of those.
bool fejlec_helye(Diagnozisok& d, const Blokk_kepe& blokk, std::size_t fejlec_sora,
                  std::string_view fejlec, bool szandekos) {
  using F = Diagnozis_fajta;
  const std::size_t elso = blokk.elso(), utolso = blokk.utolso();
  const std::string fejlec_szama = std::to_string(fejlec_sora);
  if (fejlec_sora == 0)
    d.felvesz(F::fejlec_nelkuli_sorok, elso, 1, {std::to_string(utolso)});
  else if (fejlec_sora + 1 < elso)
    d.felvesz(F::tavoli_fejlec, elso, 1, {fejlec_szama, std::string(fejlec)});
  else if (szandekos)
    return false;
  else if (fejlec_sora > utolso)
    d.felvesz(F::fejlecet_nyelo_sor, utolso, 1, {fejlec_szama, std::string(fejlec)});
  else if (fejlec_sora > elso)
    d.felvesz(F::sorok_kozti_fejlec, fejlec_sora, 1,
              {std::to_string(elso), std::to_string(utolso)});
  else
    return false;
  return true;
}

// Rows whose cells are more or fewer than the header's attributes.
void sorok_cellai(Diagnozisok& d, const Blokk_kepe& blokk, std::size_t attributumok) {
  using F = Diagnozis_fajta;
  if (illeszkedo_sorok(blokk, attributumok)) return;
  blokk.soronkent([&](std::size_t sorszam, std::string_view sor) {
    const auto cellak = static_cast<std::size_t>(std::count(sor.begin(), sor.end(), ',')) + 1;
    if (cellak != attributumok)
      d.felvesz(cellak < attributumok ? F::keves_cella : F::sok_cella, sorszam, 1,
                {std::to_string(cellak), std::to_string(attributumok)});
  });
}

// A blank after a comma in a row, which stays in the cell; once a row. Rows
// seldom hold a blank at all, so blanks are looked for first.
void szokozok(Diagnozisok& d, const Blokk_kepe& blokk) {
  blokk.futamonkent([&](std::size_t elso, std::string_view futam) {
    for (std::size_t i = futam.find(' '); i != std::string_view::npos; i = futam.find(' ', i + 1)) {
      if (i == 0 || futam[i - 1] != ',') continue;
      const std::size_t sor_eleje = futam.rfind('\n', i) + 1;  // npos + 1 is 0
      const auto elotte = futam.substr(0, sor_eleje);
      d.felvesz(Diagnozis_fajta::szokoz_a_cellaban,
                elso + static_cast<std::size_t>(std::count(elotte.begin(), elotte.end(), '\n')),
                i - sor_eleje + 1);
      i = std::min(futam.find('\n', i), futam.size() - 1);
    }
  });
}

// What a block's table is called: a name no line can write, or one that a
// table bears already.
void tabla_neve(Diagnozisok& d, const Tablak& tablak, std::size_t fejlec_sora,
                const std::string& nev) {
  using F = Diagnozis_fajta;
  if (const Muvelet* m = kulcsszava(nev))
    d.felvesz(F::kulcsszo_eleju_tablanev, fejlec_sora, 1, {nev, std::string(m->kulcsszo)});
  if (tablak.Tabla_mut(Nev(nev)) != nullptr) {
    auto elso = d.szkript_tablai.find(nev);
    const std::size_t sora = elso == d.szkript_tablai.end() ? 0 : elso->second;
    d.felvesz(F::ismetelt_tabla, fejlec_sora, 1, {nev, std::to_string(sora)});
  }
  d.szkript_tablai.emplace(nev, fejlec_sora);
}

}  // namespace

void blokk_diagnozisa(Diagnozisok& d, const Tablak& tablak, const Blokk_kepe& blokk,
                      std::size_t fejlec_sora, const std::string& fejlec) {
  szokozok(d, blokk);
  if (fejlec_sora == 0) {
    fejlec_helye(d, blokk, fejlec_sora, fejlec, false);
    return;
  }
  const Fejlec bontva = fejlec_bontas(fejlec);
  const std::size_t attributumok = bontva.attributumok->size();
  const bool listaval = fejlec.find('(') != std::string::npos && fejlec.ends_with(')');
  // Rows under a header that was not meant as theirs have no cells to count.
  if (!fejlec_helye(d, blokk, fejlec_sora, fejlec,
                    listaval && illeszkedo_sorok(blokk, attributumok)))
    sorok_cellai(d, blokk, attributumok);
  tabla_neve(d, tablak, fejlec_sora, bontva.nev.szoveg());
}

void sorok_kozti_sorok(Diagnozisok& d, const Blokk_kepe& blokk,
                       const std::vector<Kifejezes_sor>& kifejezesek, std::size_t fejlec_sora) {
  const std::size_t elso = blokk.elso();
  for (auto k = kifejezesek.rbegin(); k != kifejezesek.rend() && k->sorszam > elso; ++k)
    d.felvesz(Diagnozis_fajta::sor_a_blokkban, k->sorszam, 1,
              {std::to_string(elso), std::to_string(fejlec_sora)});
}

void kulcsszo_nelkuli_sor(Diagnozisok& d, const Tablak& tablak, std::string_view sor,
                          const Nev& nev) {
  using F = Diagnozis_fajta;
  if (d.volt_kulcsszo || tablak.Tabla_mut(nev) != nullptr) return;
  std::string tomor(sor);
  std::erase(tomor, ' ');
  const std::size_t nyito = tomor.find('(');
  if (nyito == std::string::npos) {  // the whole line names a table
    nincs_tabla_diagnozisa(d, tablak, tomor, 0);
    return;
  }
  const std::string szo = tomor.substr(0, nyito);
  if (szo.empty()) return;
  const Kozeli_kulcsszo kozeli = legkozelebbi_kulcsszo(szo);
  const bool fejlec_alaku =
      tomor.back() == ')' && tomor.find_first_of("()", nyito + 1) == tomor.size() - 1;
  if (fejlec_alaku && kozeli.tavolsag > 2)
    d.itt(F::sorok_nelkuli_fejlec, 0, {szo});
  else
    d.itt(F::ismeretlen_kulcsszo, 0, {szo, std::string(kozeli.kulcsszo)});
}

void utf8_diagnozisa(Diagnozisok& d, bool bom, std::string_view szoveg) {
  const char* elso = elso_magas_bajt(szoveg.data(), szoveg.data() + szoveg.size());
  const std::string_view elotte(szoveg.data(), static_cast<std::size_t>(elso - szoveg.data()));
  const bool magas = elotte.size() < szoveg.size();
  const bool ervenyes = !magas || !utf8_hibahely(szoveg.substr(elotte.size())).has_value();
  if (!bom && (!magas || !ervenyes)) return;
  d.utf8 = ervenyes;
  if (bom) {
    d.felvesz(Diagnozis_fajta::utf8_szkript, 1, 1);
    return;
  }
  const std::size_t sorveg = elotte.rfind('\n');
  d.felvesz(Diagnozis_fajta::utf8_szkript,
            static_cast<std::size_t>(std::count(elotte.begin(), elotte.end(), '\n')) + 1,
            elotte.size() - (sorveg == std::string_view::npos ? 0 : sorveg + 1) + 1);
}

void kulcsszo_diagnozisa(Diagnozisok& d, std::string_view sor, std::size_t p, const Muvelet& m) {
  d.volt_kulcsszo = true;
  d.muvelet_kezdodik(p);
  const std::string_view olvasott = sor.substr(p, m.atlep());
  if (olvasott.starts_with(m.kulcsszo) && olvasott.ends_with('(') && olvasott.size() == m.atlep())
    return;
  d.itt(Diagnozis_fajta::kulcsszo_eleje, p, {std::string(olvasott), std::string(m.kulcsszo) + "("});
}
