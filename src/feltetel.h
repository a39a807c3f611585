// feltetel.h — the condition language of selection.
//
// A condition text such as AND(EQ(a,'x'),LT(b,5)) is compiled in one
// left-to-right scan into a sequence of elements: condition codes and
// operands, in the order of the text. Those elements are then reduced once,
// without any row, from the last condition code back to the first: every
// comparison becomes a step that reads two cells or literals, every
// connective a step that combines earlier steps. A selection runs the steps
// on each row; the last step is the answer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "szoveg.h"

struct Tabla_rek;

// One compiled element: a condition code "1" to "9" (op true), or an
// operand written as "0" followed by its text (op false).
struct Feltetel_elem {
  bool op;
  std::string adat;
  bool operator==(const Feltetel_elem&) const = default;
};

std::vector<Feltetel_elem> feltetel_forditas(std::string_view feltetel);

class Feltetel {
 public:
  enum class Muvelet : std::uint8_t { AND, NOT, NEQ, LTE, GTE, EQ, LT, GT, OR };
  // A comparison operand: the cell of a column, or a literal value.
  struct Operandus {
    int oszlop;         // -1 for a literal
    std::string ertek;  // the literal
  };
  struct Osszehasonlitas {
    Muvelet muvelet;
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

  // The compiled condition over the attributes of `tabla`, or nothing when
  // the elements cannot be reduced to a single answer.
  static std::optional<Feltetel> fordit(const std::vector<Feltetel_elem>& elemek,
                                        const Tabla_rek& tabla);

  // Whether the condition holds for a data row of the table, given by its row text.
  bool elvegez(std::string_view sor);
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
  static bool teljesul(Muvelet muvelet, std::string_view bal, std::string_view jobb);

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
  // The shape of the condition: a comparison, or a connective of earlier parts.
  struct Alak {
    Muvelet muvelet;
    std::size_t a, b;  // a comparison's index; a connective's parts (NOT reads a only)
  };

  std::int64_t& mezo(std::int64_t szam);
  void iranyit(std::int64_t lista, std::int64_t cel);
  Resz osszehasonlitas(Muvelet muvelet, std::string bal, std::string jobb, const Tabla_rek& tabla);
  Resz osszekapcsol(Muvelet muvelet, const Resz& a, const Resz& b);
  Operandus operandus(std::string szoveg, const Tabla_rek& tabla);
  void kotelezok_gyujtese(const std::vector<Alak>& alakok, std::size_t gyoker);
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
      Muvelet muvelet;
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
