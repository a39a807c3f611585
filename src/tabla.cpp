// tabla.cpp — one table: its row count, its attribute names, and cutting its
// row texts into cells.
#include "tabla.h"

#include <algorithm>
#include <limits>

#include "szoveg.h"

// Counts `kell` down at each comma and stops at zero, so "a,b" with `kell` 3 gives 2.
std::size_t hianyzo_vesszok(std::string_view sor, std::size_t kell) {
  // Without this return, the first comma would wrap the unsigned `kell` round to a huge number.
  if (kell == 0) return 0;
  for (char c : sor)
    if (c == ',' && --kell == 0) break;
  return kell;
}

// The cells are views into `sor`, so its text must outlive them; `oszlopszam` must be at least 1
// for `back()`.
void sor_cellai(std::string_view sor, int oszlopszam, std::vector<std::string_view>& cellak) {
  cellak.resize(static_cast<std::size_t>(oszlopszam));
  const char* p = sor.data();
  const char* const veg = p + sor.size();
  for (std::size_t k = 0; k + 1 < cellak.size(); ++k) {
    const char* vesszo = bajtig(p, veg, ',');
    cellak[k] = std::string_view(p, static_cast<std::size_t>(vesszo - p));
    // Once the commas run out, `p` stays at `veg` and the remaining cells come out empty.
    p = vesszo < veg ? vesszo + 1 : veg;
  }
  cellak.back() = std::string_view(p, static_cast<std::size_t>(veg - p));
}

std::string Tabla_rek::fejlecsor() const {
  std::string ki;
  for (const std::string& attributum : *fejlec) {
    // Compares addresses, not texts, so a later name equal to the first still gets its comma.
    if (&attributum != &fejlec->front()) ki.push_back(',');
    ki += attributum;
  }
  return ki;
}

std::size_t sorok_szorzata(std::size_t a, std::size_t b) {
  // Dividing avoids the overflow being tested for; `b != 0` guards the division.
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

bool ertekszo(std::string_view szoveg) {
  // The emptiness test must come before `szoveg[0]` is read.
  return !szoveg.empty() && (szoveg[0] == '\'' || (szoveg[0] >= '0' && szoveg[0] <= '9'));
}

int oszlop_vagy_utolso(const Tabla_rek& tabla, std::string_view nev) {
  auto it = std::find(tabla.fejlec->begin(), tabla.fejlec->end(), nev);
  if (it == tabla.fejlec->end()) return tabla.oszlopszam() - 1;
  return static_cast<int>(it - tabla.fejlec->begin());
}
