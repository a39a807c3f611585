// uzenetek.h — the program's own texts, as Windows-1250 bytes.
//
// Accented letters are written as byte escapes (0xE1 á, 0xE9 é, 0xED í,
// 0xF5 ő, 0xFA ú); a literal is split after each escape so that a following
// letter is not read as part of it.
#pragma once

#include <string_view>

namespace uzenet {

// Written to the output file in place of an expression line's result.
inline constexpr std::string_view nincs_tabla =
    "Nincs ilyen t\xE1"
    "bla: ";
inline constexpr std::string_view nincs_attributum =
    "Nincs ilyen attrib\xFA"
    "tum: ";
inline constexpr std::string_view hibas_kifejezes =
    "Hib\xE1"
    "s kifejez\xE9"
    "s: ";
inline constexpr std::string_view hibas_feltetel =
    "Hib\xE1"
    "s felt\xE9"
    "tel: ";
// In place of the result of an expression line that ran out of memory.
inline constexpr std::string_view nincs_memoria =
    "Nincs el\xE9"
    "g mem\xF3"
    "ria ehhez a kifejez\xE9"
    "shez";

// Written to the console.
inline constexpr std::string_view keres =
    "K\xE9"
    "rek param\xE9"
    "terbe el\xF5"
    "sz\xF6"
    "r input \xE9"
    "s m\xE1"
    "sodszor output file nevet..";
inline constexpr std::string_view input_hiba = "Az input filet nem tudom megnyitni!";
inline constexpr std::string_view output_hiba = "Az output filet nem tudom megnyitni!";
inline constexpr std::string_view memoria_hiba =
    "Nem minden kifejez\xE9"
    "shez volt el\xE9"
    "g mem\xF3"
    "ria!";
inline constexpr std::string_view tul_nagy =
    "Az input file t\xFA"
    "l nagy, nem f\xE9"
    "r a mem\xF3"
    "ri\xE1"
    "ba!";
inline constexpr std::string_view iras_hiba =
    "Az output filet nem tudom \xED"
    "rni!";

}  // namespace uzenet
