// epito.h — building tables: cutting a header text into a name and
// attribute names, and building a table's rows, stored or listed.
//
// Every builder completes the rows it takes with the commas that the
// table's columns need (see the invariant in tabla.h).
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "nev.h"
#include "tabla.h"

// A table's name and attribute names, cut from its header text.
struct Fejlec {
  Nev nev;
  Attributumok attributumok;
};
Fejlec fejlec_bontas(std::string_view fejlec_szoveg);
// The same for the header text "nev(attributumok)" that the operators
// compose, without composing it when the name leaves nothing to cut.
Fejlec fejlec_bontas(Nev nev, std::string_view attributumok);
// The same for "nev(" and the attribute names of `forras` joined by ",",
// then ")": they are forras's own names unless the cut comes out otherwise.
Fejlec fejlec_bontas(Nev nev, const Tabla_rek& forras);

// A table with this name and these attributes, and no rows yet.
std::unique_ptr<Tabla_rek> uj_tabla(Fejlec fejlec);

// Builds a stored table row by row, completing every row with the commas
// its columns need.
class Tablaepito {
 public:
  explicit Tablaepito(Fejlec fejlec);
  // Takes a whole body text as the rows: every line one row; the text "\n"
  // alone stands for no rows.
  void torzs(std::string szoveg);
  // The same for a body text that lies in `kozos`, whose lines the reader
  // has counted, with the fewest and the most commas a line holds: the
  // table shares that text when its rows need no change.
  void torzs(std::shared_ptr<const void> kozos, std::string_view szoveg, std::size_t sorok,
             Vesszoszam vesszok);
  // Adds one data row. Missing cells are added empty; surplus cells stay in
  // the last one, with their "," separators.
  void sor(std::string_view sorszoveg) {
    szoveg_ += sorszoveg;
    sor_vege();
  }
  // A row can also be written piece by piece: its text appended to
  // szoveg(), then sor_vege() called.
  std::string& szoveg() { return szoveg_; }
  void sor_vege();
  // The same for a row known to hold the commas its columns need.
  void teljes_sor_vege() {
    szoveg_.push_back('\n');
    ++sorok_;
  }
  void foglal(std::size_t bajtok) { szoveg_.reserve(szoveg_.size() + bajtok); }
  std::unique_ptr<Tabla_rek> kesz();
  int oszlopszam() const { return tabla_->oszlopszam(); }

 private:
  std::unique_ptr<Tabla_rek> tabla_;
  std::string szoveg_;
  std::size_t sorok_ = 0;
  bool kozos_ = false;  // the table shares the text torzs was given
};

// Builds a listed table from rows that lie in other tables.
class Listaepito {
 public:
  explicit Listaepito(Fejlec fejlec);
  // Adds a row of a table with `forras_oszlopai` columns; it is referred to
  // where it lies unless it lacks commas for this table's columns.
  void sor(std::string_view sor, int forras_oszlopai);
  // Every row of `forras` comes first, where they lie: the rows of a table
  // with at least this table's columns.
  void elotag(const Tabla_rek& forras);
  std::unique_ptr<Tabla_rek> kesz();
  int oszlopszam() const { return tabla_->oszlopszam(); }

 private:
  std::unique_ptr<Tabla_rek> tabla_;
  const Tabla_rek* elotag_ = nullptr;
  Sorlista sorok_;
  std::string sajat_;  // completed rows, each followed by "\n"
  struct Sajat_sor {
    std::size_t sor, kezdet, hossz;
  };
  std::vector<Sajat_sor> sajatok_;  // the rows that lie in sajat_, placed once it is complete
};
