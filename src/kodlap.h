// kodlap.h — the two encodings a sheet meets: sheets, submissions and
// reports are UTF-8, the engine works in Windows-1250 bytes. A character
// that Windows-1250 cannot hold is refused rather than turned into "?", so
// two different names never compare equal.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

// Why a UTF-8 text could not become Windows-1250: the byte where it went
// wrong, and either a malformed sequence (kodpont 0) or a character the code
// page lacks.
struct Kodolasi_hiba {
  std::size_t hely;
  char32_t kodpont;
  std::string leiras() const;
};

std::variant<std::string, Kodolasi_hiba> utf8_bol_1250(std::string_view utf8);

// Windows-1250 bytes as UTF-8; the five bytes the code page leaves
// unassigned become U+FFFD.
std::string utf8_ba(std::string_view cp1250);

// Where a text stops being valid UTF-8, or nothing when it is valid.
std::optional<std::size_t> utf8_hibahely(std::string_view szoveg);
