// feladatlap.h — an exercise sheet: a Markdown file whose fenced code blocks
// with an info string starting with "relalg" are its parts.
//
//   relalg data sheet=ID version=V   tables every task sees (the first one
//                                    names the sheet)
//   relalg hidden hint="..."         one more data set, for grading only: its
//                                    tables replace the shown ones of their name
//   relalg answer id=q3 OPTIONS      a task's answer; its title is the nearest
//                                    heading above it
//   relalg example                   shown and runnable, never graded
//   relalg wrong id=q3               a known wrong answer, for the teacher's check
//
// Everything the engine will read (tables and answer lines) is held in
// Windows-1250 bytes; titles, hints and identities stay UTF-8 for reports.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kodblokkok.h"

// A fault of the sheet's text, with the line it stands on.
struct Laphiba {
  std::size_t sor;
  std::string szoveg;
};

// One table of a data set: its name (blanks dropped, as the engine reads
// it) and its block's text, header first.
struct Lap_tabla {
  std::string nev;
  std::string szoveg;
  std::size_t sor;
};

struct Adathalmaz {
  std::vector<Lap_tabla> tablak;
  std::string tipp;  // what a student is told when a task fails on it
  std::size_t sor = 0;
};

// A task's options, as its answer block's info string gives them.
struct Feladat_beallitasok {
  double pontok = 1;
  std::optional<std::vector<std::string>> muveletek;   // the operators allowed, by keyword
  std::optional<std::vector<std::string>> feltetelek;  // the condition keywords allowed
  bool zsak = false;                   // rows=bag: rows compare as multisets, else as sets
  bool helyzeti = false;               // columns=positional: by place, else by name
  std::optional<double> rejtett_suly;  // the share of the points the hidden sets carry
  std::string kivonat;                 // digest=, as a student copy carries it
};

// An answer block's lines: expression lines, the last one the answer.
struct Valasz {
  std::vector<std::string> sorok;      // Windows-1250, empty lines dropped
  std::vector<std::size_t> sorszamok;  // each line's number in its file
  std::size_t sor = 0;                 // the block's opening line
  std::optional<Laphiba> hiba;         // why its lines cannot be graded
  std::vector<Laphiba> tippek;         // hints about its text (typographic quotes)
};

struct Feladat {
  std::string id, cim;
  Feladat_beallitasok beallitasok;
  Valasz valasz;
};

struct Rossz_valasz {
  std::string id;
  Valasz valasz;
};

struct Feladatlap {
  std::string azonosito, verzio;
  std::size_t azonosito_sora = 0;
  Adathalmaz lathato;
  std::vector<Adathalmaz> rejtettek;
  std::vector<Feladat> feladatok;
  std::vector<Rossz_valasz> rosszak;
  std::vector<Laphiba> hibak;  // the sheet is invalid when it has any
  std::vector<Kodblokk> blokkok;
  std::vector<std::string> szerepek;  // per block: its role, or empty for another language

  const Feladat* feladat(std::string_view id) const;
};

// Reads a sheet (or a submission, which is a sheet with the student's
// answers). Never throws on bad text: faults land in `hibak`.
Feladatlap lapot_olvas(std::string_view utf8);

// An answer block's lines given on their own (a task's lines from standard
// input); `sor` is the line numbers' offset.
Valasz valaszt_olvas(const std::vector<std::string>& utf8_sorok, std::size_t sor);
