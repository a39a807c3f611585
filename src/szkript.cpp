// szkript.cpp — the script driver and the expression engine.
#include "szkript.h"

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <ostream>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "diagnozis.h"
#include "epito.h"
#include "kifejezesfa.h"
#include "kimenet.h"
#include "kodlap.h"
#include "megjelenites.h"
#include "muveletek.h"
#include "sorkornyezet.h"
#include "szoveg.h"
#include "tabla.h"
#include "tablak.h"
#include "uzenetek.h"
#include "verem.h"

namespace {

constexpr std::string_view bajtsorrend_jel = "\xEF\xBB\xBF";

// The script's text without a byte-order mark at the start and without
// every carriage return that stands directly before a line feed; those are
// dropped in place.
std::string_view sorvegek_rendezese(Szkript& szkript) {
  std::string_view s(szkript.adat(), szkript.meret());
  std::size_t cel = s.find("\r\n");
  if (cel != std::string_view::npos) {
    char* adat = szkript.adat();
    for (std::size_t i = cel; i < s.size(); ++i)
      if (s[i] != '\r' || i + 1 == s.size() || s[i + 1] != '\n') adat[cel++] = s[i];
    szkript.rovidit(cel);
    s = std::string_view(adat, cel);
  }
  if (s.starts_with(bajtsorrend_jel)) s.remove_prefix(3);
  return s;
}

// The data rows of the block being read, as runs of consecutive lines of
// the script (a run's end is the end of its last line), their number, and
// the fewest commas one of them holds.
class Fuggo_blokk {
 public:
  bool ures() const { return futamok_.empty(); }
  void sor(std::size_t eleje, std::size_t vege, std::size_t vesszok) {
    if (!futamok_.empty() && futamok_.back().second + 1 == eleje)
      futamok_.back().second = vege;
    else
      futamok_.emplace_back(eleje, vege);
    ++sorok_;
    legkevesebb_vesszo_ = std::min(legkevesebb_vesszo_, vesszok);
  }

  // Builds the block's table. Rows that stand together in the script, each
  // with its line feed, stay in the script's text; others are copied.
  void vege(Tablak& tablak, const std::shared_ptr<const void>& tulaj, std::string_view szoveg,
            std::string_view fejlec) {
    if (futamok_.size() == 1 && futamok_[0].second < szoveg.size()) {
      const auto [eleje, vege] = futamok_[0];
      tablak.Ujtabla(tulaj, szoveg.substr(eleje, vege + 1 - eleje), sorok_, legkevesebb_vesszo_,
                     fejlec);
    } else {
      std::string torzs;
      for (auto [eleje, vege] : futamok_)
        (torzs += szoveg.substr(eleje, vege - eleje)) += '\n';
      tablak.Ujtabla(std::move(torzs), fejlec);
    }
    futamok_.clear();
    sorok_ = 0;
    legkevesebb_vesszo_ = std::numeric_limits<std::size_t>::max();
  }

  // The runs, each from its first row's start to its last row's end.
  const std::vector<std::pair<std::size_t, std::size_t>>& futamok() const { return futamok_; }
  std::size_t sorok() const { return sorok_; }
  std::size_t legkevesebb_vesszo() const { return legkevesebb_vesszo_; }

 private:
  std::vector<std::pair<std::size_t, std::size_t>> futamok_;
  std::size_t sorok_ = 0;
  std::size_t legkevesebb_vesszo_ = std::numeric_limits<std::size_t>::max();
};

// An expression line and its number among the script's lines.
struct Kifejezes_sor {
  std::string szoveg;
  std::size_t sorszam;
};

// Keeps a line for the evaluation: out of the scan's way, which meets it
// seldom.
[[gnu::noinline]] void kifejezes_sor(std::vector<Kifejezes_sor>& kifejezesek, std::string_view sor,
                                     std::size_t sorszam) {
  kifejezesek.push_back({std::string(sor), sorszam});
}

// What the reader adds, recording, to what the pending block keeps: for
// each of its runs the line number of its first row and the rows before
// it, and the most commas a row holds. The rows themselves are read again
// only when the block ends, so the scan of the lines does little more.
struct Blokk_sorai {
  struct Futam {
    std::size_t sorszam, elotte;
  };
  std::vector<Futam> futamok;
  std::size_t legtobb_vesszo = 0;

  void sor(const Fuggo_blokk& blokk, std::size_t sorszam, std::size_t vesszok) {
    if (blokk.futamok().size() != futamok.size()) futamok.push_back({sorszam, blokk.sorok() - 1});
    legtobb_vesszo = std::max(legtobb_vesszo, vesszok);
  }
};

// A pending block as its diagnostics read it: its runs' texts with the line
// numbers of their first rows, its first and last row's line numbers, and
// the fewest and most commas of a row.
struct Blokk_kepe {
  const Fuggo_blokk& blokk;
  const Blokk_sorai& sorai;
  std::string_view szoveg;

  std::size_t elso() const { return sorai.futamok.front().sorszam; }
  std::size_t utolso() const {
    const Blokk_sorai::Futam& f = sorai.futamok.back();
    return f.sorszam + (blokk.sorok() - f.elotte) - 1;
  }
  // Calls teendo(line number of the run's first row, the run's text).
  template <class Teendo>
  void futamonkent(Teendo&& teendo) const {
    for (std::size_t i = 0; i < sorai.futamok.size(); ++i) {
      const auto [eleje, vege] = blokk.futamok()[i];
      teendo(sorai.futamok[i].sorszam, szoveg.substr(eleje, vege - eleje));
    }
  }
  // Calls teendo(line number, row) for every row.
  template <class Teendo>
  void soronkent(Teendo&& teendo) const {
    futamonkent([&](std::size_t sorszam, std::string_view futam) {
      for (;; ++sorszam) {
        const std::size_t sorveg = futam.find('\n');
        teendo(sorszam, futam.substr(0, sorveg));
        if (sorveg == std::string_view::npos) return;
        futam.remove_prefix(sorveg + 1);
      }
    });
  }
};

// Whether every row has one cell per attribute of the header.
bool illeszkedo_sorok(const Blokk_kepe& blokk, std::size_t attributumok) {
  return blokk.blokk.legkevesebb_vesszo() + 1 == attributumok &&
         blokk.sorai.legtobb_vesszo + 1 == attributumok;
}

// Where a block's header stands against its rows, the reader's own choice
// of a header that surprises: none left, one far above the rows, one below
// them, one among them. A header "name(attributes)" that every row fills
// may stand below or among its rows on purpose (`szandekos`). Whether it
// was one of those.
bool fejlec_helye(Diagnozisok& d, const Blokk_kepe& blokk, std::size_t fejlec_sora,
                  std::string_view fejlec, bool szandekos) {
  using F = Diagnozis_fajta;
  const std::size_t elso = blokk.elso(), utolso = blokk.utolso();
  const std::string fejlec_szama = std::to_string(fejlec_sora);
  if (fejlec_sora == 0)
    d.felvesz(F::fejlec_nelkuli_sorok, elso, 1, {std::to_string(utolso)});
  else if (fejlec_sora + 1 < elso)
    d.felvesz(F::tavoli_fejlec, elso, 1, {fejlec_szama, std::string(fejlec)});
  else if (szandekos)
    return false;
  else if (fejlec_sora > utolso)
    d.felvesz(F::fejlecet_nyelo_sor, utolso, 1, {fejlec_szama, std::string(fejlec)});
  else if (fejlec_sora > elso)
    d.felvesz(F::sorok_kozti_fejlec, fejlec_sora, 1,
              {std::to_string(elso), std::to_string(utolso)});
  else
    return false;
  return true;
}

// Rows whose cells are more or fewer than the header's attributes.
void sorok_cellai(Diagnozisok& d, const Blokk_kepe& blokk, std::size_t attributumok) {
  using F = Diagnozis_fajta;
  if (illeszkedo_sorok(blokk, attributumok)) return;
  blokk.soronkent([&](std::size_t sorszam, std::string_view sor) {
    const auto cellak = static_cast<std::size_t>(std::count(sor.begin(), sor.end(), ',')) + 1;
    if (cellak != attributumok)
      d.felvesz(cellak < attributumok ? F::keves_cella : F::sok_cella, sorszam, 1,
                {std::to_string(cellak), std::to_string(attributumok)});
  });
}

// A blank after a comma in a row, which stays in the cell; once a row. Rows
// seldom hold a blank at all, so blanks are looked for first.
void szokozok(Diagnozisok& d, const Blokk_kepe& blokk) {
  blokk.futamonkent([&](std::size_t elso, std::string_view futam) {
    for (std::size_t i = futam.find(' '); i != std::string_view::npos; i = futam.find(' ', i + 1)) {
      if (i == 0 || futam[i - 1] != ',') continue;
      const std::size_t sor_eleje = futam.rfind('\n', i) + 1;  // npos + 1 is 0
      const auto elotte = futam.substr(0, sor_eleje);
      d.felvesz(Diagnozis_fajta::szokoz_a_cellaban,
                elso + static_cast<std::size_t>(std::count(elotte.begin(), elotte.end(), '\n')),
                i - sor_eleje + 1);
      i = std::min(futam.find('\n', i), futam.size() - 1);
    }
  });
}

// What a block's table is called: a name no line can write, or one that a
// table bears already.
void tabla_neve(Diagnozisok& d, const Tablak& tablak, std::size_t fejlec_sora,
                const std::string& nev) {
  using F = Diagnozis_fajta;
  if (const Muvelet* m = kulcsszava(nev))
    d.felvesz(F::kulcsszo_eleju_tablanev, fejlec_sora, 1, {nev, std::string(m->kulcsszo)});
  if (tablak.Tabla_mut(Nev(nev)) != nullptr) {
    auto elso = d.szkript_tablai.find(nev);
    const std::size_t sora = elso == d.szkript_tablai.end() ? 0 : elso->second;
    d.felvesz(F::ismetelt_tabla, fejlec_sora, 1, {nev, std::to_string(sora)});
  }
  d.szkript_tablai.emplace(nev, fejlec_sora);
}

// The reader's diagnostics of a block, before its table is built.
void blokk_diagnozisa(Diagnozisok& d, const Tablak& tablak, const Blokk_kepe& blokk,
                      std::size_t fejlec_sora, const std::string& fejlec) {
  szokozok(d, blokk);
  if (fejlec_sora == 0) {
    fejlec_helye(d, blokk, fejlec_sora, fejlec, false);
    return;
  }
  const Fejlec bontva = fejlec_bontas(fejlec);
  const std::size_t attributumok = bontva.attributumok->size();
  const bool listaval = fejlec.find('(') != std::string::npos && fejlec.ends_with(')');
  // Rows under a header that was not meant as theirs have no cells to count.
  if (!fejlec_helye(d, blokk, fejlec_sora, fejlec,
                    listaval && illeszkedo_sorok(blokk, attributumok)))
    sorok_cellai(d, blokk, attributumok);
  tabla_neve(d, tablak, fejlec_sora, bontva.nev.szoveg());
}

// The expression lines that stand after the block's first row but are not
// its header: read while the block was pending, they run as expressions.
void sorok_kozti_sorok(Diagnozisok& d, const Blokk_kepe& blokk,
                       const std::vector<Kifejezes_sor>& kifejezesek, std::size_t fejlec_sora) {
  const std::size_t elso = blokk.elso();
  for (auto k = kifejezesek.rbegin(); k != kifejezesek.rend() && k->sorszam > elso; ++k)
    d.felvesz(Diagnozis_fajta::sor_a_blokkban, k->sorszam, 1,
              {std::to_string(elso), std::to_string(fejlec_sora)});
}

// The header of a block is the most recent line kept as an expression line;
// it leaves the expression lines to become the header. With a recorder, the
// block's rows are diagnosed and forgotten.
void blokk_vege(Tablak& tablak, Fuggo_blokk& blokk, const std::shared_ptr<const void>& tulaj,
                std::string_view szkript, std::vector<Kifejezes_sor>& kifejezesek,
                const Fejlec_figyelo& fejlec_figyelo, Diagnozisok* d, Blokk_sorai& sorok) {
  std::string fejlec;
  std::size_t fejlec_sora = 0;
  if (!kifejezesek.empty()) {
    fejlec = std::move(kifejezesek.back().szoveg);
    fejlec_sora = kifejezesek.back().sorszam;
    if (fejlec_figyelo) fejlec_figyelo(fejlec_sora, fejlec);
    kifejezesek.pop_back();
  }
  if (d != nullptr) {
    const Blokk_kepe kep{blokk, sorok, szkript};
    blokk_diagnozisa(*d, tablak, kep, fejlec_sora, fejlec);
    sorok_kozti_sorok(*d, kep, kifejezesek, fejlec_sora);
    sorok = {};
  }
  blokk.vege(tablak, tulaj, szkript, fejlec);
  if (d != nullptr) d->szkript_tablai_mut.insert(tablak.Utolso());
}

// A line that read no operator keyword and names no table: a misspelt
// keyword, a header that got no rows, or a table's name miswritten.
void kulcsszo_nelkuli_sor(Diagnozisok& d, const Tablak& tablak, std::string_view sor,
                          const Nev& nev) {
  using F = Diagnozis_fajta;
  if (d.volt_kulcsszo || tablak.Tabla_mut(nev) != nullptr) return;
  std::string tomor(sor);
  std::erase(tomor, ' ');
  const std::size_t nyito = tomor.find('(');
  if (nyito == std::string::npos) {  // the whole line names a table
    nincs_tabla_diagnozisa(d, tablak, tomor, 0);
    return;
  }
  const std::string szo = tomor.substr(0, nyito);
  if (szo.empty()) return;
  const Kozeli_kulcsszo kozeli = legkozelebbi_kulcsszo(szo);
  const bool fejlec_alaku =
      tomor.back() == ')' && tomor.find_first_of("()", nyito + 1) == tomor.size() - 1;
  if (fejlec_alaku && kozeli.tavolsag > 2)
    d.itt(F::sorok_nelkuli_fejlec, 0, {szo});
  else
    d.itt(F::ismeretlen_kulcsszo, 0, {szo, std::string(kozeli.kulcsszo)});
}

// Evaluates one expression line and writes its result; with `fa`, records
// the line's reductions into it for the observer, with `d` its diagnostics.
void kifejezes(Tablak& tablak, Kifejezes_sor& kifejezes_sor, Kimenet& ki,
               const Eredmeny_figyelo& figyelo, Kifejezesfa* fa, Diagnozisok* d) {
  std::string& sor = kifejezes_sor.szoveg;
  Sorkornyezet kornyezet;
  kornyezet.fa = fa;
  kornyezet.diagnozisok = d;
  if (d != nullptr) d->kifejezes_sor(kifejezes_sor.sorszam, sor);
  // elemez consumes its line; with an observer or a recorder it gets a
  // copy instead.
  const Nev nev = figyelo || d != nullptr ? elemez(tablak, kornyezet, sor)
                                          : elemez(tablak, kornyezet, std::move(sor));
  if (d != nullptr) kulcsszo_nelkuli_sor(*d, tablak, sor, nev);
  const Sor_eredmenye eredmeny = sor_eredmenye(tablak, kornyezet, nev);
  if (figyelo) {
    ki.kiurit();  // the observer sees the stream where this result begins
    figyelo(kifejezes_sor.sorszam, sor, eredmeny, fa, fa != nullptr ? fa->gyoker() : 0);
  }
  eredmeny_kiir(eredmeny, ki);
}

// A script that looks like UTF-8: a byte-order mark, or bytes above 127
// that all form UTF-8 sequences.
void utf8_diagnozisa(Diagnozisok& d, bool bom, std::string_view szoveg) {
  const char* elso = elso_magas_bajt(szoveg.data(), szoveg.data() + szoveg.size());
  const std::string_view elotte(szoveg.data(), static_cast<std::size_t>(elso - szoveg.data()));
  const bool magas = elotte.size() < szoveg.size();
  const bool ervenyes = !magas || !utf8_hibahely(szoveg.substr(elotte.size())).has_value();
  if (!bom && (!magas || !ervenyes)) return;
  d.utf8 = ervenyes;
  if (bom) {
    d.felvesz(Diagnozis_fajta::utf8_szkript, 1, 1);
    return;
  }
  const std::size_t sorveg = elotte.rfind('\n');
  d.felvesz(Diagnozis_fajta::utf8_szkript,
            static_cast<std::size_t>(std::count(elotte.begin(), elotte.end(), '\n')) + 1,
            elotte.size() - (sorveg == std::string_view::npos ? 0 : sorveg + 1) + 1);
}

// The reading phase: every line echoed already, the blocks built into the
// catalogue and the other lines kept for the evaluation. With `rogzit` the
// rows of a pending block are kept for its diagnostics too; without it the
// scan is the one it always was.
template <bool rogzit>
void beolvas(std::string_view szoveg, const std::shared_ptr<const void>& tulaj, Tablak& tablak,
             std::vector<Kifejezes_sor>& kifejezesek, const Fejlec_figyelo& fejlec_figyelo,
             Diagnozisok* d) {
  Fuggo_blokk blokk;
  Blokk_sorai blokk_sorai;
  // The lines and the commas in them are found in one pass over the text;
  // the last line may lack its line feed.
  std::size_t eleje = 0, vesszok = 0, sorszam = 0;
  auto sor_vege = [&](std::size_t vege) __attribute__((always_inline)) {
    const std::string_view sor = szoveg.substr(eleje, vege - eleje);
    ++sorszam;
    if (sor.empty()) {
      if (!blokk.ures())
        blokk_vege(tablak, blokk, tulaj, szoveg, kifejezesek, fejlec_figyelo, d, blokk_sorai);
    } else if (ertekszo(sor)) {
      blokk.sor(eleje, vege, vesszok);
      if constexpr (rogzit) blokk_sorai.sor(blokk, sorszam, vesszok);
    } else {
      kifejezes_sor(kifejezesek, sor, sorszam);
    }
    eleje = vege + 1;
    vesszok = 0;
  };
  vesszok_es_sorvegek(szoveg.data(), szoveg.data() + szoveg.size(), [&](const char* jel) {
    if (*jel == ',')
      ++vesszok;
    else
      sor_vege(static_cast<std::size_t>(jel - szoveg.data()));
    return true;
  });
  sor_vege(szoveg.size());
  if (!blokk.ures())
    blokk_vege(tablak, blokk, tulaj, szoveg, kifejezesek, fejlec_figyelo, d, blokk_sorai);
}

}  // namespace

std::size_t futtat(Szkript szkript, std::ostream& kimenet, const Eredmeny_figyelo& figyelo,
                   bool fat_rajzol, const Fejlec_figyelo& fejlec_figyelo, Diagnozisok* d) {
  const bool bom = std::string_view(szkript.adat(), szkript.meret()).starts_with(bajtsorrend_jel);
  const std::string_view szoveg = sorvegek_rendezese(szkript);
  Kimenet ki(kimenet);
  ki.ir(szoveg);
  ki.ir('\n');

  // Tables keep their rows in the script's text, which lives as long as one
  // of them does.
  const std::shared_ptr<const void> tulaj = szkript.tulaj();
  Tablak tablak;
  std::vector<Kifejezes_sor> kifejezesek;
  if (d != nullptr) {
    utf8_diagnozisa(*d, bom, szoveg);
    beolvas<true>(szoveg, tulaj, tablak, kifejezesek, fejlec_figyelo, d);
  } else {
    beolvas<false>(szoveg, tulaj, tablak, kifejezesek, fejlec_figyelo, nullptr);
  }

  std::size_t memoria_nelkul = 0;
  for (Kifejezes_sor& sor : kifejezesek) {
    const std::size_t jel = tablak.Jelzo();
    try {
      std::optional<Kifejezesfa> fa;
      if (fat_rajzol) fa.emplace();
      kifejezes(tablak, sor, ki, figyelo, fa ? &*fa : nullptr, d);
    } catch (const std::bad_alloc&) {
      // Unwinding has freed what the line held; its tables go too.
      tablak.Visszavon(jel);
      ki.ir(uzenet::nincs_memoria);
      ki.ir('\n');
      ++memoria_nelkul;
    }
  }
  return memoria_nelkul;
}

namespace {

// A keyword read where the text goes on otherwise than the keyword and its
// "(": the scan skips the keyword's length all the same. The recorder
// learns where the operator stands, and whether the line read a keyword.
void kulcsszo_diagnozisa(Diagnozisok& d, std::string_view sor, std::size_t p, const Muvelet& m) {
  d.volt_kulcsszo = true;
  d.muvelet_kezdodik(p);
  const std::string_view olvasott = sor.substr(p, m.atlep());
  if (olvasott.starts_with(m.kulcsszo) && olvasott.ends_with('(') && olvasott.size() == m.atlep())
    return;
  d.itt(Diagnozis_fajta::kulcsszo_eleje, p, {std::string(olvasott), std::string(m.kulcsszo) + "("});
}

// One scan from the left over a line without blanks. Keywords push
// operators; the text after an operator up to the next "," is a first
// operand; the text after an operand up to its closing ")" is a second
// operand, inner parentheses included; every ")" reduces the innermost
// operator, and the scan ends at the ")" after which Verem::Egye holds,
// delivering the top of the stack.
Nev vegigolvas(Tablak& tablak, Sorkornyezet& kornyezet, const std::string& sor, Verem& verem) {
  Diagnozisok* const d = kornyezet.diagnozisok;
  bool volt_kulcsszo = false;
  // A deep line repeats its operand texts; each becomes one name.
  std::unordered_map<std::string_view, Nev> operandusok;
  auto operandus = [&](std::size_t eleje, std::size_t vege) {
    const std::string_view szoveg = std::string_view(sor).substr(eleje, vege - eleje);
    auto it = operandusok.find(szoveg);
    if (it == operandusok.end()) {
      it = operandusok.emplace(szoveg, Nev(szoveg)).first;
      if (d != nullptr) d->operandus(szoveg, eleje);
    }
    return it->second;
  };
  std::size_t p = 0;
  while (p < sor.size()) {
    if (const Muvelet* m = kulcsszava(std::string_view(sor).substr(p))) {
      verem.Push(*m);
      volt_kulcsszo = true;
      if (d != nullptr) kulcsszo_diagnozisa(*d, sor, p, *m);
      p += m->atlep();
    } else if (sor[p] == ')') {
      vegrehajt(tablak, kornyezet, verem);
      if (verem.Egye()) {
        if (d != nullptr && volt_kulcsszo && p + 1 < sor.size())
          d->itt(Diagnozis_fajta::szoveg_a_vege_utan, p + 1, {sor.substr(p + 1)});
        return verem.Top();
      }
      ++p;
    } else if (sor[p] == ',' || sor[p] == '(' || verem.Urese()) {
      ++p;
    } else if (verem.Top_op()) {
      const std::size_t vesszo = sor.find(',', p);
      if (vesszo == std::string::npos) break;  // nothing can follow this operand
      verem.Push(operandus(p, vesszo));
      p = vesszo + 1;
    } else {
      const std::size_t vege = zaro_zarojel(sor, p);
      verem.Push(operandus(p, vege));
      p = vege;
    }
  }
  // No result. A line without any keyword names a table; any other line is
  // a broken expression, and delivers itself marked with that message.
  const Nev nev(sor);
  if (volt_kulcsszo) {
    kornyezet.Hibas(nev, Nev(std::string(uzenet::hibas_kifejezes) + sor));
    if (d != nullptr) d->itt(Diagnozis_fajta::lezaratlan_kifejezes, p);
  }
  return nev;
}

// The two arguments of an operation from the operand texts taken off above
// it. Joined topmost first, each followed by "\n", they form one text: the
// second argument is that text up to its first "\n", the first argument what
// follows, without the final "\n". So only the topmost text can move that
// "\n": one that holds a "\n" of its own (the name of an earlier result with
// three or more operands) gives only its part before the "\n", and the rest
// leads the first argument.
std::pair<Nev, Nev> argumentumok(std::span<const Elem> operandusok) {  // bottom first
  if (operandusok.empty()) return {};
  Nev masodik = operandusok.back().nev;
  std::vector<Nev> alsok;  // the texts after the topmost, topmost first
  if (const std::size_t sorveg = masodik.elso_sorveg(); sorveg != std::string_view::npos) {
    const std::string szoveg = masodik.szoveg();
    alsok.emplace_back(std::string_view(szoveg).substr(sorveg + 1));
    masodik = Nev(std::string_view(szoveg).substr(0, sorveg));
  }
  if (alsok.empty() && operandusok.size() <= 2)
    return {operandusok.size() == 2 ? operandusok[0].nev : Nev(), std::move(masodik)};
  for (auto e = operandusok.rbegin() + 1; e != operandusok.rend(); ++e)
    alsok.push_back(e->nev);
  static const Nev sorveg_nev("\n");
  std::vector<Nev> reszek;
  for (const Nev& also : alsok) {
    if (!reszek.empty()) reszek.push_back(sorveg_nev);
    reszek.push_back(also);
  }
  return {Nev::osszetett(reszek), std::move(masodik)};
}

}  // namespace

Nev elemez(Tablak& tablak, Sorkornyezet& kornyezet, std::string sor) {
  std::erase(sor, ' ');
  Verem verem;
  Nev nev = vegigolvas(tablak, kornyezet, sor, verem);
  if (kornyezet.fa != nullptr) kornyezet.fa->vege(nev, verem, tablak, kornyezet);
  return nev;
}

void vegrehajt(Tablak& tablak, Sorkornyezet& kornyezet, Verem& verem) {
  const Verem::Legbelso legbelso = verem.Legbelso_muvelet();
  const Muvelet* m = legbelso.muvelet;
  if (m == nullptr) {
    verem.Levesz();
    return;
  }
  if (kornyezet.diagnozisok != nullptr) kornyezet.diagnozisok->muvelet_alkalmazasa();
  auto [elso, masodik] = argumentumok(legbelso.operandusok);
  if (kornyezet.fa != nullptr)
    kornyezet.fa->operandusok(*m, elso, masodik, legbelso.operandusok, tablak, kornyezet);
  verem.Levesz();  // the operands seen above are gone from here on

  Nev eredmeny;
  Muveleti_kornyezet k{tablak, kornyezet};
  m->alkalmaz(k, elso, masodik, eredmeny);
  const std::size_t csomopont = kornyezet.fa != nullptr
                                    ? kornyezet.fa->redukcio(*m, eredmeny, tablak, kornyezet)
                                    : Elem::nincs_csomopont;
  verem.Push(std::move(eredmeny), csomopont);
}
