// szoveg.h — small text helpers shared by the expression and condition scanners.
#pragma once

#include <cstddef>
#include <string_view>

// Where an operand that starts at `i`, inside an open parenthesis, ends: at
// the ")" that closes that parenthesis (inner pairs are part of the
// operand), or at the end of the text.
inline std::size_t zaro_zarojel(std::string_view s, std::size_t i) {
  int melyseg = 1;
  for (; i < s.size(); ++i) {
    if (s[i] == '(') ++melyseg;
    if (s[i] == ')' && --melyseg == 0) break;
  }
  return i;
}
