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

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
  // The steps of a compiled condition over the attributes of `tabla`, or
  // nothing when the elements cannot be reduced to a single answer.
  static std::optional<Feltetel> terv(const std::vector<Feltetel_elem>& elemek,
                                      const Tabla_rek& tabla);

  // Whether the condition holds for a data row of the table, given by its row text.
  bool elvegez(std::string_view sor);

 private:
  enum class Muvelet : std::uint8_t { AND, NOT, NEQ, LTE, GTE, EQ, LT, GT, OR };
  // A comparison operand: the cell of a column, or a literal value.
  struct Operandus {
    int oszlop;  // -1 for a literal
    std::string ertek;
  };
  struct Lepes {
    Muvelet muvelet;
    std::uint32_t a, b;  // operands of a comparison; earlier steps of a connective
  };

  std::string_view ertek(std::uint32_t operandus) const;

  std::vector<Operandus> operandusok_;
  std::vector<Lepes> lepesek_;
  int oszlopszam_ = 0;
  int cellak_szama_ = 0;  // the cells a row is cut into: enough to reach every column read
  std::vector<std::string_view> cellak_;
  std::vector<char> eredmenyek_;
};
