// feltetel.cpp — compiling a selection condition and running it on rows.
#include "feltetel.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "szoveg.h"
#include "tabla.h"

namespace {

// The keywords in the order they are tried, each standing for the condition
// code of its position plus one. The two-letter keywords are matched with
// their "(", and the scan then stands on that "(".
constexpr std::array<std::string_view, 9> kulcsszavak = {"AND", "NOT", "NEQ", "LTE", "GTE",
                                                         "EQ(", "LT(", "GT(", "OR("};

bool elvalaszto(char c) {
  return c == ' ' || c == '(' || c == ',' || c == ')';
}

Feltetel_elem operandus_elem(std::string_view operandus) {
  Feltetel_elem e{false, "0"};
  e.adat += operandus;
  return e;
}

}  // namespace

std::vector<Feltetel_elem> feltetel_forditas(std::string_view f) {
  std::vector<Feltetel_elem> elemek;
  std::size_t i = 0;
  while (i < f.size()) {
    auto kulcsszo = std::find(kulcsszavak.begin(), kulcsszavak.end(), f.substr(i, 3));
    if (kulcsszo != kulcsszavak.end()) {
      const auto kod = kulcsszo - kulcsszavak.begin();
      elemek.push_back({true, std::string(1, static_cast<char>('1' + kod))});
      i += kod < 5 ? 3 : 2;
    } else if (elvalaszto(f[i])) {
      ++i;
    } else if (!elemek.empty() && elemek.back().op) {
      // A first operand runs to the next ",", or to the end of the text.
      const std::size_t vesszo = std::min(f.find(',', i), f.size());
      elemek.push_back(operandus_elem(f.substr(i, vesszo - i)));
      i = vesszo + 1;
    } else {
      const std::size_t vege = zaro_zarojel(f, i);
      elemek.push_back(operandus_elem(f.substr(i, vege - i)));
      i = vege + 1;
    }
  }
  return elemek;
}

// A compiled sub-condition while its comparisons are still being linked:
// where it starts, and the successor fields that must go where the
// sub-condition turns out true and false. Each list is threaded through the
// fields it names: an open field holds the next open field of its list.
struct Feltetel::Resz {
  std::int64_t belepes;
  std::int64_t igaz_eleje, igaz_vege, hamis_eleje, hamis_vege;
  std::size_t alak;  // its shape, in the shapes the reduction records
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

Feltetel::Resz Feltetel::osszehasonlitas(Muvelet muvelet, std::string bal, std::string jobb,
                                         const Tabla_rek& tabla) {
  const auto n = static_cast<std::int64_t>(csomopontok_.size());
  csomopontok_.push_back(
      {{muvelet, operandus(std::move(bal), tabla), operandus(std::move(jobb), tabla)},
       nincs,
       nincs});
  return {n, 2 * n, 2 * n, 2 * n + 1, 2 * n + 1, 0};
}

// AND sends its first argument's true exits to its second argument, OR its
// false exits; NOT swaps the two lists of its argument.
Feltetel::Resz Feltetel::osszekapcsol(Muvelet muvelet, const Resz& a, const Resz& b) {
  if (muvelet == Muvelet::NOT)
    return {a.belepes, a.hamis_eleje, a.hamis_vege, a.igaz_eleje, a.igaz_vege, 0};
  if (muvelet == Muvelet::AND) {
    iranyit(a.igaz_eleje, b.belepes);
    mezo(a.hamis_vege) = b.hamis_eleje;
    return {a.belepes, b.igaz_eleje, b.igaz_vege, a.hamis_eleje, b.hamis_vege, 0};
  }
  iranyit(a.hamis_eleje, b.belepes);
  mezo(a.igaz_vege) = b.igaz_eleje;
  return {a.belepes, a.igaz_eleje, b.igaz_vege, b.hamis_eleje, b.hamis_vege, 0};
}

// Reduces the elements as the stack of a row would be reduced, once for all
// rows: from the topmost condition code down, each code takes the operands
// that stand above it and the Boolean results that earlier reductions left
// on top. A comparison leaves those results where they were and adds its
// own; a connective reads the topmost one (NOT) or two (AND, OR) and leaves
// the rest beneath its own. The condition has an answer when the reduction
// of the bottom code leaves nothing behind.
//
// Instead of Boolean results, the reduction keeps sub-conditions and links
// their comparisons, so that a row walks from comparison to comparison and
// reads only what decides its answer.
std::optional<Feltetel> Feltetel::fordit(const std::vector<Feltetel_elem>& elemek,
                                         const Tabla_rek& tabla) {
  Feltetel f;
  std::vector<Resz> logikai;  // Boolean results on the stack; the last is on top
  std::vector<Alak> alakok;
  std::size_t teteje = elemek.size();
  for (;;) {
    std::size_t kod_felett = teteje;
    while (kod_felett > 0 && !elemek[kod_felett - 1].op)
      --kod_felett;
    if (kod_felett == 0) return std::nullopt;
    const auto muvelet = static_cast<Muvelet>(elemek[kod_felett - 1].adat[0] - '1');
    const std::size_t operandusok = teteje - kod_felett;

    Resz uj;
    if (muvelet == Muvelet::AND || muvelet == Muvelet::OR || muvelet == Muvelet::NOT) {
      const std::size_t olvas = muvelet == Muvelet::NOT ? 1 : 2;
      if (operandusok > 0 || logikai.size() < olvas) return std::nullopt;
      const Resz a = logikai.back();
      logikai.pop_back();
      const Resz b = olvas == 2 ? logikai.back() : a;
      if (olvas == 2) logikai.pop_back();
      uj = f.osszekapcsol(muvelet, a, b);
      alakok.push_back({muvelet, a.alak, b.alak});
    } else {
      if (operandusok < 2) return std::nullopt;
      // The operand written last is gathered first and stands on the right;
      // everything gathered after it, joined as the stack would join it,
      // stands on the left.
      std::string bal = elemek[teteje - 2].adat.substr(1);
      for (std::size_t k = teteje - 2; k-- > kod_felett;)
        (bal += '\n') += elemek[k].adat;
      uj = f.osszehasonlitas(muvelet, std::move(bal), elemek[teteje - 1].adat.substr(1), tabla);
      alakok.push_back({muvelet, f.csomopontok_.size() - 1, 0});
    }
    uj.alak = alakok.size() - 1;
    teteje = kod_felett - 1;
    if (teteje == 0 && logikai.empty()) {
      f.iranyit(uj.igaz_eleje, elfogad);
      f.iranyit(uj.hamis_eleje, elutasit);
      f.belepes_ = uj.belepes;
      f.kotelezok_gyujtese(alakok, uj.alak);
      if (f.kotelezok_.size() == f.csomopontok_.size()) f.konjunkcio_keszites();
      break;
    }
    logikai.push_back(uj);
  }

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
void Feltetel::kotelezok_gyujtese(const std::vector<Alak>& alakok, std::size_t gyoker) {
  std::vector<std::pair<std::size_t, bool>> hatra = {{gyoker, true}};
  while (!hatra.empty()) {
    const auto [i, teljesul] = hatra.back();
    hatra.pop_back();
    const Alak& alak = alakok[i];
    if (alak.muvelet == Muvelet::NOT) {
      hatra.push_back({alak.a, !teljesul});
    } else if ((alak.muvelet == Muvelet::AND && teljesul) ||
               (alak.muvelet == Muvelet::OR && !teljesul)) {
      hatra.push_back({alak.a, teljesul});
      hatra.push_back({alak.b, teljesul});
    } else if (alak.muvelet != Muvelet::AND && alak.muvelet != Muvelet::OR) {
      kotelezok_.push_back({alak.a, teljesul});
    }
  }
}

Feltetel::Operandus Feltetel::operandus(std::string szoveg, const Tabla_rek& tabla) {
  if (!ertekszo(szoveg)) return {oszlop_vagy_utolso(tabla, szoveg), {}};
  return {-1, std::move(szoveg)};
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

// One comparison; the evaluators of this file take it inline.
[[gnu::always_inline]] inline bool hasonlit(Feltetel::Muvelet muvelet, std::string_view bal,
                                            std::string_view jobb) {
  using Muvelet = Feltetel::Muvelet;
  switch (muvelet) {
    case Muvelet::EQ:
      return egyenlo(bal, jobb);
    case Muvelet::NEQ:
      return !egyenlo(bal, jobb);
    case Muvelet::LTE:
      return sorrend(bal, jobb) <= 0;
    case Muvelet::GTE:
      return sorrend(bal, jobb) >= 0;
    case Muvelet::LT:
      return sorrend(bal, jobb) < 0;
    default:
      return sorrend(bal, jobb) > 0;
  }
}

}  // namespace

bool Feltetel::teljesul(Muvelet muvelet, std::string_view bal, std::string_view jobb) {
  return hasonlit(muvelet, bal, jobb);
}

bool Feltetel::elvegez(std::string_view sor) {
  if (cellak_szama_ > 0) sor_cellai(sor, cellak_szama_, cellak_);
  return elvegez(cellak_.data());
}

// Each comparison required to fail EQ or to hold NEQ between a column and a
// literal joins its column's literals, once the column has two or more.
void Feltetel::konjunkcio_keszites() {
  Konjunkcio k;
  std::vector<std::vector<std::size_t>> kizarok;  // by column, the comparisons
  for (const Kotelezo& kot : kotelezok_) {
    const Osszehasonlitas& o = csomopontok_[kot.osszehasonlitas].o;
    const bool kulonbozo =
        (o.muvelet == Muvelet::NEQ && kot.teljesul) || (o.muvelet == Muvelet::EQ && !kot.teljesul);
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
template <Feltetel::Muvelet m>
bool elotag_szerint(std::uint64_t bal, std::uint64_t jobb) {
  using Muvelet = Feltetel::Muvelet;
  if constexpr (m == Muvelet::EQ) return false;
  if constexpr (m == Muvelet::NEQ) return true;
  if constexpr (m == Muvelet::LT || m == Muvelet::LTE) return bal < jobb;
  return bal > jobb;
}

// The rows of `helyek` whose two cells compare as `teljesul` says, by one
// comparison known when compiled. Where each side is one cell for all rows
// or comes with its cells' first eight bytes, those decide first.
template <Feltetel::Muvelet muvelet>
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
    return hasonlit(muvelet, b.cellak[i * b.lepes], j.cellak[i * j.lepes]);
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

// hasonlitva_szur for each comparison, at its code's place (the
// connectives have none).
using Szuro = void (*)(const Feltetel::Koteg&, int, std::string_view, int, std::string_view, bool,
                       std::vector<std::uint32_t>&);
using M = Feltetel::Muvelet;
template <M... osszehasonlitasok>
constexpr std::array<Szuro, static_cast<std::size_t>(M::OR) + 1> szurok_kodonkent() {
  std::array<Szuro, static_cast<std::size_t>(M::OR) + 1> szurok{};
  ((szurok[static_cast<std::size_t>(osszehasonlitasok)] = &hasonlitva_szur<osszehasonlitasok>),
   ...);
  return szurok;
}
constexpr auto szurok = szurok_kodonkent<M::EQ, M::NEQ, M::LT, M::LTE, M::GT, M::GTE>();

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
