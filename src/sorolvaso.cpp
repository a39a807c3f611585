// sorolvaso.cpp — the questions asked of a table's kind, and the parts of
// the walks over rows that need no caller's code.
#include "sorolvaso.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>

namespace {

#ifdef RELALG_KIS_DARABOK
// The tests' build: a stored text of more than a few rows is indexed as a
// list's rows are, so that the small scripts of the tests take that path.
constexpr std::size_t kurta_kezdetekkel_legfeljebb = 64;
#else
// Four-byte row starts reach this far into a stored text.
constexpr std::size_t kurta_kezdetekkel_legfeljebb = std::numeric_limits<std::uint32_t>::max();
#endif

}  // namespace

void fajtahiba() {
  throw std::logic_error("relalg: a reader met a kind of table it does not take");
}

bool folytonos(const Tabla_rek& tabla) {
  return std::visit(
      Fajtankent{[](const Tarolt&) { return true; }, [](const Lista&) { return true; },
                 [](const Szorzat&) { return false; }, [](const Kapcsolt&) { return false; },
                 [](const Szurt_szorzat&) { return false; }, [](const Vetitett&) { return false; }},
      tabla.sorok);
}

bool teljes_szorzat(const Tabla_rek& tabla) {
  return std::visit(
      Fajtankent{[](const Tarolt&) { return false; }, [](const Lista&) { return false; },
                 [](const Szorzat&) { return true; }, [](const Kapcsolt&) { return false; },
                 [](const Szurt_szorzat&) { return false; }, [](const Vetitett&) { return false; }},
      tabla.sorok);
}

bool kombinaciokent_olvashato(const Tabla_rek& tabla) {
  return std::visit(
      Fajtankent{[](const Tarolt&) { return false; }, [](const Lista&) { return false; },
                 [](const Szorzat&) { return true; }, [](const Kapcsolt&) { return true; },
                 [](const Szurt_szorzat&) { return false; }, [](const Vetitett&) { return false; }},
      tabla.sorok);
}

// A projection reads its source with cellankent, so that reading a
// projection's rows there would read its source's source, and so on to any
// depth.
bool cellankent_olvashato(const Tabla_rek& tabla) {
  return std::visit(
      Fajtankent{[](const Tarolt&) { return true; }, [](const Lista&) { return true; },
                 [](const Szorzat&) { return true; }, [](const Kapcsolt&) { return true; },
                 [](const Szurt_szorzat&) { return true; }, [](const Vetitett&) { return false; }},
      tabla.sorok);
}

// A product's factors are those of its operands, in order; the walk keeps
// its own stack, since products nest to any depth. Kept combinations and a
// product with rows left out list their factors themselves.
std::vector<const Tabla_rek*> tenyezoi(const Tabla_rek& tabla) {
  std::vector<const Tabla_rek*> tenyezok;
  std::vector<const Tabla_rek*> hatra = {&tabla};
  auto hozzaad = [&](const std::vector<const Tabla_rek*>& sajat) {
    tenyezok.insert(tenyezok.end(), sajat.begin(), sajat.end());
  };
  while (!hatra.empty()) {
    const Tabla_rek* t = hatra.back();
    hatra.pop_back();
    std::visit(Fajtankent{[&](const Tarolt&) { tenyezok.push_back(t); },
                          [&](const Lista&) { tenyezok.push_back(t); },
                          [&](const Szorzat& sz) {
                            hatra.push_back(sz.jobb);
                            hatra.push_back(sz.bal);
                          },
                          [&](const Kapcsolt& k) { hozzaad(k.tenyezok); },
                          [&](const Szurt_szorzat& sz) { hozzaad(sz.tenyezok); },
                          [](const Vetitett&) { fajtahiba(); }},
               t->sorok);
  }
  return tenyezok;
}

bool potolni_kell(const Tabla_rek& tabla) {
  int oszlopok = 0;
  for (const Tabla_rek* t : tenyezoi(tabla))
    oszlopok += t->oszlopszam();
  return tabla.oszlopszam() > oszlopok;
}

bool tenyezokent_olvashato(const Tabla_rek& tabla) {
  return teljes_szorzat(tabla) && !potolni_kell(tabla);
}

void folytonossa(Tabla_rek& tabla) {
  if (folytonos(tabla)) return;
  std::string szoveg;
  std::size_t sorok = 0;
  sorszovegenkent(tabla, [&](std::string_view sor) {
    (szoveg += sor) += '\n';
    ++sorok;
  });
  auto tulaj = std::make_shared<const std::string>(std::move(szoveg));
  const std::string_view nezet = *tulaj;
  tabla.sorok = Tarolt{std::move(tulaj), nezet, sorok, Tarolt::nem_szamolt, {}};
}

// A list's rows follow those of the table it begins with, and so on: the
// chain is walked back to its first table, with no stack of calls.
Folytonos_reszek reszekre_bont(const Tabla_rek& tabla) {
  Folytonos_reszek reszek;
  using Elozo = const Tabla_rek*;
  for (Elozo t = &tabla; t != nullptr;)
    t = std::visit(Fajtankent{[&](const Tarolt& tarolt) -> Elozo {
                                reszek.tarolt = &tarolt;
                                return nullptr;
                              },
                              [&](const Lista& lista) -> Elozo {
                                reszek.listak.push_back(&lista);
                                return lista.elotag;
                              },
                              [](const Szorzat&) -> Elozo { fajtahiba(); },
                              [](const Kapcsolt&) -> Elozo { fajtahiba(); },
                              [](const Szurt_szorzat&) -> Elozo { fajtahiba(); },
                              [](const Vetitett&) -> Elozo { fajtahiba(); }},
                   t->sorok);
  std::reverse(reszek.listak.begin(), reszek.listak.end());
  return reszek;
}

Sorindex::Sorindex(const Tabla_rek& tabla) {
  std::visit(
      Fajtankent{[&](const Tarolt& t) {
                   if (t.szoveg.size() > kurta_kezdetekkel_legfeljebb)
                     sorai_egyenkent(tabla);
                   else
                     tarolt_kezdetei(t);
                 },
                 [&](const Lista&) { sorai_egyenkent(tabla); }, [](const Szorzat&) { fajtahiba(); },
                 [](const Kapcsolt&) { fajtahiba(); }, [](const Szurt_szorzat&) { fajtahiba(); },
                 [](const Vetitett&) { fajtahiba(); }},
      tabla.sorok);
}

void Sorindex::tarolt_kezdetei(const Tarolt& t) {
  szoveg_ = t.szoveg;
  kezdet_ = &t.kezdet;
  if (!t.kezdet.empty()) return;
  // Kept only once complete: a table's index is whole or absent, even when
  // memory runs out while it is made.
  std::vector<std::uint32_t> kezdet;
  kezdet.reserve(t.sorok + 1);
  kezdet.push_back(0);
  sorvegek(szoveg_.data(), szoveg_.data() + szoveg_.size(), [&](const char* sorveg) {
    kezdet.push_back(static_cast<std::uint32_t>(sorveg + 1 - szoveg_.data()));
    return true;
  });
  t.kezdet = std::move(kezdet);
}

void Sorindex::sorai_egyenkent(const Tabla_rek& tabla) {
  sajat_.reserve(tabla.sorok_szama());
  soronkent(tabla, [&](std::string_view sor) { sajat_.push_back(sor); });
}
