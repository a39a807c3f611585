// tablak.h — the table store: the catalogue of every table of a run, the
// construction of a table from its text form, lookup by name, row texts,
// rendering, and the relational operators that build result tables.
//
// A table keeps its data rows as one text: every row text (its cells joined
// by ",") followed by "\n", with the start of each row recorded. A row text
// always holds at least one "," fewer than the table has columns, so the
// cells can be found again by counting commas: every cell but the last ends
// at a ",", and the last one takes the rest of the row, commas included.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "szoveg.h"

struct Tabla_rek {
  std::string nev;
  std::vector<std::string> fejlec;  // row 0: the attribute names
  // The data rows, each row text followed by "\n": a view of the table's
  // own text, or of the script's text, which tables loaded from it share
  // instead of copying their rows.
  std::string_view torzs;
  std::string sajat;
  std::shared_ptr<const std::string> kozos;
  std::vector<std::size_t> sorkezdet;  // where each data row starts in torzs, then torzs.size()
  std::size_t sorrend = 0;             // position in the catalogue: earlier tables win lookups

  int oszlopszam() const { return static_cast<int>(fejlec.size()); }
  // Rows counted with the header row, as row indices run: 0 is the header.
  std::size_t sorszam() const { return sorkezdet.size(); }
  // The row text of data row r (1 to sorszam() - 1), without its "\n".
  std::string_view sor(std::size_t r) const {
    return torzs.substr(sorkezdet[r - 1], sorkezdet[r] - sorkezdet[r - 1] - 1);
  }
  // The same with its "\n".
  std::string_view sor_sorveggel(std::size_t r) const {
    return torzs.substr(sorkezdet[r - 1], sorkezdet[r] - sorkezdet[r - 1]);
  }
  // The attribute names joined by ",".
  std::string fejlecsor() const;
};

// Cuts a row text into its `oszlopszam` cells: every cell but the last ends
// at a ",", the last one takes the rest of the row.
void sor_cellai(std::string_view sor, int oszlopszam, std::vector<std::string_view>& cellak);

// The value test: a text whose first character is "'" or a decimal digit is
// a value; any other text is a name or a keyword.
bool ertekszo(std::string_view szoveg);

// The first column that bears the name, or the last column when none does.
int oszlop_vagy_utolso(const Tabla_rek& tabla, std::string_view nev);

// A table's name and attribute names, cut from its header text.
struct Fejlec {
  std::string nev;
  std::vector<std::string> attributumok;
};
Fejlec fejlec_bontas(std::string_view fejlec_szoveg);
// The same for the header text "nev(attributumok)" that the operators
// compose, without composing it when the name leaves nothing to cut.
Fejlec fejlec_bontas(std::string nev, std::string_view attributumok);

// Builds a table row by row under a header text, cutting every row into as
// many cells as the header names attributes.
class Tablaepito {
 public:
  explicit Tablaepito(Fejlec fejlec);
  // Takes a whole body text as the rows: every line one row; the text "\n"
  // alone stands for no rows.
  void torzs(std::string szoveg);
  // The same for a body text that lies in `kozos`: the table shares that
  // text when its rows need no change.
  void torzs(std::shared_ptr<const std::string> kozos, std::string_view szoveg);
  // Adds one data row. Missing cells are added empty; surplus cells stay in
  // the last one, with their "," separators.
  void sor(std::string_view sorszoveg) {
    tabla_->sajat += sorszoveg;
    sor_vege();
  }
  // A row can also be written piece by piece: its text appended to
  // szoveg(), then sor_vege() called.
  std::string& szoveg() { return tabla_->sajat; }
  void sor_vege();
  // Adds a row that is known to hold every comma the table needs, given as
  // two pieces, the second ended by its "\n".
  void egesz_sor(std::string_view eleje, std::string_view vege_sorveggel) {
    Tabla_rek& t = *tabla_;
    (t.sajat += eleje) += vege_sorveggel;
    t.sorkezdet.push_back(t.sajat.size());
  }
  // Makes room for about this many more bytes of row text and rows.
  void foglal(std::size_t bajtok, std::size_t sorok);
  // Adds every data row of `forras`, whose rows are known to be whole.
  void sorok(const Tabla_rek& forras);
  std::unique_ptr<Tabla_rek> kesz();
  int oszlopszam() const { return tabla_->oszlopszam(); }

 private:
  std::unique_ptr<Tabla_rek> tabla_;
};

class Tablak {
 public:
  Tablak() = default;
  Tablak(const Tablak&) = delete;
  Tablak& operator=(const Tablak&) = delete;

  // Builds a table from its body text (data rows, each ended by "\n") and
  // its header text, and appends it to the catalogue.
  void Ujtabla(std::string torzs, std::string_view fejlec);
  // The same for a body text that lies inside the script's text.
  void Ujtabla(std::shared_ptr<const std::string> szkript, std::string_view torzs,
               std::string_view fejlec);

  bool Vane_Tabla(std::string_view nev) const { return Tabla_mut(nev) != nullptr; }
  // The first table in catalogue order that bears exactly this name, or null.
  const Tabla_rek* Tabla_mut(std::string_view nev) const { return keres(nev); }
  std::string Sora(const Tabla_rek* tabla, std::size_t r) const;
  // The value of a condition operand in row r: a literal (first character
  // "'" or a digit) is its own value; any other text names an attribute, and
  // one that names none gives the last column's cell.
  std::string ertek(const Tabla_rek* tabla, std::size_t r, std::string_view operandus) const;

  std::string Tabla_toString(std::string_view nev) const;
  void Tabla_kiir(std::string_view nev, std::ostream& ki) const;
  // What an expression line that delivered `nev` writes: the message of a
  // failure in that line, or the table's rendering.
  void Eredmeny_kiir(std::string_view nev, std::ostream& ki) const;

  // The relational operators. Each stores its result name in `eredmeny`.
  void Unio(const std::string& a, const std::string& b, std::string& eredmeny);
  void Kivon(const std::string& a, const std::string& b, std::string& eredmeny);
  void Szoroz(const std::string& a, const std::string& b, std::string& eredmeny);
  void Vetit(const std::string& tabla, const std::string& lista, std::string& eredmeny);
  void Atnevez(const std::string& tabla, const std::string& uj_fejlec, std::string& eredmeny);
  void Kivalaszt(const std::string& tabla, const std::string& feltetel, std::string& eredmeny);

  // Failure marks of the expression line being evaluated. A failed operator
  // still delivers its result name; the mark tells why it holds no table.
  void Uj_sor() { hibak_ = {}; }  // a fresh map: clearing costs as much as the largest it ever was
  void Hibas(const std::string& nev, std::string uzenet);
  void Sikeres(const std::string& nev);
  const std::string* Hiba(std::string_view nev) const;

 private:
  struct Sorrend_szerint {
    bool operator()(const Tabla_rek* a, const Tabla_rek* b) const {
      return a->sorrend < b->sorrend;
    }
  };
  using Nevmutato =
      std::unordered_map<std::string_view, std::set<Tabla_rek*, Sorrend_szerint>, Szoveg_hash>;

  void Felvesz(std::unique_ptr<Tabla_rek> tabla);
  Tabla_rek* keres(std::string_view nev) const;
  bool ujrahasznal(const std::string& eredmeny);
  const Tabla_rek* kezdes(std::string nev, const std::string& tabla, std::string& eredmeny);
  Tabla_rek* operandus(const std::string& nev, const std::string& eredmeny);
  void felvesz_eredmeny(Tablaepito& epito, const std::string& eredmeny);
  void kulcs_be(Tabla_rek* tabla);
  void kulcs_ki(Tabla_rek* tabla);
  void uj_kulcs(Nevmutato::iterator it);

  std::vector<std::unique_ptr<Tabla_rek>> tablak_;
  // Every name to the tables that bear it, in catalogue order. A key views
  // the name of the first of its tables.
  Nevmutato nevek_;
  std::unordered_map<std::string, std::string, Szoveg_hash, std::equal_to<>> hibak_;
};
