// diakpeldany.h — the sheet as a student gets it: answer blocks emptied
// (their info strings kept, with the expected result's digest added), no
// hidden or wrong blocks, no HTML comments (teachers keep notes there).
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "ertekeles.h"

struct Diakpeldany_hiba {
  std::string szoveg;
};

// The student copy of the sheet whose text is `utf8`, or why it cannot be
// made: it is refused when a hidden or wrong block would survive.
std::variant<std::string, Diakpeldany_hiba> diakpeldany(std::string_view utf8, const Ertekelo& e);
