// szkript.cpp — the script driver and the expression engine.
#include "szkript.h"

#include <algorithm>
#include <memory>
#include <new>
#include <optional>
#include <ostream>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "diagnozis.h"
#include "fuggo_blokk.h"
#include "kifejezesfa.h"
#include "kimenet.h"
#include "megjelenites.h"
#include "muveletek.h"
#include "olvasas_diagnozisa.h"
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
    // A mapped file is made writable first; its pages are copied as they are
    // written, and a script with no room for that does not fit.
    if (!szkript.irhato()) throw std::bad_alloc();
    char* adat = szkript.adat();
    for (std::size_t i = cel; i < s.size(); ++i)
      if (s[i] != '\r' || i + 1 == s.size() || s[i + 1] != '\n') adat[cel++] = s[i];
    szkript.rovidit(cel);
    s = std::string_view(adat, cel);
  }
  if (s.starts_with(bajtsorrend_jel)) s.remove_prefix(3);
  return s;
}

// Keeps a line for the evaluation: out of the scan's way, which meets it
// seldom.
[[gnu::noinline]] void kifejezes_sor(std::vector<Kifejezes_sor>& kifejezesek, std::string_view sor,
                                     std::size_t sorszam) {
  kifejezesek.push_back({std::string(sor), sorszam});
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
      if constexpr (rogzit) blokk_sorai.sor(blokk, sorszam);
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
