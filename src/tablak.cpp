// tablak.cpp — the catalogue and its name index.
#include "tablak.h"

#include <cstdint>

#include "epito.h"
#include "szoveg.h"

Tablak::Tablak() = default;
Tablak::~Tablak() = default;

void Tablak::Ujtabla(std::string torzs, std::string_view fejlec) {
  Tablaepito epito(fejlec_bontas(fejlec));
  epito.torzs(std::move(torzs));
  Felvesz(epito.kesz());
}

void Tablak::Ujtabla(std::shared_ptr<const void> szkript, std::string_view torzs,
                     std::string_view fejlec) {
  Tablaepito epito(fejlec_bontas(fejlec));
  epito.torzs(std::move(szkript), torzs);
  Felvesz(epito.kesz());
}

void Tablak::Felvesz(std::unique_ptr<Tabla_rek> tabla) {
  tabla->sorrend = tablak_.size();
  tabla->fejlec = kozos(std::move(tabla->fejlec));
  kulcs_be(tabla.get());
  tablak_.push_back(std::move(tabla));
}

std::size_t Tablak::Attributumok_hash::operator()(const Attributumok& a) const {
  std::uint64_t h = a->size();
  for (const std::string& nev : *a)
    h = hash_lepes(h, szoveg_hash(nev));
  return static_cast<std::size_t>(h);
}

// The catalogue's own copy of these attribute names.
Attributumok Tablak::kozos(Attributumok attributumok) {
  return *attributumok_.insert(std::move(attributumok)).first;
}

// Enters a table under its name, among the other tables of that name in
// catalogue order.
void Tablak::kulcs_be(Tabla_rek* tabla) {
  auto [it, uj] = nevek_.try_emplace(tabla->nev, Nevtarsak{tabla, nullptr});
  if (uj) return;
  Nevtarsak& nevtarsak = it->second;
  if (!nevtarsak.mind) {
    nevtarsak.mind = std::make_unique<std::set<Tabla_rek*, Sorrend_szerint>>();
    nevtarsak.mind->insert(nevtarsak.elso);
  }
  nevtarsak.mind->insert(tabla);
  nevtarsak.elso = *nevtarsak.mind->begin();
}

void Tablak::kulcs_ki(Tabla_rek* tabla) {
  auto it = nevek_.find(tabla->nev);
  Nevtarsak& nevtarsak = it->second;
  if (!nevtarsak.mind) {
    nevek_.erase(it);
    return;
  }
  nevtarsak.mind->erase(tabla);
  nevtarsak.elso = *nevtarsak.mind->begin();
}

// Takes a table out of the index while its name and attribute names change.
void Tablak::Atnevez(Tabla_rek& tabla, Nev nev, Attributumok attributumok) {
  kulcs_ki(&tabla);
  tabla.nev = std::move(nev);
  tabla.fejlec = kozos(std::move(attributumok));
  kulcs_be(&tabla);
}

Tabla_rek* Tablak::Tabla_mut(const Nev& nev) const {
  auto it = nevek_.find(nev);
  return it == nevek_.end() ? nullptr : it->second.elso;
}
