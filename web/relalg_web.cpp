// relalg_web.cpp — the engine's entry in the WebAssembly module of the
// playground: the script's bytes in, the output file's bytes out, and
// records (drot.h) that tell for every expression line its number in the
// script, where its result stands in the output and whether it is a table
// or a message, and for every block its header's number and table name.
//
// The worker writes the script into the buffer that relalg_bemenet returns,
// calls relalg_futtat, copies the buffers that the returned words point at
// (a start and a length for each buffer of drot.h, in order), and calls
// relalg_felszabadit. Asked for, a run also records every line's reductions
// as a tree, with the first rows of every table in it, and its diagnostics;
// after relalg_jelolessel, the notation of its first lines (jeloles.h).
// relalg_kulcsszavak gives the language's keywords, for the editor and the
// hints, and relalg_jelek the operators' signs, for the trees.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "diagnozis.h"
#include "drot.h"
#include "epito.h"
#include "jeloles.h"
#include "json.h"
#include "kifejezesfa.h"
#include "kulcsszavak.h"
#include "megjelenites.h"
#include "muveletek.h"
#include "sorolvaso.h"
#include "szkript.h"
#include "tabla.h"

namespace {

// A stream buffer that appends every byte to one string, so the string's
// size is always the position in the output.
class Hozzafuzo : public std::streambuf {
 public:
  explicit Hozzafuzo(std::string& cel) : cel_(cel) {}

 protected:
  int_type overflow(int_type c) override {
    if (!traits_type::eq_int_type(c, traits_type::eof())) cel_ += traits_type::to_char_type(c);
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    cel_.append(s, static_cast<std::size_t>(n));
    return n;
  }

 private:
  std::string& cel_;
};

std::string bemenet;
drot::Valasz valasz;
// Per buffer of the reply, in drot.h's order: its start and its length.
std::array<std::uint32_t, 2 * drot::pufferek_szama> futas;
// How many expression lines, from the first, the next run gives the notation of.
std::size_t jelolt_sorok = 0;

// Writes the trees. A tree shows at most `max_csomopont` nodes (the rest of
// a deep line is cut off below them), names up to `max_nev` bytes, and the
// first `max_sor` rows of each table, while the kept rows of a run stay
// within `max_bajt`. The nodes' tables as relalg-tex writes them have a
// budget of their own, `max_tabla_bajt`, and only a node whose name is
// shown whole has one: a deep line's names grow with its depth.
class Fa_iro {
 public:
  // Writes the nodes of the tree below `gyoker`, root first, and gives the
  // place of the first; `tablakkal`, each node's table as relalg-tex writes
  // a line's too.
  std::size_t ir(const Kifejezesfa& fa, std::size_t gyoker, bool tablakkal) {
    tablakkal_ = tablakkal;
    const std::size_t eleje = drot::Rekord<drot::csomopont>::kovetkezo(valasz);
    const std::vector<std::size_t> sorrend = bejaras(fa, gyoker);
    std::vector<std::uint32_t> uj_szam(fa.csomopontok().size(), drot::nincs);
    for (std::size_t i = 0; i < sorrend.size(); ++i)
      uj_szam[sorrend[i]] = static_cast<std::uint32_t>(i);
    for (std::size_t i = 0; i < sorrend.size(); ++i)
      csomopont(fa.csomopontok()[sorrend[i]], i, uj_szam);
    return eleje;
  }

 private:
  static constexpr std::size_t max_csomopont = 2000, max_nev = 4096, max_sor = 1000;
  static constexpr std::size_t max_bajt = std::size_t{32} << 20;
  static constexpr std::size_t max_tabla_bajt = std::size_t{4} << 20;

  // The nodes shown, breadth first from the root.
  static std::vector<std::size_t> bejaras(const Kifejezesfa& fa, std::size_t gyoker) {
    std::vector<std::size_t> sorrend = {gyoker};
    for (std::size_t i = 0; i < sorrend.size() && sorrend.size() < max_csomopont; ++i)
      for (std::size_t gyerek : fa.csomopontok()[sorrend[i]].gyerekek)
        if (sorrend.size() < max_csomopont) sorrend.push_back(gyerek);
    return sorrend;
  }

  // The first max_nev bytes of a name, without putting the rest together:
  // a deep line's names are long.
  static std::string nev_eleje(const Nev& nev) {
    std::string eleje;
    nev.darabonkent([&](std::string_view darab) {
      eleje += darab.substr(0, max_nev - eleje.size());
      return eleje.size() < max_nev;
    });
    return eleje;
  }

  // The node `cs`, the `hely`th of its tree.
  void csomopont(const Fa_csomopont& cs, std::size_t hely,
                 const std::vector<std::uint32_t>& uj_szam) {
    drot::Rekord<drot::csomopont> rekord(valasz);
    if (cs.muvelet != nullptr) rekord.text<"operator">(cs.muvelet->kulcsszo);
    rekord.text<"name">(nev_eleje(cs.nev));
    if (cs.tabla != nullptr) rekord.count<"rows">(cs.sorok);
    if (cs.uzenet) rekord.text<"message">(cs.uzenet->szoveg());
    if (!cs.terv.empty()) rekord.text<"plan">(cs.terv);
    rekord.number<"malformed">(cs.kifejezes_hiba ? 1 : 0);
    std::vector<std::uint32_t> gyerekek;
    for (std::size_t gyerek : cs.gyerekek)
      if (uj_szam[gyerek] != drot::nincs) gyerekek.push_back(uj_szam[gyerek]);
    rekord.numbers<"children">(gyerekek);
    if (cs.tabla == nullptr) return;
    if (bajtok_ <= max_bajt) elso_sorok(*cs.tabla, rekord);
    if (tablakkal_ && tabla_bajtok_ <= max_tabla_bajt && cs.nev.size() <= max_nev) tablak(cs, hely);
  }

  void tablak(const Fa_csomopont& cs, std::size_t hely) {
    const Tablakep kep = tablakep(cs.nev.szoveg(), *cs.tabla, Dokumentum_beallitasok().max_sorok);
    const std::size_t eleje = valasz.szovegek.size();
    drot::Rekord<drot::csomoponttabla> rekord(valasz);
    rekord.number<"node">(hely);
    rekord.utf8<"latexTable">(latex_tabla(kep));
    rekord.utf8<"markdownTable">(markdown_tabla(kep));
    tabla_bajtok_ += valasz.szovegek.size() - eleje;
  }

  void elso_sorok(const Tabla_rek& tabla, drot::Rekord<drot::csomopont>& rekord) {
    rekord.texts<"attributes">(*tabla.fejlec);
    const std::size_t eleje = valasz.szovegek.size();
    std::size_t db = 0;
    sorszovegenkent(tabla, [&](std::string_view sor) {
      (valasz.szovegek += sor) += '\n';
      return ++db < max_sor;
    });
    rekord.number<"shownRows">(std::min(db, tabla.sorok_szama()));
    rekord.text_from<"firstRows">(eleje);
    bajtok_ += valasz.szovegek.size() - eleje;
  }

  std::size_t bajtok_ = 0, tabla_bajtok_ = 0;
  bool tablakkal_ = false;
};

// The line's formula and table as relalg-tex writes them, with as many rows.
void jeloles(std::size_t sorszam, std::string_view sor, const Sor_eredmenye& eredmeny,
             const Kifejezesfa* fa, std::size_t gyoker, drot::Rekord<drot::kifejezes>& rekord) {
  const Sor_jelolese j =
      sor_jelolese(sorszam, sor, eredmeny, fa, gyoker, Dokumentum_beallitasok().max_sorok);
  if (j.keplet) rekord.utf8<"formula">(*j.keplet);
  if (!j.eredmeny.tabla) return;
  rekord.utf8<"latexTable">(latex_tabla(*j.eredmeny.tabla));
  rekord.utf8<"markdownTable">(markdown_tabla(*j.eredmeny.tabla));
}

// `fa` is the line's tree when the run records trees; `fa_iro` writes it
// into the reply unless it is null.
void feljegyez(std::size_t sorszam, std::string_view sor, const Sor_eredmenye& eredmeny,
               const Kifejezesfa* fa, std::size_t gyoker, Fa_iro* fa_iro) {
  const bool fa_kell = fa != nullptr && fa_iro != nullptr;
  // The tree first: its nodes' texts go into the store before the line's.
  const bool jelolt = drot::Rekord<drot::kifejezes>::kovetkezo(valasz) < jelolt_sorok;
  const std::size_t tablak = drot::Rekord<drot::csomoponttabla>::kovetkezo(valasz);
  std::size_t csomopontok = 0;
  if (fa_kell) csomopontok = fa_iro->ir(*fa, gyoker, jelolt);
  drot::Rekord<drot::kifejezes> rekord(valasz);
  if (fa_kell)
    rekord.records<"nodes">(csomopontok,
                            drot::Rekord<drot::csomopont>::kovetkezo(valasz) - csomopontok);
  if (fa_kell && jelolt)
    rekord.records<"nodeTables">(tablak,
                                 drot::Rekord<drot::csomoponttabla>::kovetkezo(valasz) - tablak);
  if (jelolt) jeloles(sorszam, sor, eredmeny, fa, gyoker, rekord);
  rekord.text<"line">(sor);
  rekord.number<"lineNumber">(sorszam);
  rekord.number<"outputStart">(valasz.kimenet.size());
  const Tabla_rek* tabla = eredmeny.tabla;
  if (tabla == nullptr) return;
  rekord.count<"rows">(tabla->sorok_szama());
  rekord.number<"nameLength">(eredmeny.nev.size());
  std::vector<std::size_t> hosszak;
  for (const std::string& attributum : *tabla->fejlec)
    hosszak.push_back(attributum.size());
  rekord.numbers<"attributeLengths">(hosszak);
}

void fejlec(std::size_t sorszam, std::string_view szoveg) {
  drot::Rekord<drot::fejlec> rekord(valasz);
  rekord.number<"lineNumber">(sorszam);
  rekord.text<"name">(fejlec_bontas(szoveg).nev.szoveg());
}

// The run's diagnostics, each with its text in both languages as
// Windows-1250, the page's reading of texts.
void diagnozisok(const Diagnozisok& d) {
  for (const Diagnozis& diag : d.mind()) {
    drot::Rekord<drot::diagnozis> rekord(valasz);
    rekord.number<"line">(diag.sor);
    rekord.number<"column">(diag.oszlop);
    rekord.text<"kind">(diagnozis_azonosito(diag.fajta));
    rekord.text<"hu">(diagnozis_szovege(diag, Nyelv::magyar, false, d.utf8));
    rekord.text<"en">(diagnozis_szovege(diag, Nyelv::angol, false, d.utf8));
  }
}

template <class T>
std::uint32_t cim(const T* mutato) {
  return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(mutato));
}

// The start and length of every buffer, in drot.h's order.
void pufferek() {
  std::size_t i = 0;
  auto puffer = [&](const auto* eleje, std::size_t hossz) {
    futas[i++] = cim(eleje);
    futas[i++] = static_cast<std::uint32_t>(hossz);
  };
  puffer(valasz.kimenet.data(), valasz.kimenet.size());
  puffer(valasz.szovegek.data(), valasz.szovegek.size());
  puffer(valasz.listak.data(), valasz.listak.size());
  for (const std::vector<std::uint32_t>& rekordok : valasz.rekordok)
    puffer(rekordok.data(), rekordok.size());
}

// {"keyword":"sign",...}, by the operator table.
std::string jelek_json() {
  std::string json = "{";
  for (const Muvelet& m : muveletek()) {
    if (json.size() > 1) json += ",";
    json_szoveg(json, m.kulcsszo);
    json += ":";
    json_szoveg(json, m.jeloles.jel);
  }
  return json + "}";
}

template <class T>
void elenged(T& tarolo) {
  T().swap(tarolo);
}

}  // namespace

extern "C" {

// Room for a script of `meret` bytes, for the caller to fill.
EMSCRIPTEN_KEEPALIVE char* relalg_bemenet(std::size_t meret) {
  bemenet.resize(meret);
  return bemenet.data();
}

// The next run gives the notation (formula and tables) of its first `sorok`
// expression lines; the run after it of none again.
EMSCRIPTEN_KEEPALIVE void relalg_jelolessel(std::uint32_t sorok) {
  jelolt_sorok = sorok;
}

// Runs the script in the input buffer, exactly as the command-line program
// runs a script file, and gives the reply's buffers; with `fakkal`, the
// trees of the lines' reductions and the run's diagnostics too.
EMSCRIPTEN_KEEPALIVE const std::uint32_t* relalg_futtat(int fakkal) {
  valasz.kimenet.reserve(bemenet.size() + 1);  // at least the echo
  Hozzafuzo puffer(valasz.kimenet);
  std::ostream ki(&puffer);
  Fa_iro fa_iro;
  Diagnozisok d;
  // A formula is written from the line's tree.
  futtat(
      std::move(bemenet), ki,
      [&](std::size_t sorszam, std::string_view sor, const Sor_eredmenye& eredmeny,
          const Kifejezesfa* fa, std::size_t gyoker) {
        feljegyez(sorszam, sor, eredmeny, fa, gyoker, fakkal != 0 ? &fa_iro : nullptr);
      },
      fakkal != 0 || jelolt_sorok > 0, fejlec, fakkal != 0 ? &d : nullptr);
  jelolt_sorok = 0;
  diagnozisok(d);
  elenged(bemenet);
  pufferek();
  return futas.data();
}

// The keywords of expressions and conditions, as kulcsszavak_json writes
// them: a NUL-terminated UTF-8 text that lives as long as the module.
EMSCRIPTEN_KEEPALIVE const char* relalg_kulcsszavak() {
  static const std::string json = kulcsszavak_json();
  return json.c_str();
}

// Gives back the memory of the last run's reply.
EMSCRIPTEN_KEEPALIVE void relalg_felszabadit() {
  valasz = drot::Valasz();
}

// Every operator's sign in a formula (muveletek.h), as a NUL-terminated
// JSON object from its keyword to its LaTeX.
EMSCRIPTEN_KEEPALIVE const char* relalg_jelek() {
  static const std::string json = jelek_json();
  return json.c_str();
}

// The wire format's description (drot.h), as a NUL-terminated JSON text.
EMSCRIPTEN_KEEPALIVE const char* relalg_drot() {
  static const std::string leiras = drot::leiras();
  return leiras.c_str();
}
}
