// json.cpp — JSON strings.
#include "json.h"

// Escapes byte by byte in one pass, adding to whatever `ki` already holds; an empty `s` still
// yields the two quotes.
void json_szoveg(std::string& ki, std::string_view s) {
  static constexpr char hex[] = "0123456789abcdef";
  ki += '"';
  for (const char c : s) {
    switch (c) {
      case '"':
        ki += "\\\"";
        break;
      case '\\':
        ki += "\\\\";
        break;
      case '\n':
        ki += "\\n";
        break;
      case '\t':
        ki += "\\t";
        break;
      case '\r':
        ki += "\\r";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20)
          ((ki += "\\u00") += hex[(c >> 4) & 0xF]) += hex[c & 0xF];
        else
          ki += c;
    }
  }
  ki += '"';
}
