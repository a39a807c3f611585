// konzol.h — the console and the command line: the program's own texts on
// standard output, the file names typed at the prompt and those given as
// arguments. The only part of the program that differs between POSIX and
// Windows.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

struct Fajlnevek {
  std::filesystem::path be;
  std::filesystem::path ki;
};

// Writes one of the program's own Windows-1250 texts to standard output, so
// that a person at a console reads the right letters. Output that goes to a
// file or a pipe gets the Windows-1250 bytes unchanged.
void konzolra(std::string_view szoveg);

// The first two arguments after the program name, when there are at least
// two. On Windows they are taken from the wide-character command line, so
// that any file name works.
std::optional<Fajlnevek> parancssori_nevek(int argc, char** argv);

// Reads two whitespace-separated names from standard input and echoes them
// with nothing between them. A name that input ends before stays empty.
Fajlnevek begepelt_nevek();
