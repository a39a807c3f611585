// tablak.cpp — the table store: table construction, the catalogue with its
// name index, row texts, operand values and rendering.
#include "tablak.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <ostream>
#include <sstream>

#include "uzenetek.h"

namespace {

std::string szokoz_nelkul(std::string_view s) {
  std::string ki(s);
  if (s.find(' ') != std::string_view::npos) std::erase(ki, ' ');
  return ki;
}

// How many of the `kell` commas a row text lacks. Rows are short, so a plain
// loop beats a library search per comma.
std::size_t hianyzo_vesszok(std::string_view sor, std::size_t kell) {
  if (kell == 0) return 0;
  for (char c : sor)
    if (c == ',' && --kell == 0) break;
  return kell;
}

// One bit (the top bit of the byte) for every byte of `w` that equals the
// byte repeated in `minta`, with no false hits.
constexpr std::uint64_t egyezo_bajtok(std::uint64_t w, std::uint64_t minta) {
  constexpr std::uint64_t also7 = 0x7F7F7F7F7F7F7F7FULL;
  const std::uint64_t x = w ^ minta;
  return ~(((x & also7) + also7) | x | also7);
}

// How many bytes `egyezo_bajtok` flagged: the flags, moved to the bottom bit
// of their bytes, summed into the top byte by one multiplication.
constexpr std::size_t jelzettek(std::uint64_t jelzok) {
  return static_cast<std::size_t>(((jelzok >> 7) * 0x0101010101010101ULL) >> 56);
}

// Where every row of a body text (rows ended by "\n") starts, and then its
// end; nothing when some row holds fewer than `kell` commas. Bodies can be
// large, so eight bytes are looked at in one step.
std::optional<std::vector<std::size_t>> egesz_sorok(std::string_view szoveg, std::size_t kell) {
  constexpr std::uint64_t egyek = 0x0101010101010101ULL;
  std::vector<std::size_t> kezdet;
  kezdet.reserve(static_cast<std::size_t>(std::count(szoveg.begin(), szoveg.end(), '\n')) + 1);
  kezdet.push_back(0);
  bool mind_egesz = true;
  std::size_t vesszok = 0;
  auto sorveg = [&](std::size_t i) {
    mind_egesz = mind_egesz && vesszok >= kell;
    vesszok = 0;
    kezdet.push_back(i + 1);
  };
  std::size_t i = 0;
  if constexpr (std::endian::native == std::endian::little) {
    for (; i + 8 <= szoveg.size(); i += 8) {
      std::uint64_t w;
      std::memcpy(&w, szoveg.data() + i, 8);
      std::uint64_t vesszo = egyezo_bajtok(w, egyek * ',');
      for (std::uint64_t uj = egyezo_bajtok(w, egyek * '\n'); uj != 0; uj &= uj - 1) {
        const std::uint64_t elotte = (uj & -uj) - 1;
        vesszok += jelzettek(vesszo & elotte);
        vesszo &= ~elotte;
        sorveg(i + static_cast<std::size_t>(std::countr_zero(uj)) / 8);
      }
      vesszok += jelzettek(vesszo);
    }
  }
  for (; i < szoveg.size(); ++i) {
    if (szoveg[i] == ',') ++vesszok;
    if (szoveg[i] == '\n') sorveg(i);
  }
  if (!mind_egesz) return std::nullopt;
  return kezdet;
}

}  // namespace

void sor_cellai(std::string_view sor, int oszlopszam, std::vector<std::string_view>& cellak) {
  cellak.clear();
  const char* p = sor.data();
  const char* const veg = p + sor.size();
  for (int k = 1; k < oszlopszam; ++k) {
    const char* eleje = p;
    while (p < veg && *p != ',')
      ++p;
    cellak.emplace_back(eleje, static_cast<std::size_t>(p - eleje));
    if (p < veg) ++p;
  }
  cellak.emplace_back(p, static_cast<std::size_t>(veg - p));
}

std::string Tabla_rek::fejlecsor() const {
  std::string ki;
  for (const std::string& attributum : fejlec) {
    if (&attributum != &fejlec.front()) ki.push_back(',');
    ki += attributum;
  }
  return ki;
}

namespace {

// The attribute names of a header: one between each pair of commas, blanks
// before a name skipped, a name ended by its first blank.
std::vector<std::string> attributumok_bontasa(std::string_view lista) {
  std::vector<std::string> nevek;
  for (;;) {
    const std::size_t vesszo = lista.find(',');
    std::string_view nev = lista.substr(0, vesszo);
    nev.remove_prefix(std::min(nev.find_first_not_of(' '), nev.size()));
    nevek.emplace_back(nev.substr(0, nev.find(' ')));
    if (vesszo == std::string_view::npos) return nevek;
    lista.remove_prefix(vesszo + 1);
  }
}

}  // namespace

// The name is the text before the first "(" without its blanks; the
// attribute names stand between that "(" and a final ")". Trailing blanks of
// the whole text do not count.
Fejlec fejlec_bontas(std::string_view szoveg) {
  while (!szoveg.empty() && szoveg.back() == ' ')
    szoveg.remove_suffix(1);
  const bool zarojellel_zarul = !szoveg.empty() && szoveg.back() == ')';
  const std::size_t nyito = szoveg.find('(');
  std::string_view lista = nyito == std::string_view::npos ? szoveg : szoveg.substr(nyito + 1);
  if (zarojellel_zarul) lista.remove_suffix(1);
  return {szokoz_nelkul(szoveg.substr(0, nyito)), attributumok_bontasa(lista)};
}

Fejlec fejlec_bontas(std::string nev, std::string_view attributumok) {
  if (nev.find('(') != std::string::npos || nev.find(' ') != std::string::npos)
    return fejlec_bontas(nev + "(" + std::string(attributumok) + ")");
  return {std::move(nev), attributumok_bontasa(attributumok)};
}

Tablaepito::Tablaepito(Fejlec fejlec) : tabla_(std::make_unique<Tabla_rek>()) {
  tabla_->nev = std::move(fejlec.nev);
  tabla_->fejlec = std::move(fejlec.attributumok);
  tabla_->sorkezdet.push_back(0);
}

void Tablaepito::sor_vege() {
  Tabla_rek& t = *tabla_;
  const std::string_view sorszoveg = std::string_view(t.sajat).substr(t.sorkezdet.back());
  t.sajat.append(hianyzo_vesszok(sorszoveg, t.fejlec.size() - 1), ',');
  t.sajat.push_back('\n');
  t.sorkezdet.push_back(t.sajat.size());
}

void Tablaepito::sorok(const Tabla_rek& forras) {
  Tabla_rek& t = *tabla_;
  if (forras.fejlec.size() < t.fejlec.size()) {
    for (std::size_t r = 1; r < forras.sorszam(); ++r)
      sor(forras.sor(r));
    return;
  }
  // Every row of the source already holds enough commas for this table.
  const std::size_t eltolas = t.sajat.size();
  t.sajat += forras.torzs;
  for (std::size_t r = 1; r < forras.sorszam(); ++r)
    t.sorkezdet.push_back(eltolas + forras.sorkezdet[r]);
}

void Tablaepito::torzs(std::string szoveg) {
  if (szoveg == "\n") return;
  if (!szoveg.empty() && szoveg.back() != '\n') szoveg.push_back('\n');
  Tabla_rek& t = *tabla_;
  if (std::optional<std::vector<std::size_t>> kezdet = egesz_sorok(szoveg, t.fejlec.size() - 1)) {
    t.sajat = std::move(szoveg);
    t.sorkezdet = std::move(*kezdet);
    return;
  }
  foglal(szoveg.size(), 0);
  for (std::size_t eleje = 0; eleje < szoveg.size();) {
    const std::size_t vege = szoveg.find('\n', eleje);
    sor(std::string_view(szoveg).substr(eleje, vege - eleje));
    eleje = vege + 1;
  }
}

void Tablaepito::torzs(std::shared_ptr<const std::string> kozos, std::string_view szoveg) {
  Tabla_rek& t = *tabla_;
  if (szoveg != "\n" && szoveg.ends_with('\n')) {
    if (std::optional<std::vector<std::size_t>> kezdet = egesz_sorok(szoveg, t.fejlec.size() - 1)) {
      t.kozos = std::move(kozos);
      t.torzs = szoveg;
      t.sorkezdet = std::move(*kezdet);
      return;
    }
  }
  torzs(std::string(szoveg));
}

std::unique_ptr<Tabla_rek> Tablaepito::kesz() {
  if (!tabla_->kozos) tabla_->torzs = tabla_->sajat;
  return std::move(tabla_);
}

void Tablaepito::foglal(std::size_t bajtok, std::size_t sorok) {
  tabla_->sajat.reserve(tabla_->sajat.size() + bajtok);
  tabla_->sorkezdet.reserve(tabla_->sorkezdet.size() + sorok);
}

void Tablak::Ujtabla(std::string torzs, std::string_view fejlec) {
  Tablaepito epito(fejlec_bontas(fejlec));
  epito.torzs(std::move(torzs));
  Felvesz(epito.kesz());
}

void Tablak::Ujtabla(std::shared_ptr<const std::string> szkript, std::string_view torzs,
                     std::string_view fejlec) {
  Tablaepito epito(fejlec_bontas(fejlec));
  epito.torzs(std::move(szkript), torzs);
  Felvesz(epito.kesz());
}

void Tablak::Felvesz(std::unique_ptr<Tabla_rek> tabla) {
  tabla->sorrend = tablak_.size();
  kulcs_be(tabla.get());
  tablak_.push_back(std::move(tabla));
}

// Enters a table under its name, among the other tables of that name in
// catalogue order; the key follows the first of them.
void Tablak::kulcs_be(Tabla_rek* tabla) {
  auto [it, uj] = nevek_.try_emplace(tabla->nev);
  const bool elso = uj || tabla->sorrend < (*it->second.begin())->sorrend;
  it->second.insert(tabla);
  if (!uj && elso) uj_kulcs(it);
}

// Takes a table out of the index, before its name changes.
void Tablak::kulcs_ki(Tabla_rek* tabla) {
  auto it = nevek_.find(tabla->nev);
  const bool elso = *it->second.begin() == tabla;
  it->second.erase(tabla);
  if (it->second.empty())
    nevek_.erase(it);
  else if (elso)
    uj_kulcs(it);
}

// Keys a name's entry by the name of its first table again.
void Tablak::uj_kulcs(Nevmutato::iterator it) {
  auto csomopont = nevek_.extract(it);
  csomopont.key() = (*csomopont.mapped().begin())->nev;
  nevek_.insert(std::move(csomopont));
}

Tabla_rek* Tablak::keres(std::string_view nev) const {
  auto it = nevek_.find(nev);
  return it == nevek_.end() ? nullptr : *it->second.begin();
}

std::string Tablak::Sora(const Tabla_rek* tabla, std::size_t r) const {
  return r == 0 ? tabla->fejlecsor() : std::string(tabla->sor(r));
}

std::string Tablak::ertek(const Tabla_rek* tabla, std::size_t r, std::string_view operandus) const {
  if (ertekszo(operandus)) return std::string(operandus);
  const int k = oszlop_vagy_utolso(*tabla, operandus);
  if (r == 0) return tabla->fejlec[static_cast<std::size_t>(k)];
  std::vector<std::string_view> cellak;
  sor_cellai(tabla->sor(r), tabla->oszlopszam(), cellak);
  return std::string(cellak[static_cast<std::size_t>(k)]);
}

std::string Tablak::Tabla_toString(std::string_view nev) const {
  std::ostringstream ki;
  Tabla_kiir(nev, ki);
  return std::move(ki).str();
}

void Tablak::Tabla_kiir(std::string_view nev, std::ostream& ki) const {
  const Tabla_rek* tabla = Tabla_mut(nev);
  if (tabla == nullptr) {
    ki << uzenet::nincs_tabla << nev << '\n';
    return;
  }
  ki << nev << tabla->fejlecsor() << '\n';
  ki.write(tabla->torzs.data(), static_cast<std::streamsize>(tabla->torzs.size()));
}

void Tablak::Eredmeny_kiir(std::string_view nev, std::ostream& ki) const {
  if (const std::string* hiba = Hiba(nev))
    ki << *hiba << '\n';
  else
    Tabla_kiir(nev, ki);
}

void Tablak::Hibas(const std::string& nev, std::string uzenet) {
  hibak_[nev] = std::move(uzenet);
}

void Tablak::Sikeres(const std::string& nev) {
  if (!hibak_.empty()) hibak_.erase(nev);
}

const std::string* Tablak::Hiba(std::string_view nev) const {
  if (hibak_.empty()) return nullptr;
  auto it = hibak_.find(nev);
  return it == hibak_.end() ? nullptr : &it->second;
}

bool ertekszo(std::string_view szoveg) {
  return !szoveg.empty() && (szoveg[0] == '\'' || (szoveg[0] >= '0' && szoveg[0] <= '9'));
}

int oszlop_vagy_utolso(const Tabla_rek& tabla, std::string_view nev) {
  auto it = std::find(tabla.fejlec.begin(), tabla.fejlec.end(), nev);
  if (it == tabla.fejlec.end()) return tabla.oszlopszam() - 1;
  return static_cast<int>(it - tabla.fejlec.begin());
}
