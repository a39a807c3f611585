// konzol.h — the console and the command line: the program's own texts on
// standard output, the file names typed at the prompt and those given as
// arguments, child processes, the engine's threads, and the script file
// mapped into memory. The only part of the program that differs between
// POSIX and Windows.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "szkript.h"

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

// The whole of a file's bytes; nothing for a directory or a file that
// cannot be read. For the files of the companion programs (sheets,
// submissions, scripts), which are small next to relalg's.
std::optional<std::string> fajlt_olvas(const std::filesystem::path& nev);

// Writes UTF-8 text (relalg-grade's reports) to standard output: on a
// Windows console as characters, elsewhere as the bytes themselves.
void utf8_konzolra(std::string_view szoveg);

// What a child process sent before it ended, and how it ended.
struct Gyerek_futas {
  std::string kimenet;
  bool lejart = false;  // its time limit stopped it
  bool rendben = true;  // it ended by itself, with exit code 0
};
// Sends bytes to the parent; restarts the time limit (seconds, 0 for none).
using Kuldo = std::function<void(std::string_view)>;
using Ora = std::function<void(unsigned)>;
// Runs `munka` in a child process (POSIX: fork) and collects what it sends.
// Within the child, `ora` sets an alarm that ends the child when it
// rings. Where no child process can be made (Windows: a process there
// cannot be forked, and a new one would have to read the sheet again),
// `munka` runs in this process and `ora` does nothing.
Gyerek_futas gyerekben(const std::function<void(const Kuldo&, const Ora&)>& munka);
// Whether gyerekben can stop a run by its time limit here.
bool van_idokorlat();

// Has the engine's threads placed (parhuzamos.h) as this platform wants
// them. On Linux a new thread that starts on the core of the thread that
// made it moves to another of the cores the program may use: the kernel
// often starts it there even while another core idles, and leaves it there
// for tens of milliseconds. It is moved, not bound; the kernel may place
// it anew later. Elsewhere the system's own placement stands.
void szalakat_szetoszt();
// What each new thread runs first, made by the thread that makes them: on
// Linux, a thread then running on the core where this one runs now moves.
std::function<void()> keszitotol_elmozdul();

// The script file mapped into memory copy-on-write, its pages read in at
// once (lekepezes.cpp): no fresh memory is faulted in page by page, as a
// read into a new buffer would. Nothing where the file cannot be mapped: it
// is not a regular file, it is empty, it changed size while it was mapped,
// another file is mapped already, or the platform maps nothing (the web
// build). The caller then reads it.
std::optional<Szkript> lekepezve(const std::filesystem::path& nev);
// Whether a mapped file lost pages while the run used them (it was cut
// short by another program); those pages read as zeros.
bool lekepezes_serult();
