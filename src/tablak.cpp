// tablak.cpp — the catalogue and its name index.
#include "tablak.h"

#include <cstdint>
#include <utility>

#include "epito.h"
#include "szoveg.h"

Tablak::Tablak() = default;
Tablak::~Tablak() = default;

void Tablak::Ujtabla(std::string torzs, std::string_view fejlec) {
  Tablaepito epito(fejlec_bontas(fejlec));
  epito.torzs(std::move(torzs));
  Felvesz(epito.kesz());
}

void Tablak::Ujtabla(std::shared_ptr<const void> szkript, std::string_view torzs, std::size_t sorok,
                     Vesszoszam vesszok, std::string_view fejlec) {
  Tablaepito epito(fejlec_bontas(fejlec));
  epito.torzs(std::move(szkript), torzs, sorok, vesszok);
  Felvesz(epito.kesz());
}

// A table is either in the catalogue and its index or in neither, even when
// memory runs out on the way.
void Tablak::Felvesz(std::unique_ptr<Tabla_rek> tabla) {
  tabla->sorrend = tablak_.size();
  tabla->fejlec = kozos(std::move(tabla->fejlec));
  tablak_.push_back(std::move(tabla));
  try {
    kulcs_be(tablak_.back().get());
  } catch (...) {
    tablak_.pop_back();
    throw;
  }
}

void Tablak::Visszavon(std::size_t jel) {
  while (tablak_.size() > jel) {
    kulcs_ki(tablak_.back().get(), tablak_.back()->nev);
    tablak_.pop_back();
  }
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
    auto mind = std::make_unique<std::set<Tabla_rek*, Sorrend_szerint>>();
    mind->insert(nevtarsak.elso);
    nevtarsak.mind = std::move(mind);
  }
  nevtarsak.mind->insert(tabla);
  nevtarsak.elso = *nevtarsak.mind->begin();
}

// Takes a table out of the index under `nev`; frees memory, takes none.
void Tablak::kulcs_ki(Tabla_rek* tabla, const Nev& nev) {
  auto it = nevek_.find(nev);
  Nevtarsak& nevtarsak = it->second;
  if (!nevtarsak.mind) {
    nevek_.erase(it);
    return;
  }
  nevtarsak.mind->erase(tabla);
  if (nevtarsak.mind->empty())
    nevek_.erase(it);
  else
    nevtarsak.elso = *nevtarsak.mind->begin();
}

// Everything that takes memory comes before the first change, so a rename
// that runs out of memory changes nothing.
void Tablak::Atnevez(Tabla_rek& tabla, Nev nev, Attributumok attributumok) {
  attributumok = kozos(std::move(attributumok));
  if (nev != tabla.nev) {
    Nev regi = std::exchange(tabla.nev, std::move(nev));
    try {
      kulcs_be(&tabla);
    } catch (...) {
      tabla.nev = std::move(regi);
      throw;
    }
    kulcs_ki(&tabla, regi);
  }
  tabla.fejlec = std::move(attributumok);
}

Tabla_rek* Tablak::Tabla_mut(const Nev& nev) const {
  auto it = nevek_.find(nev);
  return it == nevek_.end() ? nullptr : it->second.elso;
}
