// szkript.h — the script driver and the expression engine.
//
// A script is read in two phases. The reading phase echoes every line,
// builds every table block (a header line, data rows, an empty line) into
// the catalogue, and keeps every other line as an expression line. The
// evaluation phase then evaluates the expression lines in script order and
// writes the result of each after the echo.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

class Tablak;
class Verem;

// Told about every expression line just before its result is written: the
// line, the catalogue, and the name the line's result was delivered under.
using Eredmeny_figyelo =
    std::function<void(std::string_view sor, const Tablak& tablak, std::string_view eredmeny)>;

// Runs a whole script held in memory, writing the output file's text to `ki`.
void futtat(std::string szkript, std::ostream& ki, const Eredmeny_figyelo& figyelo = {});

// Evaluates one expression line against the catalogue and returns the name
// of its result. The failure marks of the line stay in the catalogue until
// the next line, for the driver to render.
std::string elemez(Tablak& tablak, std::string sor);

// Applies the innermost pending operator: takes the operands above the
// topmost operator code and the code itself off the stack, calls the
// operator, and pushes its result name as an operand.
void vegrehajt(Tablak& tablak, Verem& verem);
