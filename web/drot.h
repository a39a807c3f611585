// drot.h — the wire format of a run's reply, described once: the engine's
// entry (relalg_web.cpp) writes records by the field names listed here, and
// the page's engine client (lap/motor.js) reads them by the same names, from
// the description that leiras() writes as JSON for the worker's ready
// message.
//
// A reply is a few buffers: the output file's bytes, a store of texts and a
// store of word lists (`tarak`), and one buffer per record kind. A record is
// a row of 32-bit words, its fields in the order listed; a field's kind
// says how many words it takes and what they mean:
//   number   one word;
//   count    two words, the low and the high half of a 64-bit number;
//   text     two words, a start and a length in `texts`: Windows-1250,
//            as the script and the output are;
//   utf8     the same, of a UTF-8 text (the formulas and tables that
//            jeloles.h writes);
//   numbers  two words, a start and a count in `lists`: that many words;
//   texts    two words, a start and a count in `lists`: that many texts,
//            two words each as in a text field;
//   records  two words, a start and a count of records of the kind `of`.
// A two-word field whose second word is 0xFFFFFFFF holds nothing (null in
// the page); every field holds nothing, or 0 for a number, until written.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace drot {

enum class Fajta { number, count, text, utf8, numbers, texts, records };

struct Mezo {
  std::string_view nev;
  Fajta fajta;
  std::string_view rekord = {};  // for records: the kind of record they are
};

struct Rekordfajta {
  std::string_view nev;
  std::span<const Mezo> mezok;
};

inline constexpr std::uint32_t nincs = 0xFFFFFFFF;

// Every expression line in script order: its text and number among the
// script's lines, where its result starts in the output (it ends where the
// next one starts, the last one at the output's end); for a table its rows,
// and the lengths of its name and of its attribute names, which open its
// rendering as the name and the attribute names joined by ","; when the
// run recorded them, the nodes of its tree, root first; and when asked for,
// its notation as relalg-tex writes it: its formula in LaTeX (nothing for a
// line that is no expression) and its table (nothing for a message) as a
// LaTeX and as a Markdown table, and its tree nodes' tables.
inline constexpr Mezo kifejezes_mezoi[] = {
    {"line", Fajta::text},
    {"lineNumber", Fajta::number},
    {"outputStart", Fajta::number},
    {"rows", Fajta::count},
    {"nameLength", Fajta::number},
    {"attributeLengths", Fajta::numbers},
    {"nodes", Fajta::records, "node"},
    {"formula", Fajta::utf8},
    {"latexTable", Fajta::utf8},
    {"markdownTable", Fajta::utf8},
    {"nodeTables", Fajta::records, "nodeTable"},
};
// A node of a tree: its operator's keyword (nothing for a table the line
// names), its result name, the rows of the table that bears the name, the
// message of its failure, how it ran in words, its children's places among
// its tree's nodes, and when its first rows are kept, its attribute names,
// the number of rows kept, and their text, each row ended by "\n"; last, 1
// for the root of a line that is no expression (it names the line, not a
// table), else 0.
inline constexpr Mezo csomopont_mezoi[] = {
    {"operator", Fajta::text},    {"name", Fajta::text},        {"rows", Fajta::count},
    {"message", Fajta::text},     {"plan", Fajta::text},        {"children", Fajta::numbers},
    {"attributes", Fajta::texts}, {"shownRows", Fajta::number}, {"firstRows", Fajta::text},
    {"malformed", Fajta::number},
};
// A tree node's table as relalg-tex writes a line's, in LaTeX and in
// Markdown: the node's place among its tree's nodes, and the two tables.
// Records of their own, so that the many nodes without one cost nothing.
inline constexpr Mezo csomoponttabla_mezoi[] = {
    {"node", Fajta::number},
    {"latexTable", Fajta::utf8},
    {"markdownTable", Fajta::utf8},
};
// Every block's header, in script order: its number among the script's
// lines and the name of its table.
inline constexpr Mezo fejlec_mezoi[] = {
    {"lineNumber", Fajta::number},
    {"name", Fajta::text},
};

// Every diagnostic of a run that records trees (src/diagnozis.h), by line
// and column: its line and column in the script (from 1), its kind, and its
// text in Hungarian and in English.
inline constexpr Mezo diagnozis_mezoi[] = {
    {"line", Fajta::number}, {"column", Fajta::number}, {"kind", Fajta::text},
    {"hu", Fajta::text},     {"en", Fajta::text},
};

inline constexpr Rekordfajta kifejezes{"expression", kifejezes_mezoi};
inline constexpr Rekordfajta csomopont{"node", csomopont_mezoi};
inline constexpr Rekordfajta fejlec{"header", fejlec_mezoi};
inline constexpr Rekordfajta diagnozis{"diagnosis", diagnozis_mezoi};
inline constexpr Rekordfajta csomoponttabla{"nodeTable", csomoponttabla_mezoi};
inline constexpr std::array<const Rekordfajta*, 5> rekordfajtak = {
    &kifejezes, &csomopont, &fejlec, &diagnozis, &csomoponttabla};

// The buffers of a reply, in order: the three stores, then the records of
// every kind in the order of `rekordfajtak`. Their lengths count bytes or
// words.
struct Puffer {
  std::string_view nev;
  bool szavak;
};
inline constexpr Puffer tarak[] = {{"output", false}, {"texts", false}, {"lists", true}};
inline constexpr std::size_t pufferek_szama = std::size(tarak) + rekordfajtak.size();

constexpr std::size_t szelesseg(Fajta fajta) {
  return fajta == Fajta::number ? 1 : 2;
}

constexpr std::size_t szelesseg(const Rekordfajta& rekord) {
  std::size_t szavak = 0;
  for (const Mezo& mezo : rekord.mezok)
    szavak += szelesseg(mezo.fajta);
  return szavak;
}

// The first word of field `nev` in a record: a field that the record lacks,
// or one of another kind, does not compile.
consteval std::size_t hely(const Rekordfajta& rekord, std::string_view nev, Fajta fajta) {
  std::size_t szo = 0;
  for (const Mezo& mezo : rekord.mezok) {
    if (mezo.nev == nev) {
      if (mezo.fajta != fajta) throw "the field is of another kind";
      return szo;
    }
    szo += szelesseg(mezo.fajta);
  }
  throw "the record has no such field";
}

// A field name as a template argument.
template <std::size_t N>
struct Nev {
  consteval Nev(const char (&betuk)[N]) { std::copy_n(betuk, N, this->betuk); }
  constexpr std::string_view nezet() const { return {betuk, N - 1}; }
  char betuk[N];
};

// What a run writes: the stores and a buffer of words per record kind.
struct Valasz {
  std::string kimenet;
  std::string szovegek;
  std::vector<std::uint32_t> listak;
  std::array<std::vector<std::uint32_t>, rekordfajtak.size()> rekordok;

  // Appends `s` to the texts; its start and length.
  std::array<std::uint32_t, 2> szoveg(std::string_view s) {
    const std::array<std::uint32_t, 2> hol = {static_cast<std::uint32_t>(szovegek.size()),
                                              static_cast<std::uint32_t>(s.size())};
    szovegek += s;
    return hol;
  }
};

// One record being written into a reply, its fields by name.
template <const Rekordfajta& fajta>
class Rekord {
 public:
  explicit Rekord(Valasz& valasz) : valasz_(valasz), szavak_(valasz.rekordok[sorszam()]) {
    eleje_ = szavak_.size();
    for (const Mezo& mezo : fajta.mezok) {
      szavak_.push_back(0);
      if (szelesseg(mezo.fajta) == 2) szavak_.push_back(nincs);
    }
  }

  // The place of the next record of this kind in its buffer.
  static std::size_t kovetkezo(const Valasz& valasz) {
    return valasz.rekordok[sorszam()].size() / szelesseg(fajta);
  }

  template <Nev nev>
  void number(std::size_t n) {
    szo(hely(fajta, nev.nezet(), Fajta::number), n);
  }
  template <Nev nev>
  void count(std::uint64_t n) {
    ket_szo(hely(fajta, nev.nezet(), Fajta::count),
            {static_cast<std::uint32_t>(n), static_cast<std::uint32_t>(n >> 32)});
  }
  template <Nev nev>
  void text(std::string_view s) {
    ket_szo(hely(fajta, nev.nezet(), Fajta::text), valasz_.szoveg(s));
  }
  template <Nev nev>
  void utf8(std::string_view s) {
    ket_szo(hely(fajta, nev.nezet(), Fajta::utf8), valasz_.szoveg(s));
  }
  // A text that already stands in the store, from `eleje` to its end.
  template <Nev nev>
  void text_from(std::size_t eleje) {
    ket_szo(hely(fajta, nev.nezet(), Fajta::text),
            {static_cast<std::uint32_t>(eleje),
             static_cast<std::uint32_t>(valasz_.szovegek.size() - eleje)});
  }
  template <Nev nev, class Szamok>
  void numbers(const Szamok& szamok) {
    ket_szo(hely(fajta, nev.nezet(), Fajta::numbers), lista_eleje(std::size(szamok)));
    for (auto n : szamok)
      valasz_.listak.push_back(static_cast<std::uint32_t>(n));
  }
  template <Nev nev, class Szovegek>
  void texts(const Szovegek& szovegek) {
    ket_szo(hely(fajta, nev.nezet(), Fajta::texts), lista_eleje(std::size(szovegek)));
    for (std::string_view s : szovegek) {
      const auto hol = valasz_.szoveg(s);
      valasz_.listak.insert(valasz_.listak.end(), hol.begin(), hol.end());
    }
  }
  template <Nev nev>
  void records(std::size_t eleje, std::size_t db) {
    ket_szo(hely(fajta, nev.nezet(), Fajta::records),
            {static_cast<std::uint32_t>(eleje), static_cast<std::uint32_t>(db)});
  }

 private:
  static constexpr std::size_t sorszam() {
    return static_cast<std::size_t>(std::find(rekordfajtak.begin(), rekordfajtak.end(), &fajta) -
                                    rekordfajtak.begin());
  }
  void szo(std::size_t hely, std::size_t n) {
    szavak_[eleje_ + hely] = static_cast<std::uint32_t>(n);
  }
  void ket_szo(std::size_t hely, std::array<std::uint32_t, 2> szavak) {
    szavak_[eleje_ + hely] = szavak[0];
    szavak_[eleje_ + hely + 1] = szavak[1];
  }
  std::array<std::uint32_t, 2> lista_eleje(std::size_t db) const {
    return {static_cast<std::uint32_t>(valasz_.listak.size()), static_cast<std::uint32_t>(db)};
  }

  Valasz& valasz_;
  std::vector<std::uint32_t>& szavak_;
  std::size_t eleje_;
};

// The description as JSON: {"buffers":[{"name":..,"unit":"byte" or
// "word"},...],"records":{"expression":[{"name":..,"kind":..[,"of":..]},
// ...],...}}.
std::string leiras();

}  // namespace drot
