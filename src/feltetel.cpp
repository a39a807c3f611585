// feltetel.cpp — compiling a selection condition and running it on rows.
#include "feltetel.h"

#include <algorithm>
#include <array>
#include <compare>
#include <cstring>
#include <utility>
#include <variant>

#include "diagnozis.h"
#include "sorolvaso.h"
#include "szoveg.h"
#include "tabla.h"

namespace {

using M = Feltetel_muvelet;

// kulcsszo_sora reads row i for keyword i; the scan below reads at most
// three characters for a keyword.
constexpr bool sorok_rendben() {
  for (std::size_t i = 0; i < std::size(feltetel_kulcsszavai); ++i) {
    const Feltetel_kulcsszo& k = feltetel_kulcsszavai[i];
    if (static_cast<std::size_t>(k.muvelet) != i) return false;
    if (k.szoveg.size() != 2 && k.szoveg.size() != 3) return false;
  }
  return true;
}
static_assert(sorok_rendben());

// The keyword that the text at `i` starts with, or null.
const Feltetel_kulcsszo* kulcsszo_itt(std::string_view f, std::size_t i) {
  const std::string_view harom = f.substr(i, 3);
  for (const Feltetel_kulcsszo& k : feltetel_kulcsszavai)
    if (harom.starts_with(k.szoveg) && (k.szoveg.size() == 3 || harom.substr(2) == "(")) return &k;
  return nullptr;
}

bool elvalaszto(char c) {
  return c == ' ' || c == '(' || c == ',' || c == ')';
}

}  // namespace

// The scan stands on the "(" after a two-letter keyword, and skips it as a
// separator.
std::vector<Feltetel_elem> feltetel_forditas(std::string_view f) {
  std::vector<Feltetel_elem> elemek;
  std::size_t i = 0;
  while (i < f.size()) {
    if (const Feltetel_kulcsszo* kulcsszo = kulcsszo_itt(f, i)) {
      elemek.emplace_back(kulcsszo->muvelet);
      i += kulcsszo->szoveg.size();
    } else if (elvalaszto(f[i])) {
      ++i;
    } else if (!elemek.empty() && std::holds_alternative<M>(elemek.back())) {
      // A first operand runs to the next ",", or to the end of the text.
      const std::size_t vesszo = std::min(f.find(',', i), f.size());
      elemek.emplace_back(std::string(f.substr(i, vesszo - i)));
      i = vesszo + 1;
    } else {
      const std::size_t vege = zaro_zarojel(f, i);
      elemek.emplace_back(std::string(f.substr(i, vege - i)));
      i = vege + 1;
    }
  }
  return elemek;
}

namespace {

// A comparison's values, from the operands that stand above its keyword,
// elemek[kod_felett] to elemek[teteje - 1]: the topmost on the right, the one
// beneath it on the left, with those further down joined to it.
Feltetel_fa::Osszehasonlitas osszehasonlitas_ertekei(std::vector<Feltetel_elem>& elemek,
                                                     std::size_t kod_felett, std::size_t teteje) {
  auto szoveg = [&](std::size_t k) { return std::move(std::get<std::string>(elemek[k])); };
  std::string bal = szoveg(teteje - 2);
  for (std::size_t k = teteje - 2; k-- > kod_felett;)
    (bal += '\n') += szoveg(k);
  std::string jobb = szoveg(teteje - 1);
  const bool bal_ertek = ertekszo(bal), jobb_ertek = ertekszo(jobb);
  return {{std::move(bal), bal_ertek}, {std::move(jobb), jobb_ertek}};
}

// Room for a node per keyword, and for a comparison per comparison
// keyword: what the structure of a condition with an answer takes.
void helyet_foglal(Feltetel_fa& fa, const std::vector<Feltetel_elem>& elemek) {
  std::size_t kulcsszavak = 0, osszehasonlitasok = 0;
  for (const Feltetel_elem& e : elemek) {
    if (const M* muvelet = std::get_if<M>(&e)) {
      ++kulcsszavak;
      osszehasonlitasok += kulcsszo_sora(*muvelet).osszehasonlito();
    }
  }
  fa.csomopontok.reserve(kulcsszavak);
  fa.osszehasonlitasok.reserve(osszehasonlitasok);
}

}  // namespace

// Reduces the elements as the stack of a row would be reduced, once for all
// rows: from the topmost keyword down, each keyword takes the operands that
// stand above it and the Boolean results that earlier reductions left on
// top. A comparison leaves those results where they were and adds its own;
// a connective reads the topmost one (NOT) or two (AND, OR) and leaves the
// rest beneath its own. The condition has an answer when the reduction of
// the bottom keyword leaves nothing behind. Each result is a node of the
// structure, so the nodes come in the order of their reduction.
std::optional<Feltetel_fa> feltetel_szerkezete(std::string_view feltetel) {
  std::vector<Feltetel_elem> elemek = feltetel_forditas(feltetel);
  Feltetel_fa fa;
  helyet_foglal(fa, elemek);
  std::vector<std::size_t> logikai;  // the Boolean results on the stack, as nodes; the last on top
  std::size_t teteje = elemek.size();
  for (;;) {
    std::size_t kod_felett = teteje;
    while (kod_felett > 0 && !std::holds_alternative<M>(elemek[kod_felett - 1]))
      --kod_felett;
    if (kod_felett == 0) return std::nullopt;
    const Feltetel_kulcsszo& kulcsszo = kulcsszo_sora(std::get<M>(elemek[kod_felett - 1]));
    const std::size_t operandusok = teteje - kod_felett;
    const auto olvas = static_cast<std::size_t>(kulcsszo.argumentumok());
    Feltetel_fa::Csomopont& cs = fa.csomopontok.emplace_back();
    cs.muvelet = kulcsszo.muvelet;
    if (kulcsszo.osszehasonlito()) {
      if (operandusok < olvas) return std::nullopt;
      cs.elso = fa.osszehasonlitasok.size();
      fa.osszehasonlitasok.push_back(osszehasonlitas_ertekei(elemek, kod_felett, teteje));
    } else {
      if (operandusok > 0 || logikai.size() < olvas) return std::nullopt;
      cs.elso = logikai.back();
      logikai.pop_back();
      if (olvas == 2) {
        cs.masodik = logikai.back();
        logikai.pop_back();
      }
    }
    teteje = kod_felett - 1;
    if (teteje == 0 && logikai.empty()) return fa;
    logikai.push_back(fa.csomopontok.size() - 1);
  }
}

// A compiled sub-condition while its comparisons are still being linked:
// where it starts, and the successor fields that must go where the
// sub-condition turns out true and false. Each list is threaded through the
// fields it names: an open field holds the next open field of its list.
struct Feltetel::Resz {
  std::int64_t belepes;
  std::int64_t igaz_eleje, igaz_vege, hamis_eleje, hamis_vege;
};

namespace {

constexpr std::int64_t nincs = -1;  // the end of a list of open fields

}  // namespace

// An open successor field, numbered 2n for comparison n's true field and
// 2n + 1 for its false field.
std::int64_t& Feltetel::mezo(std::int64_t szam) {
  Csomopont& c = csomopontok_[static_cast<std::size_t>(szam / 2)];
  return szam % 2 == 0 ? c.igaz : c.hamis;
}

// Points every field of a list at `cel`.
void Feltetel::iranyit(std::int64_t lista, std::int64_t cel) {
  while (lista != nincs) {
    std::int64_t& m = mezo(lista);
    lista = m;
    m = cel;
  }
}

Feltetel::Resz Feltetel::osszehasonlitas(Feltetel_muvelet muvelet, Operandus bal, Operandus jobb) {
  const auto n = static_cast<std::int64_t>(csomopontok_.size());
  csomopontok_.push_back({{muvelet, std::move(bal), std::move(jobb)}, nincs, nincs});
  return {n, 2 * n, 2 * n, 2 * n + 1, 2 * n + 1};
}

// AND sends its first argument's true exits to its second argument.
Feltetel::Resz Feltetel::es(const Resz& a, const Resz& b) {
  iranyit(a.igaz_eleje, b.belepes);
  mezo(a.hamis_vege) = b.hamis_eleje;
  return {a.belepes, b.igaz_eleje, b.igaz_vege, a.hamis_eleje, b.hamis_vege};
}

// NOT swaps the two lists of its argument.
Feltetel::Resz Feltetel::tagad(const Resz& a) {
  return {a.belepes, a.hamis_eleje, a.hamis_vege, a.igaz_eleje, a.igaz_vege};
}

// The part of a node, given the parts of the nodes before it; a comparison's
// values move into the compiled comparison. OR(a,b) is
// NOT(AND(NOT(a),NOT(b))): it sends its first argument's false exits to its
// second argument.
Feltetel::Resz Feltetel::resz(const Feltetel_fa::Csomopont& cs, Feltetel_fa& fa,
                              const std::vector<Resz>& reszek, const Tabla_rek& tabla) {
  switch (kulcsszo_sora(cs.muvelet).fajta) {
    case Feltetel_fajta::osszehasonlitas: {
      Feltetel_fa::Osszehasonlitas& o = fa.osszehasonlitasok[cs.elso];
      return osszehasonlitas(cs.muvelet, operandus(std::move(o.bal), tabla),
                             operandus(std::move(o.jobb), tabla));
    }
    case Feltetel_fajta::es:
      return es(reszek[cs.elso], reszek[cs.masodik]);
    case Feltetel_fajta::vagy:
      return tagad(es(tagad(reszek[cs.elso]), tagad(reszek[cs.masodik])));
    case Feltetel_fajta::tagadas:
      return tagad(reszek[cs.elso]);
  }
  return {};
}

// The structure's nodes become parts in their order, each linking the parts
// of the nodes it combines, so that a row walks from comparison to
// comparison and reads only what decides its answer. The comparisons are
// numbered as the structure numbers them.
std::optional<Feltetel> Feltetel::fordit(std::string_view feltetel, const Tabla_rek& tabla) {
  std::optional<Feltetel_fa> fa = feltetel_szerkezete(feltetel);
  if (!fa) return std::nullopt;
  Feltetel f;
  f.csomopontok_.reserve(fa->osszehasonlitasok.size());
  std::vector<Resz> reszek;
  reszek.reserve(fa->csomopontok.size());
  for (const Feltetel_fa::Csomopont& cs : fa->csomopontok)
    reszek.push_back(f.resz(cs, *fa, reszek, tabla));
  const Resz& egesz = reszek.back();
  f.iranyit(egesz.igaz_eleje, elfogad);
  f.iranyit(egesz.hamis_eleje, elutasit);
  f.belepes_ = egesz.belepes;
  f.kotelezok_gyujtese(*fa);
  if (f.kotelezok_.size() == f.csomopontok_.size()) f.konjunkcio_keszites();

  int legutolso_oszlop = -1;
  for (const Csomopont& c : f.csomopontok_)
    legutolso_oszlop = std::max({legutolso_oszlop, c.o.bal.oszlop, c.o.jobb.oszlop});
  if (legutolso_oszlop >= 0) f.cellak_szama_ = std::min(tabla.oszlopszam(), legutolso_oszlop + 2);
  return f;
}

// The comparisons that every accepting row passes the same way. A row is
// accepted when the whole condition holds; AND holds only when both its
// parts hold, OR fails only when both fail, NOT turns holding into failing;
// AND failing and OR holding leave a choice, so nothing below them is
// certain.
void Feltetel::kotelezok_gyujtese(const Feltetel_fa& fa) {
  std::vector<std::pair<std::size_t, bool>> hatra = {{fa.csomopontok.size() - 1, true}};
  auto mindketto = [&](const Feltetel_fa::Csomopont& cs, bool teljesul) {
    hatra.push_back({cs.elso, teljesul});
    hatra.push_back({cs.masodik, teljesul});
  };
  while (!hatra.empty()) {
    const auto [i, teljesul] = hatra.back();
    hatra.pop_back();
    const Feltetel_fa::Csomopont& cs = fa.csomopontok[i];
    switch (kulcsszo_sora(cs.muvelet).fajta) {
      case Feltetel_fajta::osszehasonlitas:
        kotelezok_.push_back({cs.elso, teljesul});
        break;
      case Feltetel_fajta::es:
        if (teljesul) mindketto(cs, teljesul);
        break;
      case Feltetel_fajta::vagy:
        if (!teljesul) mindketto(cs, teljesul);
        break;
      case Feltetel_fajta::tagadas:
        hatra.push_back({cs.elso, !teljesul});
        break;
    }
  }
}

Feltetel::Operandus Feltetel::operandus(Feltetel_fa::Operandus o, const Tabla_rek& tabla) {
  if (!o.ertek) return {oszlop_vagy_utolso(tabla, o.szoveg), {}};
  return {-1, std::move(o.szoveg)};
}

namespace {

// Whether two values are the same bytes. Values are mostly short, so up to
// sixteen bytes are compared as two overlapping words, without a call.
[[gnu::always_inline]] inline bool egyenlo(std::string_view a, std::string_view b) {
  const std::size_t n = a.size();
  if (n != b.size()) return false;
  auto szo8 = [](const char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
  };
  auto szo4 = [](const char* p) {
    std::uint32_t w;
    std::memcpy(&w, p, 4);
    return w;
  };
  if (n >= 8 && n <= 16)
    return szo8(a.data()) == szo8(b.data()) && szo8(a.data() + n - 8) == szo8(b.data() + n - 8);
  if (n >= 4 && n < 8)
    return szo4(a.data()) == szo4(b.data()) && szo4(a.data() + n - 4) == szo4(b.data() + n - 4);
  if (n < 4) {
    for (std::size_t i = 0; i < n; ++i)
      if (a[i] != b[i]) return false;
    return true;
  }
  return a == b;
}

// How two values sort as bytes (unsigned), a proper prefix first: below,
// equal or above zero. Short values are compared without a library call.
[[gnu::always_inline]] inline int sorrend(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  if (n > 16) return a.compare(b);
  for (std::size_t i = 0; i < n; ++i)
    if (a[i] != b[i])
      return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]) ? -1 : 1;
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// What a comparison asks of the order of its two values as bytes: the
// whole meaning of a comparison keyword. A connective compares nothing.
constexpr bool elfogadja(M muvelet, std::strong_ordering rend) {
  switch (muvelet) {
    case M::EQ:
      return rend == 0;
    case M::NEQ:
      return rend != 0;
    case M::LT:
      return rend < 0;
    case M::LTE:
      return rend <= 0;
    case M::GT:
      return rend > 0;
    case M::GTE:
      return rend >= 0;
    case M::AND:
    case M::NOT:
    case M::OR:
      return false;
  }
  return false;
}

// The answers of a comparison when its left value sorts below, equal to
// and above its right one.
struct Valaszok {
  bool kisebbre, egyenlore, nagyobbra;
};
constexpr Valaszok valaszai(M muvelet) {
  return {elfogadja(muvelet, std::strong_ordering::less),
          elfogadja(muvelet, std::strong_ordering::equal),
          elfogadja(muvelet, std::strong_ordering::greater)};
}

// One comparison; the evaluators of this file take it inline. One that does
// not tell below from above needs only whether the values are equal.
template <M muvelet>
[[gnu::always_inline]] inline bool hasonlit(std::string_view bal, std::string_view jobb) {
  constexpr Valaszok v = valaszai(muvelet);
  if constexpr (v.kisebbre == v.nagyobbra) {
    return egyenlo(bal, jobb) ? v.egyenlore : v.kisebbre;
  } else {
    const int s = sorrend(bal, jobb);
    return s < 0 ? v.kisebbre : s > 0 ? v.nagyobbra : v.egyenlore;
  }
}
[[gnu::always_inline]] inline bool hasonlit(M muvelet, std::string_view bal,
                                            std::string_view jobb) {
  switch (muvelet) {
#define RELALG_FELTETEL_ESETE(nev, fajta) \
  case M::nev:                            \
    return hasonlit<M::nev>(bal, jobb);
    RELALG_FELTETEL_KULCSSZAVAI(RELALG_FELTETEL_ESETE)
#undef RELALG_FELTETEL_ESETE
  }
  return false;
}

}  // namespace

bool Feltetel::teljesul(Feltetel_muvelet muvelet, std::string_view bal, std::string_view jobb) {
  return hasonlit(muvelet, bal, jobb);
}

bool Feltetel::egyenloseg(Feltetel_muvelet muvelet, bool teljesul) {
  const Valaszok v = valaszai(muvelet);
  return v.egyenlore == teljesul && v.kisebbre != teljesul && v.nagyobbra != teljesul;
}

bool Feltetel::elvegez(std::string_view sor, std::vector<std::string_view>& cellak) const {
  if (cellak_szama_ > 0) sor_cellai(sor, cellak_szama_, cellak);
  return elvegez(cellak.data());
}

// Each comparison between a column and a literal that comes out as required
// exactly when its values differ (NEQ holding, EQ failing) joins its
// column's literals, once the column has two or more.
void Feltetel::konjunkcio_keszites() {
  Konjunkcio k;
  std::vector<std::vector<std::size_t>> kizarok;  // by column, the comparisons
  for (const Kotelezo& kot : kotelezok_) {
    const Osszehasonlitas& o = csomopontok_[kot.osszehasonlitas].o;
    const bool kulonbozo = egyenloseg(o.muvelet, !kot.teljesul);
    const bool oszlop_es_literal = (o.bal.oszlop < 0) != (o.jobb.oszlop < 0);
    if (!kulonbozo || !oszlop_es_literal) continue;
    const auto oszlop = static_cast<std::size_t>(std::max(o.bal.oszlop, o.jobb.oszlop));
    if (kizarok.size() <= oszlop) kizarok.resize(oszlop + 1);
    kizarok[oszlop].push_back(kot.osszehasonlitas);
  }
  std::vector<char> csoportban(csomopontok_.size());
  for (std::size_t oszlop = 0; oszlop < kizarok.size(); ++oszlop) {
    if (kizarok[oszlop].size() < 2) continue;
    Konjunkcio::Kizart& kizart = k.kizartak.emplace_back();
    kizart.oszlop = static_cast<int>(oszlop);
    for (std::size_t n : kizarok[oszlop]) {
      const Osszehasonlitas& o = csomopontok_[n].o;
      kizart.ertekek.insert(o.bal.oszlop < 0 ? o.bal.ertek : o.jobb.ertek);
      csoportban[n] = 1;
    }
  }
  for (const Kotelezo& kot : kotelezok_) {
    if (csoportban[kot.osszehasonlitas]) continue;
    const Osszehasonlitas& o = csomopontok_[kot.osszehasonlitas].o;
    k.tobbi.push_back(
        {o.muvelet, kot.teljesul, o.bal.oszlop, o.jobb.oszlop, o.bal.ertek, o.jobb.ertek});
  }
  konjunkcio_ = std::move(k);
}

bool Feltetel::konjunkcio_teljesul(const std::string_view* cellak) const {
  for (const Konjunkcio::Kizart& kizart : konjunkcio_->kizartak)
    if (kizart.ertekek.contains(cellak[kizart.oszlop])) return false;
  for (const Konjunkcio::Lepes& l : konjunkcio_->tobbi) {
    const std::string_view bal = l.bal < 0 ? l.bal_ertek : cellak[l.bal];
    const std::string_view jobb = l.jobb < 0 ? l.jobb_ertek : cellak[l.jobb];
    if (hasonlit(l.muvelet, bal, jobb) != l.teljesul) return false;
  }
  return true;
}

namespace {

// How two values compare by comparison m, from their first eight bytes as
// elso_nyolc gives them, when those differ.
template <M m>
bool elotag_szerint(std::uint64_t bal, std::uint64_t jobb) {
  constexpr Valaszok v = valaszai(m);
  return bal < jobb ? v.kisebbre : v.nagyobbra;
}

// The rows of `helyek` whose two cells compare as `teljesul` says, by one
// comparison known when compiled. Where each side is one cell for all rows
// or comes with its cells' first eight bytes, those decide first.
template <M muvelet>
void hasonlitva_szur(const Feltetel::Koteg& koteg, int bal, std::string_view bal_ertek, int jobb,
                     std::string_view jobb_ertek, bool teljesul,
                     std::vector<std::uint32_t>& helyek) {
  struct Oldal {
    const std::string_view* cellak;
    std::size_t lepes;
    const std::uint64_t* elotagok;  // by row; null when not given
    std::uint64_t allando;          // a single cell's, for every row
  };
  auto oldal = [&](int o, const std::string_view& ertek) {
    Oldal ki{&ertek, 0, nullptr, 0};
    if (o >= 0) {
      const auto c = static_cast<std::size_t>(o);
      ki = {koteg.oszlopok[c], koteg.lepesek[c],
            koteg.elotagok != nullptr ? koteg.elotagok[c] : nullptr, 0};
    }
    if (ki.lepes == 0) ki.allando = Feltetel::elso_nyolc(*ki.cellak);
    return ki;
  };
  const Oldal b = oldal(bal, bal_ertek), j = oldal(jobb, jobb_ertek);
  auto cellakkal = [&](std::uint32_t i) {
    return hasonlit<muvelet>(b.cellak[i * b.lepes], j.cellak[i * j.lepes]);
  };
  auto megtart = [&](auto&& teljesul_e) {
    auto ki = helyek.begin();
    for (const std::uint32_t i : helyek) {
      *ki = i;
      ki += teljesul_e(i) == teljesul;
    }
    helyek.erase(ki, helyek.end());
  };
  if ((b.lepes == 0 || b.elotagok != nullptr) && (j.lepes == 0 || j.elotagok != nullptr)) {
    megtart([&](std::uint32_t i) {
      const std::uint64_t x = b.lepes == 0 ? b.allando : b.elotagok[i];
      const std::uint64_t y = j.lepes == 0 ? j.allando : j.elotagok[i];
      return x != y ? elotag_szerint<muvelet>(x, y) : cellakkal(i);
    });
  } else {
    megtart(cellakkal);
  }
}

// hasonlitva_szur for each keyword, at its place in the table (a
// connective's is never asked for).
using Szuro = void (*)(const Feltetel::Koteg&, int, std::string_view, int, std::string_view, bool,
                       std::vector<std::uint32_t>&);
template <std::size_t... kulcsszo>
constexpr std::array<Szuro, sizeof...(kulcsszo)> szurok_kulcsszavankent(
    std::index_sequence<kulcsszo...>) {
  return {&hasonlitva_szur<feltetel_kulcsszavai[kulcsszo].muvelet>...};
}
constexpr auto szurok =
    szurok_kulcsszavankent(std::make_index_sequence<std::size(feltetel_kulcsszavai)>());

}  // namespace

std::uint64_t Feltetel::elso_nyolc(std::string_view ertek) {
  std::uint64_t szam = 0;
  for (std::size_t i = 0; i < 8; ++i)
    szam = szam << 8 | (i < ertek.size() ? static_cast<unsigned char>(ertek[i]) : 0u);
  return szam;
}

void Feltetel::szur(const Koteg& koteg, std::vector<std::uint32_t>& helyek) const {
  auto cella = [&](int oszlop, std::uint32_t i) {
    const auto c = static_cast<std::size_t>(oszlop);
    return koteg.oszlopok[c][i * koteg.lepesek[c]];
  };
  if (!konjunkcio_) {
    std::vector<std::string_view> cellak(koteg.oszlopszam);
    std::erase_if(helyek, [&](std::uint32_t i) {
      for (std::size_t c = 0; c < cellak.size(); ++c)
        cellak[c] = cella(static_cast<int>(c), i);
      return !elvegez(cellak.data());
    });
    return;
  }
  for (const Konjunkcio::Kizart& kizart : konjunkcio_->kizartak)
    std::erase_if(
        helyek, [&](std::uint32_t i) { return kizart.ertekek.contains(cella(kizart.oszlop, i)); });
  for (const Konjunkcio::Lepes& l : konjunkcio_->tobbi)
    szurok[static_cast<std::size_t>(l.muvelet)](koteg, l.bal, l.bal_ertek, l.jobb, l.jobb_ertek,
                                                l.teljesul, helyek);
}

bool Feltetel::elvegez(const std::string_view* cellak) const {
  if (konjunkcio_) return konjunkcio_teljesul(cellak);
  std::int64_t i = belepes_;
  while (i >= 0) {
    const Csomopont& c = csomopontok_[static_cast<std::size_t>(i)];
    i = hasonlit(c.o.muvelet, ertek(c.o.bal, cellak), ertek(c.o.jobb, cellak)) ? c.igaz : c.hamis;
  }
  return i == elfogad;
}

namespace {

using D = Diagnozis_fajta;

// Where a word of a condition stands in it: its first place after a "(" or
// a ",".
std::size_t szo_helye(std::string_view feltetel, std::string_view szo) {
  for (std::size_t i = feltetel.find(szo); i != std::string_view::npos;
       i = feltetel.find(szo, i + 1))
    if (i > 0 && (feltetel[i - 1] == '(' || feltetel[i - 1] == ',')) return i;
  return 0;
}

bool szamjegyek(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Whether two digit strings sort otherwise as bytes than as numbers.
bool szamkent_mas(std::string_view a, std::string_view b) {
  auto szamkent = [](std::string_view s) {
    s.remove_prefix(std::min(s.find_first_not_of('0'), s.size()));
    return s;
  };
  const std::string_view x = szamkent(a), y = szamkent(b);
  const int szam = x.size() != y.size() ? (x.size() < y.size() ? -1 : 1) : x.compare(y);
  const int bajt = a.compare(b);
  return (szam < 0) != (bajt < 0) || (szam > 0) != (bajt > 0);
}

// The rows a diagnostic reads at most: enough to show the fault on any
// table a student writes, and bounded on a large one.
constexpr std::size_t vizsgalt_sorok = 4096;

// The first cell of a column, among the table's first rows, that passes
// `talalat`, or nothing.
template <class Talalat>
std::optional<std::string> cella_ahol(const Tabla_rek& tabla, int oszlop, Talalat&& talalat) {
  std::optional<std::string> ki;
  std::vector<std::string_view> cellak;
  std::size_t db = 0;
  const int vagas = std::min(tabla.oszlopszam(), oszlop + 2);
  sorszovegenkent(tabla, [&](std::string_view sor) {
    sor_cellai(sor, std::max(vagas, 1), cellak);
    if (talalat(cellak[static_cast<std::size_t>(oszlop)]))
      ki = cellak[static_cast<std::size_t>(oszlop)];
    return !ki && ++db < vizsgalt_sorok;
  });
  return ki;
}

// An ordering of a column against a literal that the table's rows answer
// otherwise than numbers would: a quoted number, or digits of another
// length than a cell's.
void sorrend_diagnozisa(Diagnozisok& d, Feltetel_muvelet muvelet, const Feltetel_fa::Operandus& nev,
                        const Feltetel_fa::Operandus& ertek, const Tabla_rek& tabla,
                        std::size_t hely) {
  if (tabla.oszlopszam() <= 0) return;
  const int oszlop = oszlop_vagy_utolso(tabla, nev.szoveg);
  const std::string_view literal = ertek.szoveg;
  if (literal.size() >= 2 && literal[0] == '\'' && literal[1] >= '0' && literal[1] <= '9') {
    if (cella_ahol(tabla, oszlop,
                   [](std::string_view c) { return !c.empty() && c[0] >= '0' && c[0] <= '9'; }))
      d.itt(D::idezett_szam, hely, {std::string(literal)});
    return;
  }
  if (!szamjegyek(literal)) return;
  const std::optional<std::string> cella = cella_ahol(
      tabla, oszlop, [&](std::string_view c) { return szamjegyek(c) && szamkent_mas(c, literal); });
  if (cella)
    d.itt(D::szamok_szovegkent, hely,
          {std::string(kulcsszo_sora(muvelet).szoveg), *cella, std::string(literal)});
}

// A name's columns, and a literal's closing apostrophe.
void operandus_diagnozisa(Diagnozisok& d, const Feltetel_fa::Operandus& o, const Tabla_rek& tabla,
                          std::size_t hely) {
  if (o.ertek) {
    if (o.szoveg[0] == '\'' && (o.szoveg.size() < 2 || o.szoveg.back() != '\''))
      d.itt(D::lezaratlan_idezojel, hely, {o.szoveg});
    return;
  }
  const auto db = std::count(tabla.fejlec->begin(), tabla.fejlec->end(), o.szoveg);
  if (db > 1) d.itt(D::tobbertelmu_attributum, hely, {o.szoveg, std::to_string(db)});
  if (db > 0 || tabla.fejlec->empty()) return;
  std::string lista;
  for (const std::string& a : *tabla.fejlec)
    (lista += lista.empty() ? "" : ",") += a;
  d.itt(D::ismeretlen_attributum, hely, {o.szoveg, lista, tabla.fejlec->back()});
}

// A condition without structure that has one once its keywords written in
// lower case are written in capitals.
void kisbetus_kulcsszavak(Diagnozisok& d, std::string_view feltetel, std::size_t hely) {
  std::string nagybetus(feltetel);
  std::size_t elso = std::string::npos;
  for (std::size_t i = 0; i < nagybetus.size(); ++i) {
    if (i > 0 && nagybetus[i - 1] != '(' && nagybetus[i - 1] != ',') continue;
    for (const Feltetel_kulcsszo& k : feltetel_kulcsszavai) {
      const std::string_view szo = std::string_view(nagybetus).substr(i, k.szoveg.size() + 1);
      if (szo.size() != k.szoveg.size() + 1 || szo.back() != '(') continue;
      const bool egyezik =
          std::equal(k.szoveg.begin(), k.szoveg.end(), szo.begin(), [](char a, char b) {
            return a == (b >= 'a' && b <= 'z' ? static_cast<char>(b - 'a' + 'A') : b);
          });
      if (!egyezik || szo.starts_with(k.szoveg)) continue;
      if (elso == std::string::npos) elso = i;
      std::copy(k.szoveg.begin(), k.szoveg.end(),
                nagybetus.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
  if (elso == std::string::npos || !feltetel_szerkezete(nagybetus)) return;
  const std::size_t vege = feltetel.find('(', elso);
  d.itt(D::kisbetus_feltetel, hely + elso,
        {std::string(feltetel.substr(elso, vege - elso)), nagybetus.substr(elso, vege - elso)});
}

bool sorrendi(Feltetel_muvelet m) {
  return m == M::LT || m == M::LTE || m == M::GT || m == M::GTE;
}

}  // namespace

void feltetel_diagnozisa(Diagnozisok& d, std::string_view feltetel, const Tabla_rek& tabla,
                         std::size_t hely) {
  const std::optional<Feltetel_fa> fa = feltetel_szerkezete(feltetel);
  if (!fa) {
    kisbetus_kulcsszavak(d, feltetel, hely);
    return;
  }
  for (const Feltetel_fa::Csomopont& cs : fa->csomopontok) {
    if (!kulcsszo_sora(cs.muvelet).osszehasonlito()) continue;
    const Feltetel_fa::Osszehasonlitas& o = fa->osszehasonlitasok[cs.elso];
    for (const Feltetel_fa::Operandus* op : {&o.bal, &o.jobb})
      operandus_diagnozisa(d, *op, tabla, hely + szo_helye(feltetel, op->szoveg));
    if (sorrendi(cs.muvelet) && o.bal.ertek != o.jobb.ertek) {
      const Feltetel_fa::Operandus& ertek = o.bal.ertek ? o.bal : o.jobb;
      sorrend_diagnozisa(d, cs.muvelet, o.bal.ertek ? o.jobb : o.bal, ertek, tabla,
                         hely + szo_helye(feltetel, ertek.szoveg));
    }
  }
}
