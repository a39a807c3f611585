// szkript.cpp — the script driver and the expression engine.
#include "szkript.h"

#include <algorithm>
#include <functional>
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
#include "parhuzamos.h"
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

// The reading phase's state as the script's lines come in, in order: the
// block being read, and the lines kept for the evaluation. With `rogzit`
// the rows of a pending block are kept for its diagnostics too.
template <bool rogzit>
class Olvaso {
 public:
  Olvaso(std::string_view szoveg, const std::shared_ptr<const void>& tulaj, Tablak& tablak,
         std::vector<Kifejezes_sor>& kifejezesek, const Fejlec_figyelo& fejlec_figyelo,
         Diagnozisok* d)
      : szoveg_(szoveg),
        tulaj_(tulaj),
        tablak_(tablak),
        kifejezesek_(kifejezesek),
        fejlec_figyelo_(fejlec_figyelo),
        d_(d) {}

  // The line [eleje, vege) of the text, with the commas in it.
  [[gnu::always_inline]] void sor(std::size_t eleje, std::size_t vege, std::size_t vesszok) {
    const std::string_view sor = szoveg_.substr(eleje, vege - eleje);
    ++sorszam_;
    if (sor.empty()) {
      blokk_vege();
    } else if (ertekszo(sor)) {
      blokk_.sor(eleje, vege, vesszok);
      if constexpr (rogzit) blokk_sorai_.sor(blokk_, sorszam_);
    } else {
      kifejezes_sor(kifejezesek_, sor, sorszam_);
    }
  }
  // `db` consecutive data rows, from the first one's start to the last
  // one's end.
  void adatsorok(std::size_t eleje, std::size_t vege, std::size_t db,
                 Vesszoszam vesszok) requires(!rogzit) {
    blokk_.futam(eleje, vege, db, vesszok);
    sorszam_ += db;
  }
  // The end of the script.
  void vege() { blokk_vege(); }

 private:
  void blokk_vege() {
    if (!blokk_.ures())
      ::blokk_vege(tablak_, blokk_, tulaj_, szoveg_, kifejezesek_, fejlec_figyelo_, d_,
                   blokk_sorai_);
  }

  std::string_view szoveg_;
  const std::shared_ptr<const void>& tulaj_;
  Tablak& tablak_;
  std::vector<Kifejezes_sor>& kifejezesek_;
  const Fejlec_figyelo& fejlec_figyelo_;
  Diagnozisok* d_;
  Fuggo_blokk blokk_;
  Blokk_sorai blokk_sorai_;
  std::size_t sorszam_ = 0;
};

// Where a scan of lines stopped: the start of the line it was in, and the
// commas of that line it had passed.
struct Sorban {
  std::size_t eleje = 0;
  std::size_t vesszok = 0;
};

// Calls sor(eleje, vege, vesszok) for every line that a line feed ends in
// the text's bytes [eleje, vege), in order: where it starts, where its line
// feed is, and its commas. The lines and the commas are found in one pass.
template <class Sor>
Sorban sorokon(std::string_view szoveg, std::size_t eleje, std::size_t vege, Sor&& sor) {
  Sorban itt{eleje, 0};
  vesszok_es_sorvegek(szoveg.data() + eleje, szoveg.data() + vege, [&](const char* jel) {
    if (*jel == ',') {
      ++itt.vesszok;
    } else {
      const auto sorveg = static_cast<std::size_t>(jel - szoveg.data());
      sor(itt.eleje, sorveg, itt.vesszok);
      itt = {sorveg + 1, 0};
    }
    return true;
  });
  return itt;
}

// The reading phase on one thread, every line echoed already.
template <bool rogzit>
void beolvas(std::string_view szoveg, Olvaso<rogzit>& olvaso) {
  const Sorban utolso = sorokon(
      szoveg, 0, szoveg.size(),
      [&](std::size_t eleje, std::size_t vege, std::size_t vesszok)
          __attribute__((always_inline)) { olvaso.sor(eleje, vege, vesszok); });
  olvaso.sor(utolso.eleje, szoveg.size(), utolso.vesszok);  // it may lack its line feed
  olvaso.vege();
}

// What a thread read of a piece of the script, for the reader to take in
// order: `db` consecutive data rows, from the first one's start to the
// last one's end; or, with `db` 0, consecutive lines that are no data rows
// (empty lines and expression lines), from the first one's start to the
// last one's line feed, for the reader to read again. So what is held is
// two runs for each block at most, whatever the lines.
struct Olvasott {
  std::size_t eleje, vege, db;
  Vesszoszam vesszok;
};

// The lines of a piece that line feeds end, gathered into runs.
Sorban darabot_olvas(std::string_view szoveg, std::string_view darab,
                     std::vector<Olvasott>& olvasott) {
  const auto kezdet = static_cast<std::size_t>(darab.data() - szoveg.data());
  return sorokon(szoveg, kezdet, kezdet + darab.size(),
                 [&](std::size_t eleje, std::size_t vege, std::size_t vesszok) {
                   const std::string_view sor = szoveg.substr(eleje, vege - eleje);
                   const std::size_t db = sor.empty() || !ertekszo(sor) ? 0 : 1;
                   if (olvasott.empty() || (olvasott.back().db == 0) != (db == 0)) {
                     olvasott.push_back({eleje, vege, db, {vesszok, vesszok}});
                     return;
                   }
                   Olvasott& futam = olvasott.back();  // the line before was of its kind
                   futam.vege = vege;
                   if (db == 0) return;
                   ++futam.db;
                   futam.vesszok.legkevesebb = std::min(futam.vesszok.legkevesebb, vesszok);
                   futam.vesszok.legtobb = std::max(futam.vesszok.legtobb, vesszok);
                 });
}

// The bytes of the script a thread reads at a time.
constexpr std::size_t olvasasi_darab = std::size_t{4} << 20;

// The reading phase of a long script: its pieces read on the threads while
// the calling thread echoes the script (`visszhang`), then taken in order.
// Without threads, or for a short script, the echo is written first and
// the script read on this thread.
void beolvas_visszhang_mellett(std::string_view szoveg, const std::function<void()>& visszhang,
                               Olvaso<false>& olvaso) {
  const std::vector<std::string_view> darabok = szalakra_darabolva(szoveg, olvasasi_darab);
  if (darabok.empty()) {
    visszhang();
    beolvas(szoveg, olvaso);
    return;
  }
  std::vector<std::vector<Olvasott>> olvasottak(darabok.size());
  // Every piece but the last ends with a line feed; the last one's end is
  // the script's last line, which may lack one.
  Sorban utolso;
  szabad_szalakon(darabok.size(), visszhang, [&](std::size_t, std::size_t i) {
    const Sorban vege = darabot_olvas(szoveg, darabok[i], olvasottak[i]);
    if (i + 1 == darabok.size()) utolso = vege;
  });
  auto sor = [&](std::size_t eleje, std::size_t vege, std::size_t vesszok) {
    olvaso.sor(eleje, vege, vesszok);
  };
  for (const std::vector<Olvasott>& darab : olvasottak)
    for (const Olvasott& o : darab)
      if (o.db == 0)
        sorokon(szoveg, o.eleje, o.vege + 1, sor);
      else
        olvaso.adatsorok(o.eleje, o.vege, o.db, o.vesszok);
  olvaso.sor(utolso.eleje, szoveg.size(), utolso.vesszok);
  olvaso.vege();
}

}  // namespace

std::size_t futtat(Szkript szkript, std::ostream& kimenet, const Eredmeny_figyelo& figyelo,
                   bool fat_rajzol, const Fejlec_figyelo& fejlec_figyelo, Diagnozisok* d) {
  const bool bom = std::string_view(szkript.adat(), szkript.meret()).starts_with(bajtsorrend_jel);
  const std::string_view szoveg = sorvegek_rendezese(szkript);
  Kimenet ki(kimenet);
  auto visszhang = [&] {
    ki.ir(szoveg);
    ki.ir('\n');
  };

  // Tables keep their rows in the script's text, which lives as long as one
  // of them does.
  const std::shared_ptr<const void> tulaj = szkript.tulaj();
  Tablak tablak;
  std::vector<Kifejezes_sor> kifejezesek;
  if (d != nullptr) {
    visszhang();
    utf8_diagnozisa(*d, bom, szoveg);
    Olvaso<true> olvaso(szoveg, tulaj, tablak, kifejezesek, fejlec_figyelo, d);
    beolvas(szoveg, olvaso);
  } else {
    Olvaso<false> olvaso(szoveg, tulaj, tablak, kifejezesek, fejlec_figyelo, nullptr);
    beolvas_visszhang_mellett(szoveg, visszhang, olvaso);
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
