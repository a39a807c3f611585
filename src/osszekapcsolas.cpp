// osszekapcsolas.cpp — selection over a product: the join planner, the
// plan in words, and the walk that runs a plan.
//
// The rows of a product are the combinations of its factors' rows: the
// first factor's rows in order, each with every combination of the factors
// after it. A combination's row text is its factors' row texts joined by
// ",", cut again into the table's columns. While every factor row but the
// last holds exactly as many commas as its factor has columns less one, and
// the table has as many columns as its factors together, column c of the
// table is simply a column of one factor. The plan rests on that; a
// combination that contains a row with surplus commas (in any factor but the
// last) is checked on its composed text instead, and so is every
// combination of a table whose columns do not add up.
//
// The plan, for the comparisons that every accepting combination passes the
// same way (Feltetel::kotelezok):
//   - one that reads a single factor (or only literals) filters that
//     factor's rows before any combination is made;
//   - one that requires a cell of one factor to equal a cell of an earlier
//     one (EQ holding, NEQ failing) is a hash key: the later factor's rows
//     are found by the earlier factors' cells.
// The walk then makes the combinations factor by factor, in factor order,
// each factor's candidate rows in their order, so the product's order is
// kept. The whole condition is checked on every combination made.
#include "osszekapcsolas.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "feltetel.h"
#include "kombinaciok.h"
#include "szoveg.h"
#include "tabla.h"

namespace {

using Terv = Osszekapcsolasi_terv;

// The factors' columns side by side, or nothing when the table's columns
// are not its factors' columns together.
std::optional<std::vector<Terv::Hely>> oszlopok_helye(const std::vector<const Tabla_rek*>& tenyezok,
                                                      int oszlopszam) {
  std::vector<Terv::Hely> helyek;
  for (std::size_t i = 0; i < tenyezok.size(); ++i)
    for (int j = 0; j < tenyezok[i]->oszlopszam(); ++j)
      helyek.push_back({i, j});
  if (helyek.size() != static_cast<std::size_t>(oszlopszam)) return std::nullopt;
  return helyek;
}

// The factors a comparison reads, without repeats, in order.
std::vector<std::size_t> olvasott_tenyezok(const Terv& terv, const Feltetel::Osszehasonlitas& o) {
  std::vector<std::size_t> ki;
  for (const Feltetel::Operandus* op : {&o.bal, &o.jobb})
    if (op->oszlop >= 0) ki.push_back(terv.helyek[static_cast<std::size_t>(op->oszlop)].tenyezo);
  std::sort(ki.begin(), ki.end());
  ki.erase(std::unique(ki.begin(), ki.end()), ki.end());
  return ki;
}

void olvasott_oszlopok(Terv& terv, const Feltetel& feltetel) {
  for (std::size_t n = 0; n < feltetel.osszehasonlitasok_szama(); ++n) {
    const Feltetel::Osszehasonlitas& o = feltetel.osszehasonlitas(n);
    for (const Feltetel::Operandus* op : {&o.bal, &o.jobb}) {
      if (op->oszlop < 0) continue;
      const Terv::Hely h = terv.helyek[static_cast<std::size_t>(op->oszlop)];
      terv.tenyezok[h.tenyezo].helye[static_cast<std::size_t>(h.oszlop)] = 0;
    }
  }
  for (Terv::Tenyezo& t : terv.tenyezok) {
    for (int j = 0; j < t.oszlopszam; ++j)
      if (t.helye[static_cast<std::size_t>(j)] == 0) {
        t.helye[static_cast<std::size_t>(j)] = static_cast<int>(t.olvasott.size());
        t.olvasott.push_back(j);
      }
    if (!t.olvasott.empty()) t.vagas = std::min(t.oszlopszam, t.olvasott.back() + 2);
  }
}

// Each required comparison becomes a filter, a key, or is left to the whole
// condition.
void kotelezok_beosztasa(Terv& terv, const Feltetel& feltetel) {
  for (const Feltetel::Kotelezo& k : feltetel.kotelezok()) {
    const Feltetel::Osszehasonlitas& o = feltetel.osszehasonlitas(k.osszehasonlitas);
    const std::vector<std::size_t> olvasott = olvasott_tenyezok(terv, o);
    if (olvasott.size() < 2) {
      terv.tenyezok[olvasott.empty() ? 0 : olvasott[0]].szurok.push_back(k);
      continue;
    }
    const bool egyenloseg = (o.muvelet == Feltetel::Muvelet::EQ && k.teljesul) ||
                            (o.muvelet == Feltetel::Muvelet::NEQ && !k.teljesul);
    if (!egyenloseg) {
      terv.csak_egeszben.push_back(k);
      continue;
    }
    Terv::Hely bal = terv.helyek[static_cast<std::size_t>(o.bal.oszlop)];
    Terv::Hely jobb = terv.helyek[static_cast<std::size_t>(o.jobb.oszlop)];
    if (bal.tenyezo > jobb.tenyezo) std::swap(bal, jobb);
    terv.tenyezok[jobb.tenyezo].kulcsok.push_back({jobb.oszlop, bal.tenyezo, bal.oszlop});
  }
}

}  // namespace

Osszekapcsolasi_terv osszekapcsolas_terve(const Tabla_rek& tabla, const Feltetel& feltetel) {
  Terv terv;
  if (!std::holds_alternative<Szorzat>(tabla.sorok)) {
    terv.tartalek = Terv::Tartalek::kivalasztott_kombinaciok;
    return terv;
  }
  const std::vector<const Tabla_rek*> tenyezok = tenyezoi(tabla);
  std::optional<std::vector<Terv::Hely>> helyek = oszlopok_helye(tenyezok, tabla.oszlopszam());
  if (!helyek) {
    terv.tartalek = Terv::Tartalek::eltero_oszlopok;
    return terv;
  }
  terv.helyek = std::move(*helyek);
  terv.tenyezok.resize(tenyezok.size());
  for (std::size_t i = 0; i < tenyezok.size(); ++i) {
    Terv::Tenyezo& t = terv.tenyezok[i];
    t.oszlopszam = tenyezok[i]->oszlopszam();
    t.helye.assign(static_cast<std::size_t>(t.oszlopszam), -1);
    t.furcsak_szovegen = i + 1 < tenyezok.size();
  }
  for (std::size_t c = terv.helyek.size(); c-- > 0;)
    terv.tenyezok[terv.helyek[c].tenyezo].elso_oszlop = c;
  olvasott_oszlopok(terv, feltetel);
  kotelezok_beosztasa(terv, feltetel);
  for (std::size_t i = 1; i < terv.tenyezok.size(); ++i)
    terv.tenyezok[i].ismetelt = terv.tenyezok[i].kulcsok.empty();
  return terv;
}

namespace {

// The comparisons' keywords, in the order of Feltetel::Muvelet.
constexpr std::array<std::string_view, 9> muveletek_neve = {"AND", "NOT", "NEQ", "LTE", "GTE",
                                                            "EQ",  "LT",  "GT",  "OR"};

const std::string& operandus_szovege(const Feltetel::Operandus& o, const Tabla_rek& tabla) {
  return o.oszlop < 0 ? o.ertek : (*tabla.fejlec)[static_cast<std::size_t>(o.oszlop)];
}

// Required comparisons as the condition writes them, under NOT when one
// must fail, joined by " and ".
std::string kotelezok_szovege(const std::vector<Feltetel::Kotelezo>& kotelezok,
                              const Tabla_rek& tabla, const Feltetel& feltetel) {
  std::string ki;
  for (const Feltetel::Kotelezo& k : kotelezok) {
    const Feltetel::Osszehasonlitas& o = feltetel.osszehasonlitas(k.osszehasonlitas);
    const std::string osszehasonlitas =
        std::string(muveletek_neve[static_cast<std::size_t>(o.muvelet)]) + "(" +
        operandus_szovege(o.bal, tabla) + "," + operandus_szovege(o.jobb, tabla) + ")";
    if (!ki.empty()) ki += " and ";
    ki += k.teljesul ? osszehasonlitas : "NOT(" + osszehasonlitas + ")";
  }
  return ki;
}

const std::string& oszlop_neve(const Terv::Tenyezo& t, int oszlop, const Tabla_rek& tabla) {
  return (*tabla.fejlec)[t.elso_oszlop + static_cast<std::size_t>(oszlop)];
}

// "factor 2, S(c,d): rows looked up by hash on c = a of factor 1; only
// those where LT(d,'m')", for the factor `tenyezo` of `tabla`.
std::string tenyezo_sora(const Terv& terv, std::size_t i, const Tabla_rek& tenyezo,
                         const Tabla_rek& tabla, const Feltetel& feltetel) {
  const Terv::Tenyezo& t = terv.tenyezok[i];
  std::string ki = "factor " + std::to_string(i + 1) + ", " + tenyezo.nev.szoveg() + "(";
  for (int j = 0; j < t.oszlopszam; ++j)
    ki += (j == 0 ? "" : ",") + oszlop_neve(t, j, tabla);
  ki += "): ";
  if (t.kulcsok.empty()) ki += "all rows";
  for (std::size_t n = 0; n < t.kulcsok.size(); ++n) {
    const Terv::Kulcs& k = t.kulcsok[n];
    ki += n == 0 ? "rows looked up by hash on " : " and ";
    ki += oszlop_neve(t, k.oszlop, tabla) + " = " +
          oszlop_neve(terv.tenyezok[k.elozo], k.elozo_oszlop, tabla) + " of factor " +
          std::to_string(k.elozo + 1);
  }
  if (!t.szurok.empty()) ki += "; only those where " + kotelezok_szovege(t.szurok, tabla, feltetel);
  return ki + "\n";
}

}  // namespace

std::string terv_leirasa(const Osszekapcsolasi_terv& terv, const Tabla_rek& tabla,
                         const Feltetel& feltetel) {
  switch (terv.tartalek) {
    case Terv::Tartalek::kivalasztott_kombinaciok:
      return "no plan: every combination an earlier selection chose is checked on its composed "
             "row text\n";
    case Terv::Tartalek::eltero_oszlopok:
      return "no plan: the table's columns are not its factors' columns together, so every "
             "combination is checked on its composed row text\n";
    case Terv::Tartalek::nincs:
      break;
  }
  const std::vector<const Tabla_rek*> tenyezok = tenyezoi(tabla);
  std::string ki;
  for (std::size_t i = 0; i < terv.tenyezok.size(); ++i)
    ki += tenyezo_sora(terv, i, *tenyezok[i], tabla, feltetel);
  ki += "each combination made: the whole condition is checked";
  if (!terv.csak_egeszben.empty())
    ki += ", which alone tests " + kotelezok_szovege(terv.csak_egeszben, tabla, feltetel);
  ki += "\n";
  std::string furcsak;
  for (std::size_t i = 0; i < terv.tenyezok.size(); ++i)
    if (terv.tenyezok[i].furcsak_szovegen)
      furcsak += (furcsak.empty() ? "" : " or ") + std::to_string(i + 1);
  if (!furcsak.empty())
    ki += "rows with surplus commas in factor " + furcsak +
          ": their combinations are checked on the composed row text\n";
  return ki;
}

namespace {

constexpr Sorszam nincs = std::numeric_limits<Sorszam>::max();

// A keyed factor's candidates by the hash of their key cells: open
// addressing over slots of (the hash's low half, the slot's first row + 1),
// and for every row the next row of its slot + 1. Rows whose keys differ
// but share a slot's hash half share a chain; the whole condition tells
// them apart.
class Kulcstabla {
 public:
  void foglal(std::size_t sorok) {
    resek_.assign(sorok + sorok / 3 + 16, {0, 0});
    lanc_.assign(sorok, 0);
  }
  // Puts a row first in its chain: rows are put from the last one up.
  void elore(std::uint64_t h, Sorszam sor) {
    std::pair<std::uint32_t, Sorszam>& rese = resek_[hely(h)];
    lanc_[sor] = rese.second;
    rese = {static_cast<std::uint32_t>(h), sor + 1};
  }
  // The first row of the key's chain + 1, or 0 when there is none.
  Sorszam elso(std::uint64_t h) const { return resek_[hely(h)].second; }
  const std::vector<Sorszam>& lanc() const { return lanc_; }

 private:
  // The key's slot, or the empty slot where it would go. The hash's high
  // half picks where to start, its low half tells the keys apart.
  std::size_t hely(std::uint64_t h) const {
    const auto cimke = static_cast<std::uint32_t>(h);
    std::size_t i = static_cast<std::size_t>(((h >> 32) * resek_.size()) >> 32);
    while (resek_[i].second != 0 && resek_[i].first != cimke)
      i = i + 1 == resek_.size() ? 0 : i + 1;
    return i;
  }

  std::vector<std::pair<std::uint32_t, Sorszam>> resek_;
  std::vector<Sorszam> lanc_;
};

// One factor's rows as the walk holds them, and what cutting them once gave.
struct Tenyezo_jeloltjei {
  const Sorindex* sorok = nullptr;
  std::vector<std::string_view> cellak;  // an ismetelt factor's: per candidate, the cells read
  std::vector<Sorszam> jeloltek;         // rows without surplus that pass the filters
  std::vector<Sorszam> furcsak;          // rows with surplus commas, left to the composed text
  Kulcstabla kulcstabla;                 // a keyed factor's candidates
};

// One of the factor's columns among the cells `vag` cut of its row.
std::string_view cella(const Terv::Tenyezo& t, const std::string_view* cellai, int oszlop) {
  return cellai[t.helye[static_cast<std::size_t>(oszlop)]];
}

// A candidate row of one factor: its number, its place among the factor's
// candidates, and whether it has surplus commas.
struct Jelolt {
  Sorszam sor = nincs;
  Sorszam hely = 0;
  bool furcsa = false;
};

// The candidate rows of one factor for one choice of the earlier factors,
// in ascending order: the rows its plan lets through (a list, or a chain of
// one key), merged with its rows with surplus commas; or, once an earlier
// factor's row has surplus commas, every row.
class Jeloltek {
 public:
  void mind(std::size_t sorok) {
    *this = {};
    minden_ = true;
    mind_ = static_cast<Sorszam>(sorok);
  }
  void lista(const Tenyezo_jeloltjei& t) {
    *this = {};
    lista_ = &t.jeloltek;
    furcsak_ = &t.furcsak;
  }
  void lanc(Sorszam eleje, const Tenyezo_jeloltjei& t) {
    *this = {};
    lanc_ = &t.kulcstabla.lanc();
    lanc_kov_ = eleje;
    furcsak_ = &t.furcsak;
  }

  Jelolt kovetkezo() {
    if (minden_) return {kov_ < mind_ ? kov_++ : nincs, 0, true};
    const Sorszam fo = elso();
    const Sorszam furcsa =
        furcsak_ != nullptr && furcsa_ < furcsak_->size() ? (*furcsak_)[furcsa_] : nincs;
    if (furcsa < fo) {
      ++furcsa_;
      return {furcsa, 0, true};
    }
    const Jelolt ki{fo, lista_kov_, false};
    if (fo != nincs) leptet();
    return ki;
  }

 private:
  Sorszam elso() const {
    if (lanc_ != nullptr) return lanc_kov_ == 0 ? nincs : lanc_kov_ - 1;
    return lista_ != nullptr && lista_kov_ < lista_->size() ? (*lista_)[lista_kov_] : nincs;
  }
  void leptet() {
    if (lanc_ != nullptr)
      lanc_kov_ = (*lanc_)[lanc_kov_ - 1];
    else
      ++lista_kov_;
  }

  bool minden_ = false;
  Sorszam mind_ = 0, kov_ = 0;
  const std::vector<Sorszam>* lista_ = nullptr;
  Sorszam lista_kov_ = 0;
  const std::vector<Sorszam>* lanc_ = nullptr;
  Sorszam lanc_kov_ = 0;
  const std::vector<Sorszam>* furcsak_ = nullptr;
  Sorszam furcsa_ = 0;
};

// The cells of a row that some comparison reads, in the order of `olvasott`.
// Also tells whether the row holds no more commas than its columns need:
// the last cell cut holds the rest of the row.
bool vag(const Terv::Tenyezo& t, std::string_view sor, std::string_view* cellai) {
  const char* p = sor.data();
  const char* const veg = p + sor.size();
  std::size_t q = 0;
  for (int k = 0; k + 1 < t.vagas; ++k) {
    const char* vesszo = bajtig(p, veg, ',');
    if (q < t.olvasott.size() && t.olvasott[q] == k)
      cellai[q++] = std::string_view(p, static_cast<std::size_t>(vesszo - p));
    p = vesszo < veg ? vesszo + 1 : veg;
  }
  if (q < t.olvasott.size()) cellai[q] = std::string_view(p, static_cast<std::size_t>(veg - p));
  // The rest may hold as many commas as the columns not cut apart.
  for (int megengedett = t.oszlopszam - t.vagas;; --megengedett) {
    p = bajtig(p, veg, ',');
    if (p == veg) return true;
    if (megengedett == 0) return false;
    ++p;
  }
}

std::string_view ertek(const Terv& terv, const Feltetel::Operandus& o, const Terv::Tenyezo& t,
                       const std::string_view* cellai) {
  if (o.oszlop < 0) return o.ertek;
  return cella(t, cellai, terv.helyek[static_cast<std::size_t>(o.oszlop)].oszlop);
}

bool szuron_atmegy(const Terv& terv, const Terv::Tenyezo& t, const std::string_view* cellai,
                   const Feltetel& feltetel) {
  for (const Feltetel::Kotelezo& k : t.szurok) {
    const Feltetel::Osszehasonlitas& o = feltetel.osszehasonlitas(k.osszehasonlitas);
    if (Feltetel::teljesul(o.muvelet, ertek(terv, o.bal, t, cellai),
                           ertek(terv, o.jobb, t, cellai)) != k.teljesul)
      return false;
  }
  return true;
}

// The hash of a factor's key cells, or of the earlier factors' cells they
// must equal: the same for equal cells.
template <class Cella>
std::uint64_t kulcs_hash(const std::vector<Terv::Kulcs>& kulcsok, Cella&& cellaja) {
  std::uint64_t h = 0;
  for (const Terv::Kulcs& k : kulcsok)
    h = hash_lepes(h, szoveg_hash(cellaja(k)));
  return h;
}

// Where the walk stands in one factor: its candidates for the rows chosen
// in the earlier factors, and the cells read of its own chosen row (kept by
// the factor, or cut into `vagott`).
struct Szint {
  Jeloltek jeloltek;
  bool furcsa_elotte = false;  // whether an earlier factor's chosen row has surplus commas
  std::vector<std::string_view> vagott;
  const std::string_view* cellai = nullptr;
};

// Runs a plan over the factors' rows.
class Bejaras {
 public:
  // Cuts every row of every factor once (jeloltek_gyujtese).
  Bejaras(const Terv& terv, const Tenyezok_sorai& sorok, const Feltetel& feltetel);
  // The combinations that the plan lets through and the whole condition
  // accepts, in product order.
  Kombinaciolista kivalaszt(Feltetel& feltetel, Kombinacio_szoveg& szoveg);

 private:
  void jeloltek_gyujtese(const Terv::Tenyezo& t, Tenyezo_jeloltjei& tj,
                         const Feltetel& feltetel) const;
  void utolso_listaja(const Feltetel& feltetel, std::vector<std::string_view>& oszlopok,
                      std::vector<Sorszam>& valasztott, Kombinaciolista& kivalasztott) const;

  const Terv& terv_;
  std::vector<Tenyezo_jeloltjei> tenyezok_;  // by factor, as terv_.tenyezok
};

Bejaras::Bejaras(const Terv& terv, const Tenyezok_sorai& sorok, const Feltetel& feltetel)
    : terv_(terv), tenyezok_(sorok.size()) {
  for (std::size_t i = 0; i < sorok.size(); ++i) {
    tenyezok_[i].sorok = &sorok[i];
    jeloltek_gyujtese(terv.tenyezok[i], tenyezok_[i], feltetel);
  }
}

// Which rows of a factor have surplus commas, and which pass its filters.
// A keyed factor's candidates go straight into its key table, from the
// last row up, so that every chain is in row order.
void Bejaras::jeloltek_gyujtese(const Terv::Tenyezo& t, Tenyezo_jeloltjei& tj,
                                const Feltetel& feltetel) const {
  const Sorindex& sorok = *tj.sorok;
  const std::size_t n = sorok.size();
  const bool kulcsos = !t.kulcsok.empty();
  std::vector<std::string_view> cellai(t.olvasott.size());
  if (kulcsos) tj.kulcstabla.foglal(n);
  for (std::size_t j = 0; j < n; ++j) {
    const std::size_t r = kulcsos ? n - 1 - j : j;
    const std::string_view sor = sorok[r];
    if (!vag(t, sor, cellai.data()) && t.furcsak_szovegen) {
      tj.furcsak.push_back(static_cast<Sorszam>(r));
      continue;
    }
    if (!szuron_atmegy(terv_, t, cellai.data(), feltetel)) continue;
    if (kulcsos) {
      tj.kulcstabla.elore(
          kulcs_hash(t.kulcsok,
                     [&](const Terv::Kulcs& k) { return cella(t, cellai.data(), k.oszlop); }),
          static_cast<Sorszam>(r));
      continue;
    }
    tj.jeloltek.push_back(static_cast<Sorszam>(r));
    if (t.ismetelt) tj.cellak.insert(tj.cellak.end(), cellai.begin(), cellai.end());
  }
  if (kulcsos) std::reverse(tj.furcsak.begin(), tj.furcsak.end());
}

// The last factor's candidates when it is walked whole and no earlier
// chosen row has surplus commas: each completes a combination. There are as
// many of them as the earlier choices times the factor's rows, so they are
// checked in one loop over the cells kept for them.
void Bejaras::utolso_listaja(const Feltetel& feltetel, std::vector<std::string_view>& oszlopok,
                             std::vector<Sorszam>& valasztott,
                             Kombinaciolista& kivalasztott) const {
  const Terv::Tenyezo& t = terv_.tenyezok.back();
  const Tenyezo_jeloltjei& tj = tenyezok_.back();
  const std::size_t olvasott = t.olvasott.size();
  const std::string_view* cellai = tj.cellak.data();
  for (const Sorszam sor : tj.jeloltek) {
    for (std::size_t q = 0; q < olvasott; ++q)
      oszlopok[t.elso_oszlop + static_cast<std::size_t>(t.olvasott[q])] = cellai[q];
    cellai += olvasott;
    if (!feltetel.elvegez(oszlopok.data())) continue;
    valasztott.back() = sor;
    kivalasztott.hozzaad(valasztott.data());
  }
}

Kombinaciolista Bejaras::kivalaszt(Feltetel& feltetel, Kombinacio_szoveg& szoveg) {
  const std::size_t k = tenyezok_.size();
  std::vector<Szint> szintek(k);
  for (std::size_t i = 0; i < k; ++i)
    szintek[i].vagott.resize(terv_.tenyezok[i].olvasott.size());
  std::vector<Sorszam> valasztott(k, 0);
  // The chosen rows' cells in the table's columns, for the whole condition.
  std::vector<std::string_view> oszlopok(terv_.helyek.size());
  std::string sor;
  Kombinaciolista kivalasztott(k);

  auto indit = [&](std::size_t i) {
    const Terv::Tenyezo& t = terv_.tenyezok[i];
    Szint& sz = szintek[i];
    if (sz.furcsa_elotte) {
      sz.jeloltek.mind(tenyezok_[i].sorok->size());
    } else if (t.kulcsok.empty()) {
      sz.jeloltek.lista(tenyezok_[i]);
    } else {
      const std::uint64_t h = kulcs_hash(t.kulcsok, [&](const Terv::Kulcs& kulcs) {
        return cella(terv_.tenyezok[kulcs.elozo], szintek[kulcs.elozo].cellai, kulcs.elozo_oszlop);
      });
      sz.jeloltek.lanc(tenyezok_[i].kulcstabla.elso(h), tenyezok_[i]);
    }
  };
  auto valaszt = [&](std::size_t i, const Jelolt& j) {
    const Terv::Tenyezo& t = terv_.tenyezok[i];
    const Tenyezo_jeloltjei& tj = tenyezok_[i];
    Szint& sz = szintek[i];
    if (t.ismetelt) {
      sz.cellai = tj.cellak.data() + std::size_t{j.hely} * t.olvasott.size();
    } else {
      vag(t, (*tj.sorok)[j.sor], sz.vagott.data());
      sz.cellai = sz.vagott.data();
    }
    for (int c : t.olvasott)
      oszlopok[t.elso_oszlop + static_cast<std::size_t>(c)] = cella(t, sz.cellai, c);
  };

  std::size_t i = 0;
  indit(0);
  for (;;) {
    const Jelolt j = szintek[i].jeloltek.kovetkezo();
    if (j.sor == nincs) {
      if (i == 0) break;
      --i;
      continue;
    }
    valasztott[i] = j.sor;
    const bool furcsa = szintek[i].furcsa_elotte || j.furcsa;
    if (!furcsa) valaszt(i, j);
    if (i + 2 == k && !furcsa && terv_.tenyezok[i + 1].ismetelt) {
      utolso_listaja(feltetel, oszlopok, valasztott, kivalasztott);
      continue;
    }
    if (i + 1 < k) {
      szintek[i + 1].furcsa_elotte = furcsa;
      indit(++i);
      continue;
    }
    bool teljesul;
    if (furcsa) {
      (sor = szoveg.eleje(valasztott.data())) += szoveg.utolso(valasztott.data());
      teljesul = feltetel.elvegez(sor);
    } else {
      teljesul = feltetel.elvegez(oszlopok.data());
    }
    if (teljesul) kivalasztott.hozzaad(valasztott.data());
  }
  return kivalasztott;
}

// Every combination of the table, checked on its composed row text with
// the commas its columns need.
Kombinaciolista szovegen_ellenorzott(const Tabla_rek& tabla, const Tenyezok_sorai& sorok,
                                     Kombinacio_szoveg& szoveg, Feltetel& feltetel) {
  const std::size_t kell = static_cast<std::size_t>(tabla.oszlopszam() - 1);
  std::string sor;
  Kombinaciolista kivalasztott(sorok.size());
  std::vector<Sorszam> szamai(sorok.size());
  kombinaciokent(tabla, sorok, [&](const auto* szamok) {
    (sor = szoveg.eleje(szamok)) += szoveg.utolso(szamok);
    sor.append(hianyzo_vesszok(sor, kell), ',');
    if (!feltetel.elvegez(sor)) return;
    std::copy(szamok, szamok + sorok.size(), szamai.begin());
    kivalasztott.hozzaad(szamai.data());
  });
  return kivalasztott;
}

}  // namespace

bool sorszamozhato(const Tabla_rek& tabla) {
  const std::vector<const Tabla_rek*> tenyezok = tenyezoi(tabla);
  return std::all_of(tenyezok.begin(), tenyezok.end(),
                     [](const Tabla_rek* t) { return t->sorok_szama() < std::size_t{nincs}; });
}

Kombinaciolista terv_vegrehajtasa(const Osszekapcsolasi_terv& terv, const Tabla_rek& tabla,
                                  Feltetel& feltetel) {
  const Tenyezok_sorai sorok = tenyezok_sorai(tenyezoi(tabla));
  Kombinacio_szoveg szoveg(sorok);
  if (terv.tartalek != Terv::Tartalek::nincs)
    return szovegen_ellenorzott(tabla, sorok, szoveg, feltetel);
  return Bejaras(terv, sorok, feltetel).kivalaszt(feltetel, szoveg);
}

Kombinaciolista kivalasztott_kombinaciok(const Tabla_rek& tabla, Feltetel& feltetel) {
  return terv_vegrehajtasa(osszekapcsolas_terve(tabla, feltetel), tabla, feltetel);
}
