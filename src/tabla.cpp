// tabla.cpp — reading the rows of every kind of table.
#include "tabla.h"

#include <algorithm>
#include <limits>

#include "kombinaciok.h"

std::size_t hianyzo_vesszok(std::string_view sor, std::size_t kell) {
  if (kell == 0) return 0;
  for (char c : sor)
    if (c == ',' && --kell == 0) break;
  return kell;
}

void sor_cellai(std::string_view sor, int oszlopszam, std::vector<std::string_view>& cellak) {
  cellak.resize(static_cast<std::size_t>(oszlopszam));
  const char* p = sor.data();
  const char* const veg = p + sor.size();
  for (std::size_t k = 0; k + 1 < cellak.size(); ++k) {
    const char* vesszo = bajtig(p, veg, ',');
    cellak[k] = std::string_view(p, static_cast<std::size_t>(vesszo - p));
    p = vesszo < veg ? vesszo + 1 : veg;
  }
  cellak.back() = std::string_view(p, static_cast<std::size_t>(veg - p));
}

std::string Tabla_rek::fejlecsor() const {
  std::string ki;
  for (const std::string& attributum : *fejlec) {
    if (&attributum != &fejlec->front()) ki.push_back(',');
    ki += attributum;
  }
  return ki;
}

std::size_t sorok_szorzata(std::size_t a, std::size_t b) {
  if (b != 0 && a > std::numeric_limits<std::size_t>::max() / b)
    return std::numeric_limits<std::size_t>::max();
  return a * b;
}

std::size_t Tabla_rek::sorok_szama() const {
  return std::visit(
      Fajtankent{[](const Tarolt& t) { return t.sorok; }, [](const Lista& l) { return l.osszes; },
                 [](const Szorzat& sz) { return sz.osszes; },
                 [](const Kapcsolt& k) { return k.kombinaciok.size(); },
                 [](const Szurt_szorzat& sz) { return sz.osszes; },
                 [](const Vetitett& v) { return v.forras->sorok_szama(); }},
      sorok);
}

bool Tabla_rek::folytonos() const {
  return std::visit(
      Fajtankent{[](const Tarolt&) { return true; }, [](const Lista&) { return true; },
                 [](const Szorzat&) { return false; }, [](const Kapcsolt&) { return false; },
                 [](const Szurt_szorzat&) { return false; }, [](const Vetitett&) { return false; }},
      sorok);
}

Sorindex::Sorindex(const Tabla_rek& tabla) {
  if (const Lista* l = std::get_if<Lista>(&tabla.sorok)) {
    sajat_.reserve(l->osszes);
    soronkent(tabla, [&](std::string_view sor) { sajat_.push_back(sor); });
    return;
  }
  const Tarolt& t = std::get<Tarolt>(tabla.sorok);
  szoveg_ = t.szoveg;
  kezdet_ = &t.kezdet;
  if (!t.kezdet.empty()) return;
  // Kept only once complete: a table's index is whole or absent, even when
  // memory runs out while it is made.
  std::vector<std::size_t> kezdet;
  kezdet.reserve(t.sorok + 1);
  kezdet.push_back(0);
  soronkent(tabla, [&](std::string_view sor) {
    kezdet.push_back(static_cast<std::size_t>(sor.data() + sor.size() + 1 - szoveg_.data()));
  });
  t.kezdet = std::move(kezdet);
}

// A product's factors are those of its operands, in order; the walk keeps
// its own stack, since products nest to any depth.
std::vector<const Tabla_rek*> tenyezoi(const Tabla_rek& tabla) {
  if (const Kapcsolt* k = std::get_if<Kapcsolt>(&tabla.sorok)) return k->tenyezok;
  if (const Szurt_szorzat* sz = std::get_if<Szurt_szorzat>(&tabla.sorok)) return sz->tenyezok;
  std::vector<const Tabla_rek*> tenyezok;
  std::vector<const Tabla_rek*> hatra = {&tabla};
  while (!hatra.empty()) {
    const Tabla_rek* t = hatra.back();
    hatra.pop_back();
    if (const Szorzat* sz = std::get_if<Szorzat>(&t->sorok)) {
      hatra.push_back(sz->jobb);
      hatra.push_back(sz->bal);
    } else {
      tenyezok.push_back(t);
    }
  }
  return tenyezok;
}

bool potolni_kell(const Tabla_rek& tabla) {
  int oszlopok = 0;
  for (const Tabla_rek* t : tenyezoi(tabla))
    oszlopok += t->oszlopszam();
  return tabla.oszlopszam() > oszlopok;
}

void folytonossa(Tabla_rek& tabla) {
  if (tabla.folytonos()) return;
  std::string szoveg;
  std::size_t sorok = 0;
  sorszovegenkent(tabla, [&](std::string_view sor) {
    (szoveg += sor) += '\n';
    ++sorok;
  });
  auto tulaj = std::make_shared<const std::string>(std::move(szoveg));
  const std::string_view nezet = *tulaj;
  tabla.sorok = Tarolt{std::move(tulaj), nezet, sorok, {}};
}

bool ertekszo(std::string_view szoveg) {
  return !szoveg.empty() && (szoveg[0] == '\'' || (szoveg[0] >= '0' && szoveg[0] <= '9'));
}

int oszlop_vagy_utolso(const Tabla_rek& tabla, std::string_view nev) {
  auto it = std::find(tabla.fejlec->begin(), tabla.fejlec->end(), nev);
  if (it == tabla.fejlec->end()) return tabla.oszlopszam() - 1;
  return static_cast<int>(it - tabla.fejlec->begin());
}
