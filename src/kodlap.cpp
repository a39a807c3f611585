// kodlap.cpp — UTF-8 to Windows-1250 and back.
#include "kodlap.h"

#include <array>
#include <cstdio>
#include <optional>

namespace {

// The characters of the bytes 0x80 to 0xFF; 0 where the code page assigns
// none. The bytes below 0x80 are ASCII.
constexpr std::array<char16_t, 128> felso_fel = {
    0x20AC, 0x0000, 0x201A, 0x0000, 0x201E, 0x2026, 0x2020, 0x2021, 0x0000, 0x2030, 0x0160, 0x2039,
    0x015A, 0x0164, 0x017D, 0x0179, 0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0000, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141,
    0x00A4, 0x0104, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB,
    0x013D, 0x02DD, 0x013E, 0x017C, 0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3,
    0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, 0x010D, 0x00E9, 0x0119, 0x00EB,
    0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9};

std::optional<char> bajtja(char32_t kodpont) {
  if (kodpont < 0x80) return static_cast<char>(kodpont);
  // The place in the table gives the byte: U+0150 stands at index 85, so it becomes 0x80 + 85 =
  // 0xD5.
  for (std::size_t i = 0; i < felso_fel.size(); ++i)
    if (felso_fel[i] != 0 && felso_fel[i] == kodpont) return static_cast<char>(0x80 + i);
  return std::nullopt;
}

// The character that starts at `i`, and its length; length 0 for a
// malformed sequence (overlong forms and surrogates included).
std::pair<char32_t, std::size_t> karakter(std::string_view s, std::size_t i) {
  // A plain char may be signed, and bytes from 0x80 up would then compare as negative numbers.
  const auto b = static_cast<unsigned char>(s[i]);
  if (b < 0x80) return {b, 1};
  // Continuation bytes (0x80 to 0xBF) cannot start a character, and 0xC0 and 0xC1 could only start
  // overlong forms; all of them get length 0.
  const std::size_t hossz = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 ? 2 : 0;
  // Checking the length against the text's end here keeps the loop below from reading past it when
  // a sequence is cut short.
  if (hossz == 0 || b > 0xF4 || i + hossz > s.size()) return {0, 0};
  // The mask keeps the lead byte's payload: five bits for two bytes, four for three, three for
  // four. C5 91 gives 5, then 5 * 64 + 0x11 = 0x151.
  char32_t k = b & (0x7F >> hossz);
  for (std::size_t j = 1; j < hossz; ++j) {
    const auto c = static_cast<unsigned char>(s[i + j]);
    if ((c & 0xC0) != 0x80) return {0, 0};
    k = (k << 6) | (c & 0x3F);
  }
  // Indexed by the sequence's length: the smallest code point that needs so many bytes. E0 80 80
  // decodes to 0, which is below 0x800, so it is refused as overlong.
  static constexpr char32_t legkisebb[] = {0, 0, 0x80, 0x800, 0x10000};
  if (k < legkisebb[hossz] || k > 0x10FFFF || (k >= 0xD800 && k <= 0xDFFF)) return {0, 0};
  return {k, hossz};
}

// Writes at most three bytes, so `k` must not exceed 0xFFFF; the table's char16_t entries and
// U+FFFD both keep to that. U+20AC becomes E2 82 AC.
void utf8_hozzaad(std::string& ki, char32_t k) {
  if (k < 0x80) {
    ki += static_cast<char>(k);
  } else if (k < 0x800) {
    ki += static_cast<char>(0xC0 | (k >> 6));
    ki += static_cast<char>(0x80 | (k & 0x3F));
  } else {
    ki += static_cast<char>(0xE0 | (k >> 12));
    ki += static_cast<char>(0x80 | ((k >> 6) & 0x3F));
    ki += static_cast<char>(0x80 | (k & 0x3F));
  }
}

}  // namespace

std::string Kodolasi_hiba::leiras() const {
  // Zero can stand for a malformed sequence because a real U+0000 is ASCII, which bajtja always
  // converts, so it never ends up in an error.
  if (kodpont == 0) return "not valid UTF-8";
  char kod[16];
  std::snprintf(kod, sizeof kod, "U+%04X", static_cast<unsigned>(kodpont));
  return std::string("the character ") + kod + " is not in Windows-1250, the engine's code page";
}

// Stops at the first character that fails and returns no partial text. The place reported is the
// byte offset, from 0, where that character starts.
std::variant<std::string, Kodolasi_hiba> utf8_bol_1250(std::string_view utf8) {
  std::string ki;
  // Every character becomes one byte, so the result is never longer than the input.
  ki.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const auto [kodpont, hossz] = karakter(utf8, i);
    if (hossz == 0) return Kodolasi_hiba{i, 0};
    const std::optional<char> bajt = bajtja(kodpont);
    if (!bajt) return Kodolasi_hiba{i, kodpont};
    ki += *bajt;
    i += hossz;
  }
  return ki;
}

std::string utf8_ba(std::string_view cp1250) {
  std::string ki;
  ki.reserve(cp1250.size());
  for (char c : cp1250) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      ki += c;
    } else {
      const char16_t k = felso_fel[b - 0x80];
      utf8_hozzaad(ki, k == 0 ? char32_t{0xFFFD} : char32_t{k});
    }
  }
  return ki;
}

// Gives the start of the malformed sequence, not the byte inside it that broke it: for 61 C5 41
// the answer is 1, though 41 is the byte that fails.
std::optional<std::size_t> utf8_hibahely(std::string_view szoveg) {
  for (std::size_t i = 0; i < szoveg.size();) {
    const std::size_t hossz = karakter(szoveg, i).second;
    if (hossz == 0) return i;
    i += hossz;
  }
  return std::nullopt;
}
