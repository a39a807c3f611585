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
#include <deque>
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
  // Moved, never copied: the operands view texts the condition owns.
  Feltetel(Feltetel&&) = default;
  Feltetel& operator=(Feltetel&&) = default;

  // The compiled condition over the attributes of `tabla`, or nothing when
  // the elements cannot be reduced to a single answer.
  static std::optional<Feltetel> terv(const std::vector<Feltetel_elem>& elemek,
                                      const Tabla_rek& tabla);

  // Whether the condition holds for a data row of the table, given by its row text.
  bool elvegez(std::string_view sor);

 private:
  Feltetel() = default;
  enum class Muvelet : std::uint8_t { AND, NOT, NEQ, LTE, GTE, EQ, LT, GT, OR };
  // A comparison operand: the cell of a column, or a literal value.
  struct Operandus {
    int oszlop;              // -1 for a literal
    std::string_view ertek;  // the literal, kept in literalok_
  };
  // One comparison, and where to go on when it holds and when it does not:
  // the index of the next comparison, or one of the two answers.
  struct Csomopont {
    Muvelet muvelet;
    Operandus bal, jobb;
    std::int64_t igaz, hamis;
  };
  static constexpr std::int64_t elfogad = -1, elutasit = -2;
  struct Resz;

  std::int64_t& mezo(std::int64_t szam);
  void iranyit(std::int64_t lista, std::int64_t cel);
  Resz osszehasonlitas(Muvelet muvelet, std::string bal, std::string jobb, const Tabla_rek& tabla);
  Resz osszekapcsol(Muvelet muvelet, const Resz& a, const Resz& b);
  Operandus operandus(std::string szoveg, const Tabla_rek& tabla);
  std::string_view ertek(const Operandus& o) const {
    return o.oszlop < 0 ? o.ertek : cellak_[static_cast<std::size_t>(o.oszlop)];
  }
  static bool teljesul(Muvelet muvelet, std::string_view bal, std::string_view jobb);

  std::deque<std::string> literalok_;  // a deque: the operands view its texts
  std::vector<Csomopont> csomopontok_;
  std::int64_t belepes_ = 0;
  int cellak_szama_ = 0;  // the cells a row is cut into: enough to reach every column read
  std::vector<std::string_view> cellak_;
};
