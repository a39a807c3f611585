// diagnozis.h — the diagnostics the engine records about a run: where the
// reader and the evaluator took one of the paths that follow the rules
// exactly and still surprise a student (a misspelt keyword read by its
// first four letters, rows that took a far line as their header, a name in
// a condition that is no attribute). Each is recorded at the point where
// the path is taken, never guessed from the text afterwards.
//
// Recording is asked for with a Diagnozisok; without one every recording
// point is a null pointer test outside the loops over rows, and nothing a
// run writes depends on whether it records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

// The kinds of diagnostics, one row each: its name in the code and its
// identifier as the programs print it. Its texts are its row in
// diagnozis.cpp, in this order.
#define RELALG_DIAGNOZISOK(SOR)                         \
  SOR(utf8_szkript, "utf8-script")                      \
  SOR(fejlec_nelkuli_sorok, "rows-without-header")      \
  SOR(tavoli_fejlec, "header-far-from-rows")            \
  SOR(fejlecet_nyelo_sor, "row-swallows-header")        \
  SOR(sorok_kozti_fejlec, "header-inside-rows")         \
  SOR(sor_a_blokkban, "line-inside-rows")               \
  SOR(kulcsszo_eleju_tablanev, "keyword-prefix-name")   \
  SOR(ismetelt_tabla, "duplicate-table")                \
  SOR(keves_cella, "row-too-few-cells")                 \
  SOR(sok_cella, "row-too-many-cells")                  \
  SOR(szokoz_a_cellaban, "blank-in-cell")               \
  SOR(kulcsszo_eleje, "keyword-prefix")                 \
  SOR(ismeretlen_kulcsszo, "unknown-keyword")           \
  SOR(sorok_nelkuli_fejlec, "header-without-rows")      \
  SOR(kisbetus_tabla, "unknown-table-case")             \
  SOR(atnevezett_tabla, "renamed-table")                \
  SOR(vesszo_a_nevben, "comma-in-name")                 \
  SOR(szoveg_a_vege_utan, "text-after-end")             \
  SOR(lezaratlan_kifejezes, "unclosed-expression")      \
  SOR(ismeretlen_attributum, "unknown-attribute")       \
  SOR(tobbertelmu_attributum, "ambiguous-attribute")    \
  SOR(kisbetus_feltetel, "lowercase-condition-keyword") \
  SOR(lezaratlan_idezojel, "unclosed-quote")            \
  SOR(szamok_szovegkent, "numbers-compared-as-text")    \
  SOR(idezett_szam, "quoted-number-order")              \
  SOR(foglalt_nevre_atnevezes, "rename-hides-table")    \
  SOR(foglalt_eredmenynev, "result-name-taken")         \
  SOR(oszlopszam, "column-count")                       \
  SOR(atnevezes_oszlopszam, "rename-column-count")

enum class Diagnozis_fajta : std::uint8_t {
#define RELALG_DIAGNOZIS_NEVE(nev, azonosito) nev,
  RELALG_DIAGNOZISOK(RELALG_DIAGNOZIS_NEVE)
#undef RELALG_DIAGNOZIS_NEVE
};

// The identifier of a kind, as the programs print it.
std::string_view diagnozis_azonosito(Diagnozis_fajta fajta);

enum class Nyelv : std::uint8_t { magyar, angol };

struct Tabla_rek;

// One diagnostic: its kind, its place in the script (line and column from
// 1, the column counted in bytes of the line as written), and the words its
// text names, as the script's bytes hold them.
struct Diagnozis {
  Diagnozis_fajta fajta;
  std::size_t sor, oszlop;
  std::vector<std::string> szavak;
};

// The recorder of a run. It also keeps what the diagnostics of a later
// line need to know of earlier ones (the script's tables, renames), and
// while an expression line is evaluated, where its parts stand in the line
// as written: the evaluator drops the line's blanks first, and places in
// the line without blanks are turned back into columns here.
class Diagnozisok {
 public:
  void felvesz(Diagnozis_fajta fajta, std::size_t sor, std::size_t oszlop,
               std::vector<std::string> szavak = {});
  // Every diagnostic recorded, by line and column, each once.
  std::vector<Diagnozis> mind() const;

  // Whether the script looked like UTF-8: its words are UTF-8 then.
  bool utf8 = false;

  // The script's tables: the line of each name's first header, and the
  // tables themselves (a rename may give them other names).
  std::map<std::string, std::size_t, std::less<>> szkript_tablai;
  std::unordered_set<const Tabla_rek*> szkript_tablai_mut;
  // A table renamed away: its old name, to its new name and the line.
  struct Atnevezes {
    std::string uj_nev;
    std::size_t sor;
  };
  std::map<std::string, Atnevezes, std::less<>> atnevezesek;

  // The expression line now evaluated, as written, and its number.
  void kifejezes_sor(std::size_t sorszam, std::string_view sor);
  // A diagnostic at place `hely` of the line without blanks.
  void itt(Diagnozis_fajta fajta, std::size_t hely, std::vector<std::string> szavak = {});
  std::size_t oszlop(std::size_t hely) const;
  std::size_t sorszam() const { return sorszam_; }

  // Where the parts of the line stand: an operator's keyword while its
  // operands are read, the operator being applied, and each operand text
  // where it is first written.
  void muvelet_kezdodik(std::size_t hely) { muveletek_.push_back(hely); }
  void muvelet_alkalmazasa() {
    alkalmazott_ = muveletek_.empty() ? 0 : muveletek_.back();
    if (!muveletek_.empty()) muveletek_.pop_back();
  }
  std::size_t alkalmazott_muvelet() const { return alkalmazott_; }
  void operandus(std::string_view szoveg, std::size_t hely) { operandusok_.emplace(szoveg, hely); }
  // The place of an operand text, or of the operator applied when the
  // line holds no such operand.
  std::size_t operandus_helye(std::string_view szoveg) const;
  bool volt_kulcsszo = false;

 private:
  std::vector<Diagnozis> diagnozisok_;
  std::size_t sorszam_ = 0;
  std::vector<std::size_t> oszlopok_;  // by place in the line without blanks
  std::vector<std::size_t> muveletek_;
  std::size_t alkalmazott_ = 0;
  std::map<std::string, std::size_t, std::less<>> operandusok_;
};

// A diagnostic's text in a language: what happened and what to write
// instead, its words put in. `utf8` asks for UTF-8 text (the words
// converted unless the script was UTF-8); else the text is Windows-1250,
// as the engine's own texts are.
std::string diagnozis_szovege(const Diagnozis& d, Nyelv nyelv, bool utf8, bool szkript_utf8);

// The diagnostics as relalg-hints prints them, in UTF-8: one
// "FILE:LINE:COLUMN: KIND: TEXT" per line, or a JSON array of
// {line, column, kind, text}.
std::string diagnozisok_sorokban(const Diagnozisok& d, std::string_view fajlnev, Nyelv nyelv);
std::string diagnozisok_jsonban(const Diagnozisok& d, Nyelv nyelv);

// The keyword nearest to a word that is none, and how many letters must be
// changed, added or dropped to reach it, case aside.
struct Kozeli_kulcsszo {
  std::string_view kulcsszo;
  std::size_t tavolsag;
};
Kozeli_kulcsszo legkozelebbi_kulcsszo(std::string_view szo);

// Whether two names are the same but for the case of their letters.
bool betukre_egyenlo(std::string_view a, std::string_view b);
