// tablak.h — the catalogue: every table of a run, found by name.
//
// Tables enter the catalogue in order and never leave it before the run
// ends; a lookup by name gives the first table in catalogue order that bears
// exactly that name. Rename is the one change a table undergoes in the
// catalogue: a new name and new attribute names, in place.
#pragma once

#include <cstddef>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "nev.h"
#include "tabla.h"

class Tablak {
 public:
  Tablak();
  ~Tablak();
  Tablak(const Tablak&) = delete;
  Tablak& operator=(const Tablak&) = delete;

  // Builds a table from its body text (data rows, each ended by "\n") and
  // its header text, and appends it to the catalogue.
  void Ujtabla(std::string torzs, std::string_view fejlec);
  // The same for a body text that lies inside the script's text, whose
  // lines the reader has counted, with the fewest and the most commas a
  // line holds.
  void Ujtabla(std::shared_ptr<const void> szkript, std::string_view torzs, std::size_t sorok,
               Vesszoszam vesszok, std::string_view fejlec);
  // Appends a table that an operator built.
  void Felvesz(std::unique_ptr<Tabla_rek> tabla);

  // The first table in catalogue order that bears exactly this name, or null.
  Tabla_rek* Tabla_mut(const Nev& nev) const;
  // Every table, in catalogue order; the last one appended.
  std::span<const std::unique_ptr<Tabla_rek>> Tablai() const { return tablak_; }
  const Tabla_rek* Utolso() const { return tablak_.back().get(); }

  // Gives a table a new name and new attribute names.
  void Atnevez(Tabla_rek& tabla, Nev nev, Attributumok attributumok);

  // How many tables the catalogue holds: a mark that Visszavon goes back to.
  std::size_t Jelzo() const { return tablak_.size(); }
  // Releases every table appended since the mark, and forgets their names.
  void Visszavon(std::size_t jel);

 private:
  struct Sorrend_szerint {
    bool operator()(const Tabla_rek* a, const Tabla_rek* b) const {
      return a->sorrend < b->sorrend;
    }
  };
  // The tables that bear one name: the first in catalogue order, and all of
  // them in that order once there are two or more.
  struct Nevtarsak {
    Tabla_rek* elso;
    std::unique_ptr<std::set<Tabla_rek*, Sorrend_szerint>> mind;
  };

  Attributumok kozos(Attributumok attributumok);
  void kulcs_be(Tabla_rek* tabla);
  void kulcs_ki(Tabla_rek* tabla, const Nev& nev);

  std::vector<std::unique_ptr<Tabla_rek>> tablak_;
  std::unordered_map<Nev, Nevtarsak, Nev_hash> nevek_;
  // Every list of attribute names that a table bears, once: the tables that
  // bear the same names share them.
  struct Attributumok_hash {
    std::size_t operator()(const Attributumok& a) const;
  };
  struct Attributumok_egyenlo {
    bool operator()(const Attributumok& a, const Attributumok& b) const { return *a == *b; }
  };
  std::unordered_set<Attributumok, Attributumok_hash, Attributumok_egyenlo> attributumok_;
};
