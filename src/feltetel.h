// feltetel.h — the condition language of selection.
//
// A condition text such as AND(EQ(a,'x'),LT(b,5)) is compiled in one
// left-to-right scan into a sequence of elements: keywords and operands, in
// the order of the text. Those elements are reduced once, without any row,
// from the last keyword back to the first, into the condition's structure
// (Feltetel_fa): every comparison with its two operands, every connective
// with the conditions it combines. Over a table that structure becomes a
// chain of steps: every comparison reads two cells or literals and names the
// step that comes next, or the answer. A selection runs the steps on each
// row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <variant>
#include <vector>

#include "szoveg.h"

class Diagnozisok;
struct Tabla_rek;

// The condition keywords, one row each, in the order the compiler tries
// them at a position (no two can match at the same one): the keyword, which
// is also its text, and what it does (Feltetel_fajta). A keyword of three
// letters is recognised by itself, one of two letters only with the "(" after
// it. What each comparison asks of its two values is `elfogadja` in
// feltetel.cpp; everything else about a keyword is read from this table.
#define RELALG_FELTETEL_KULCSSZAVAI(SOR) \
  SOR(AND, es)                           \
  SOR(NOT, tagadas)                      \
  SOR(NEQ, osszehasonlitas)              \
  SOR(LTE, osszehasonlitas)              \
  SOR(GTE, osszehasonlitas)              \
  SOR(EQ, osszehasonlitas)               \
  SOR(LT, osszehasonlitas)               \
  SOR(GT, osszehasonlitas)               \
  SOR(OR, vagy)

enum class Feltetel_muvelet : std::uint8_t {
#define RELALG_FELTETEL_NEVE(nev, fajta) nev,
  RELALG_FELTETEL_KULCSSZAVAI(RELALG_FELTETEL_NEVE)
#undef RELALG_FELTETEL_NEVE
};

// What a keyword does: compares two values, or holds when both of its two
// conditions hold (es), when either does (vagy), or when its one condition
// does not (tagadas).
enum class Feltetel_fajta : std::uint8_t { osszehasonlitas, es, vagy, tagadas };

struct Feltetel_kulcsszo {
  Feltetel_muvelet muvelet;
  std::string_view szoveg;
  Feltetel_fajta fajta;

  constexpr bool osszehasonlito() const { return fajta == Feltetel_fajta::osszehasonlitas; }
  // How many values (a comparison) or conditions (a connective) it takes.
  constexpr int argumentumok() const {
    switch (fajta) {
      case Feltetel_fajta::osszehasonlitas:
      case Feltetel_fajta::es:
      case Feltetel_fajta::vagy:
        return 2;
      case Feltetel_fajta::tagadas:
        return 1;
    }
    return 0;
  }
};

// Row i describes the keyword whose Feltetel_muvelet is i.
inline constexpr Feltetel_kulcsszo feltetel_kulcsszavai[] = {
#define RELALG_FELTETEL_SORA(nev, fajta) {Feltetel_muvelet::nev, #nev, Feltetel_fajta::fajta},
    RELALG_FELTETEL_KULCSSZAVAI(RELALG_FELTETEL_SORA)
#undef RELALG_FELTETEL_SORA
};

constexpr const Feltetel_kulcsszo& kulcsszo_sora(Feltetel_muvelet muvelet) {
  return feltetel_kulcsszavai[static_cast<std::size_t>(muvelet)];
}

// One compiled element: a keyword, or an operand as written.
using Feltetel_elem = std::variant<Feltetel_muvelet, std::string>;

std::vector<Feltetel_elem> feltetel_forditas(std::string_view feltetel);

// A condition's structure, as the evaluator reduces it.
struct Feltetel_fa {
  struct Operandus {
    std::string szoveg;
    bool ertek;  // a literal (it begins with an apostrophe or a digit); else a name
  };
  // A comparison's values, the one written first on the left. A comparison
  // followed by more operands, as EQ(a,b)c, compares the last one written
  // with the one before it, to which the earlier ones are joined, nearest
  // first, each after a line feed: EQ(a,b)c compares "b\na" with c.
  struct Osszehasonlitas {
    Operandus bal, jobb;
  };
  struct Csomopont {
    Feltetel_muvelet muvelet;
    // A comparison's place in `osszehasonlitasok`; a connective's
    // conditions, as node numbers, the one written first in `elso` (NOT
    // reads `elso` alone).
    std::size_t elso = 0, masodik = 0;
  };
  // Every node stands after the nodes it combines; the last one is the
  // whole condition.
  std::vector<Csomopont> csomopontok;
  std::vector<Osszehasonlitas> osszehasonlitasok;  // in the order of their nodes
};

// The structure of a condition text, or nothing when the text cannot be
// reduced to one condition (a selection with it fails: "Hibás feltétel").
std::optional<Feltetel_fa> feltetel_szerkezete(std::string_view feltetel);

// Records what a selection's condition does that its writer may not mean,
// over the attributes of `tabla`: a name that is no attribute (the last
// cell stands in for it) or that several columns bear, a literal without
// its closing apostrophe, numbers ordered as text on the table's rows, and
// for a condition without structure, keywords written in lower case.
// `hely` is where the condition starts in the line without blanks.
void feltetel_diagnozisa(Diagnozisok& d, std::string_view feltetel, const Tabla_rek& tabla,
                         std::size_t hely);

class Feltetel {
 public:
  // A comparison operand: the cell of a column, or a literal value.
  struct Operandus {
    int oszlop;         // -1 for a literal
    std::string ertek;  // the literal
  };
  struct Osszehasonlitas {
    Feltetel_muvelet muvelet;
    Operandus bal, jobb;
  };
  // A comparison that every row the condition accepts passes the same way.
  struct Kotelezo {
    std::size_t osszehasonlitas;
    bool teljesul;
  };

  // Moved, never copied: the conjunction views the comparisons' literals.
  Feltetel(Feltetel&&) = default;
  Feltetel& operator=(Feltetel&&) = default;

  // The condition text compiled over the attributes of `tabla`, or nothing
  // when it has no structure (feltetel_szerkezete).
  static std::optional<Feltetel> fordit(std::string_view feltetel, const Tabla_rek& tabla);

  // Whether the condition holds for a data row of the table, given by its
  // row text: cut into `cellak`, or into the condition's own cells.
  bool elvegez(std::string_view sor, std::vector<std::string_view>& cellak) const;
  bool elvegez(std::string_view sor) { return elvegez(sor, cellak_); }
  // The same for a row given by its cells, by column; only the columns that
  // some comparison reads need to be set.
  bool elvegez(const std::string_view* cellak) const;

  // Rows given by their cells, column by column: row i's cell of column c
  // is oszlopok[c][i * lepesek[c]]; a step of 0 gives every row the same
  // cell.
  struct Koteg {
    const std::string_view* const* oszlopok;
    const std::size_t* lepesek;
    std::size_t oszlopszam;
    // Where given (else null), a column's cells as `elso_nyolc` gives them,
    // row by row: most comparisons of two cells are decided by those.
    const std::uint64_t* const* elotagok = nullptr;
  };
  // The first eight bytes of a value as a number (big-endian, missing bytes
  // 0): two values whose numbers differ are unequal and sort as their
  // numbers do.
  static std::uint64_t elso_nyolc(std::string_view ertek);
  // Keeps of the rows `helyek` (places in the batch, ascending) those for
  // which the condition holds. A conjunction is checked one comparison at
  // a time over all the rows still kept.
  void szur(const Koteg& koteg, std::vector<std::uint32_t>& helyek) const;

  // How many cells of a row, cut at its commas, reach every column read.
  int cellak_szama() const { return cellak_szama_; }
  std::size_t osszehasonlitasok_szama() const { return csomopontok_.size(); }
  const Osszehasonlitas& osszehasonlitas(std::size_t i) const { return csomopontok_[i].o; }
  const std::vector<Kotelezo>& kotelezok() const { return kotelezok_; }
  static bool teljesul(Feltetel_muvelet muvelet, std::string_view bal, std::string_view jobb);
  // Whether a comparison comes out as `teljesul` exactly when its two values
  // are the same bytes.
  static bool egyenloseg(Feltetel_muvelet muvelet, bool teljesul);

 private:
  Feltetel() = default;
  // One comparison, and where to go on when it holds and when it does not:
  // the index of the next comparison, or one of the two answers.
  struct Csomopont {
    Osszehasonlitas o;
    std::int64_t igaz, hamis;
  };
  static constexpr std::int64_t elfogad = -1, elutasit = -2;
  struct Resz;

  std::int64_t& mezo(std::int64_t szam);
  void iranyit(std::int64_t lista, std::int64_t cel);
  Resz resz(const Feltetel_fa::Csomopont& csomopont, Feltetel_fa& fa,
            const std::vector<Resz>& reszek, const Tabla_rek& tabla);
  Resz osszehasonlitas(Feltetel_muvelet muvelet, Operandus bal, Operandus jobb);
  Resz es(const Resz& a, const Resz& b);
  static Resz tagad(const Resz& a);
  static Operandus operandus(Feltetel_fa::Operandus o, const Tabla_rek& tabla);
  void kotelezok_gyujtese(const Feltetel_fa& fa);
  static std::string_view ertek(const Operandus& o, const std::string_view* cellak) {
    return o.oszlop < 0 ? o.ertek : cellak[static_cast<std::size_t>(o.oszlop)];
  }

  // A condition that holds exactly when each of its comparisons comes out
  // as required (they are joined by AND only, under any NOTs) is checked
  // comparison by comparison, in any order; the cell of a column that must
  // differ from several literals is looked up once among them.
  struct Konjunkcio {
    struct Kizart {
      int oszlop;
      std::unordered_set<std::string_view, Szoveg_hash> ertekek;  // views of the literals
    };
    // Any other comparison, with the outcome it must have.
    struct Lepes {
      Feltetel_muvelet muvelet;
      bool teljesul;
      int bal, jobb;                           // columns, or -1 for a literal
      std::string_view bal_ertek, jobb_ertek;  // views of the literals
    };
    std::vector<Kizart> kizartak;
    std::vector<Lepes> tobbi;
  };
  void konjunkcio_keszites();
  bool konjunkcio_teljesul(const std::string_view* cellak) const;

  std::vector<Csomopont> csomopontok_;
  std::optional<Konjunkcio> konjunkcio_;
  std::int64_t belepes_ = 0;
  std::vector<Kotelezo> kotelezok_;
  int cellak_szama_ = 0;  // the cells a row is cut into: enough to reach every column read
  std::vector<std::string_view> cellak_;
};
