// osszekapcsolas.cpp — selection over a product: the join planner.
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
// The combinations are then made factor by factor, in factor order, each
// factor's candidate rows in their order, so the product's order is kept.
// The whole condition is checked on every combination made.
#include "osszekapcsolas.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "feltetel.h"
#include "kombinaciok.h"
#include "szoveg.h"
#include "tabla.h"

namespace {

constexpr Sorszam nincs = std::numeric_limits<Sorszam>::max();

// A column of the table, as a column of one of its factors.
struct Hely {
  std::size_t tenyezo;
  int oszlop;
};

// A required equality between a column of a factor and a column of an
// earlier factor.
struct Kulcs {
  int oszlop;
  std::size_t elozo;
  int elozo_oszlop;
};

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

// One factor as the plan uses it.
struct Tenyezo {
  const Sorindex* sorok = nullptr;
  int oszlopszam = 0;
  bool utolso = false;
  std::vector<int> olvasott;  // its columns that some comparison reads, ascending
  std::vector<int> helye;     // for each of its columns, its place in `olvasott`, or -1
  int vagas = 1;              // how many cells a row is cut into to reach every column read
  std::vector<Feltetel::Kotelezo> szurok;
  std::vector<Kulcs> kulcsok;
  // A factor with no key after the first is walked whole for every choice
  // of the earlier factors, so its candidates' cells are cut once and kept.
  bool ismetelt = false;
  std::vector<std::string_view> cellak;  // per candidate, the cells read
  std::vector<Sorszam> jeloltek;         // rows without surplus that pass the filters
  std::vector<Sorszam> furcsak;          // rows with surplus commas
  Kulcstabla kulcstabla;                 // a keyed factor's candidates

  std::string_view cella(const std::string_view* cellai, int oszlop) const {
    return cellai[helye[static_cast<std::size_t>(oszlop)]];
  }
};

// The factors' columns side by side, or nothing when the table's columns
// are not its factors' columns together.
std::optional<std::vector<Hely>> oszlopok_helye(const std::vector<const Tabla_rek*>& tenyezok,
                                                int oszlopszam) {
  std::vector<Hely> helyek;
  for (std::size_t i = 0; i < tenyezok.size(); ++i)
    for (int j = 0; j < tenyezok[i]->oszlopszam(); ++j)
      helyek.push_back({i, j});
  if (helyek.size() != static_cast<std::size_t>(oszlopszam)) return std::nullopt;
  return helyek;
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
  void lista(const Tenyezo& t) {
    *this = {};
    lista_ = &t.jeloltek;
    furcsak_ = &t.furcsak;
  }
  void lanc(Sorszam eleje, const Tenyezo& t) {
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

class Terv {
 public:
  Terv(const Tenyezok_sorai& sorok, const std::vector<const Tabla_rek*>& tenyezok,
       std::vector<Hely> helyek, const Feltetel& feltetel);
  // The combinations that the plan lets through and the whole condition
  // accepts, in product order.
  Kombinaciolista kivalaszt(Feltetel& feltetel, Kombinacio_szoveg& szoveg);

 private:
  std::vector<std::size_t> olvasott_tenyezok(const Feltetel::Osszehasonlitas& o) const;
  void olvasott_oszlopok(const Feltetel& feltetel);
  void terv_kotelezokbol(const Feltetel& feltetel);
  void jeloltek(const Feltetel& feltetel);
  bool vag(const Tenyezo& t, std::string_view sor, std::string_view* cellai) const;
  bool szuron_atmegy(const Tenyezo& t, const std::string_view* cellai,
                     const Feltetel& feltetel) const;
  std::string_view ertek(const Feltetel::Operandus& o, const Tenyezo& t,
                         const std::string_view* cellai) const;

  void utolso_listaja(const Feltetel& feltetel, std::vector<std::string_view>& oszlopok,
                      std::size_t elso_oszlop, std::vector<Sorszam>& valasztott,
                      Kombinaciolista& kivalasztott) const;

  std::vector<Tenyezo> tenyezok_;
  std::vector<Hely> helyek_;
};

Terv::Terv(const Tenyezok_sorai& sorok, const std::vector<const Tabla_rek*>& tenyezok,
           std::vector<Hely> helyek, const Feltetel& feltetel)
    : tenyezok_(sorok.size()), helyek_(std::move(helyek)) {
  for (std::size_t i = 0; i < sorok.size(); ++i) {
    Tenyezo& t = tenyezok_[i];
    t.sorok = &sorok[i];
    t.oszlopszam = tenyezok[i]->oszlopszam();
    t.utolso = i + 1 == sorok.size();
    t.helye.assign(static_cast<std::size_t>(t.oszlopszam), -1);
  }
  olvasott_oszlopok(feltetel);
  terv_kotelezokbol(feltetel);
  for (std::size_t i = 1; i < tenyezok_.size(); ++i)
    tenyezok_[i].ismetelt = tenyezok_[i].kulcsok.empty();
  jeloltek(feltetel);
}

// The factors a comparison reads, without repeats, in order.
std::vector<std::size_t> Terv::olvasott_tenyezok(const Feltetel::Osszehasonlitas& o) const {
  std::vector<std::size_t> ki;
  for (const Feltetel::Operandus* op : {&o.bal, &o.jobb})
    if (op->oszlop >= 0) ki.push_back(helyek_[static_cast<std::size_t>(op->oszlop)].tenyezo);
  std::sort(ki.begin(), ki.end());
  ki.erase(std::unique(ki.begin(), ki.end()), ki.end());
  return ki;
}

void Terv::olvasott_oszlopok(const Feltetel& feltetel) {
  for (std::size_t n = 0; n < feltetel.osszehasonlitasok_szama(); ++n) {
    const Feltetel::Osszehasonlitas& o = feltetel.osszehasonlitas(n);
    for (const Feltetel::Operandus* op : {&o.bal, &o.jobb}) {
      if (op->oszlop < 0) continue;
      const Hely h = helyek_[static_cast<std::size_t>(op->oszlop)];
      tenyezok_[h.tenyezo].helye[static_cast<std::size_t>(h.oszlop)] = 0;
    }
  }
  for (Tenyezo& t : tenyezok_) {
    for (int j = 0; j < t.oszlopszam; ++j)
      if (t.helye[static_cast<std::size_t>(j)] == 0) {
        t.helye[static_cast<std::size_t>(j)] = static_cast<int>(t.olvasott.size());
        t.olvasott.push_back(j);
      }
    if (!t.olvasott.empty()) t.vagas = std::min(t.oszlopszam, t.olvasott.back() + 2);
  }
}

void Terv::terv_kotelezokbol(const Feltetel& feltetel) {
  for (const Feltetel::Kotelezo& k : feltetel.kotelezok()) {
    const Feltetel::Osszehasonlitas& o = feltetel.osszehasonlitas(k.osszehasonlitas);
    const std::vector<std::size_t> olvasott = olvasott_tenyezok(o);
    if (olvasott.size() < 2) {
      tenyezok_[olvasott.empty() ? 0 : olvasott[0]].szurok.push_back(k);
      continue;
    }
    const bool egyenloseg = (o.muvelet == Feltetel::Muvelet::EQ && k.teljesul) ||
                            (o.muvelet == Feltetel::Muvelet::NEQ && !k.teljesul);
    if (!egyenloseg) continue;
    Hely bal = helyek_[static_cast<std::size_t>(o.bal.oszlop)];
    Hely jobb = helyek_[static_cast<std::size_t>(o.jobb.oszlop)];
    if (bal.tenyezo > jobb.tenyezo) std::swap(bal, jobb);
    tenyezok_[jobb.tenyezo].kulcsok.push_back({jobb.oszlop, bal.tenyezo, bal.oszlop});
  }
}

// The cells of a row that some comparison reads, in the order of `olvasott`.
// Also tells whether the row holds no more commas than its columns need:
// the last cell cut holds the rest of the row.
bool Terv::vag(const Tenyezo& t, std::string_view sor, std::string_view* cellai) const {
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

std::string_view Terv::ertek(const Feltetel::Operandus& o, const Tenyezo& t,
                             const std::string_view* cellai) const {
  if (o.oszlop < 0) return o.ertek;
  return t.cella(cellai, helyek_[static_cast<std::size_t>(o.oszlop)].oszlop);
}

bool Terv::szuron_atmegy(const Tenyezo& t, const std::string_view* cellai,
                         const Feltetel& feltetel) const {
  for (const Feltetel::Kotelezo& k : t.szurok) {
    const Feltetel::Osszehasonlitas& o = feltetel.osszehasonlitas(k.osszehasonlitas);
    if (Feltetel::teljesul(o.muvelet, ertek(o.bal, t, cellai), ertek(o.jobb, t, cellai)) !=
        k.teljesul)
      return false;
  }
  return true;
}

constexpr std::uint64_t hash_lepes(std::uint64_t h, std::uint64_t ertek) {
  h = (h ^ ertek) * 0x9E3779B97F4A7C15ULL;
  return h ^ (h >> 32);
}

// The hash of a factor's key cells, or of the earlier factors' cells they
// must equal: the same for equal cells.
template <class Cella>
std::uint64_t kulcs_hash(const std::vector<Kulcs>& kulcsok, Cella&& cella) {
  std::uint64_t h = 0;
  for (const Kulcs& k : kulcsok)
    h = hash_lepes(h, szoveg_hash(cella(k)));
  return h;
}

// Cuts every row of every factor once: which rows have surplus commas, and
// which pass the filters. A keyed factor's candidates go straight into its
// key table, from the last row up, so that every chain is in row order.
void Terv::jeloltek(const Feltetel& feltetel) {
  std::vector<std::string_view> cellai;
  for (Tenyezo& t : tenyezok_) {
    const Sorindex& sorok = *t.sorok;
    const std::size_t n = sorok.size();
    const bool kulcsos = !t.kulcsok.empty();
    cellai.resize(t.olvasott.size());
    if (kulcsos) t.kulcstabla.foglal(n);
    for (std::size_t j = 0; j < n; ++j) {
      const std::size_t r = kulcsos ? n - 1 - j : j;
      const std::string_view sor = sorok[r];
      if (!vag(t, sor, cellai.data()) && !t.utolso) {
        t.furcsak.push_back(static_cast<Sorszam>(r));
        continue;
      }
      if (!szuron_atmegy(t, cellai.data(), feltetel)) continue;
      if (kulcsos) {
        t.kulcstabla.elore(
            kulcs_hash(t.kulcsok, [&](const Kulcs& k) { return t.cella(cellai.data(), k.oszlop); }),
            static_cast<Sorszam>(r));
        continue;
      }
      t.jeloltek.push_back(static_cast<Sorszam>(r));
      if (t.ismetelt) t.cellak.insert(t.cellak.end(), cellai.begin(), cellai.end());
    }
    if (kulcsos) std::reverse(t.furcsak.begin(), t.furcsak.end());
  }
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

// The last factor's candidates when it is walked whole and no earlier
// chosen row has surplus commas: each completes a combination. There are as
// many of them as the earlier choices times the factor's rows, so they are
// checked in one loop over the cells kept for them.
void Terv::utolso_listaja(const Feltetel& feltetel, std::vector<std::string_view>& oszlopok,
                          std::size_t elso_oszlop, std::vector<Sorszam>& valasztott,
                          Kombinaciolista& kivalasztott) const {
  const Tenyezo& t = tenyezok_.back();
  const std::size_t olvasott = t.olvasott.size();
  const std::string_view* cellai = t.cellak.data();
  for (const Sorszam sor : t.jeloltek) {
    for (std::size_t q = 0; q < olvasott; ++q)
      oszlopok[elso_oszlop + static_cast<std::size_t>(t.olvasott[q])] = cellai[q];
    cellai += olvasott;
    if (!feltetel.elvegez(oszlopok.data())) continue;
    valasztott.back() = sor;
    kivalasztott.hozzaad(valasztott.data());
  }
}

Kombinaciolista Terv::kivalaszt(Feltetel& feltetel, Kombinacio_szoveg& szoveg) {
  const std::size_t k = tenyezok_.size();
  std::vector<Szint> szintek(tenyezok_.size());
  for (std::size_t i = 0; i < k; ++i)
    szintek[i].vagott.resize(tenyezok_[i].olvasott.size());
  std::vector<Sorszam> valasztott(k, 0);
  // The chosen rows' cells in the table's columns, for the whole condition.
  std::vector<std::string_view> oszlopok(helyek_.size());
  std::vector<std::size_t> elso_oszlop(k, 0);
  for (std::size_t c = helyek_.size(); c-- > 0;)
    elso_oszlop[helyek_[c].tenyezo] = c;
  std::string sor;
  Kombinaciolista kivalasztott(k);

  auto indit = [&](std::size_t i) {
    const Tenyezo& t = tenyezok_[i];
    Szint& sz = szintek[i];
    if (sz.furcsa_elotte) {
      sz.jeloltek.mind(t.sorok->size());
    } else if (t.kulcsok.empty()) {
      sz.jeloltek.lista(t);
    } else {
      const std::uint64_t h = kulcs_hash(t.kulcsok, [&](const Kulcs& kulcs) {
        return tenyezok_[kulcs.elozo].cella(szintek[kulcs.elozo].cellai, kulcs.elozo_oszlop);
      });
      sz.jeloltek.lanc(t.kulcstabla.elso(h), t);
    }
  };
  auto valaszt = [&](std::size_t i, const Jelolt& j) {
    const Tenyezo& t = tenyezok_[i];
    Szint& sz = szintek[i];
    if (t.ismetelt) {
      sz.cellai = t.cellak.data() + std::size_t{j.hely} * t.olvasott.size();
    } else {
      vag(t, (*t.sorok)[j.sor], sz.vagott.data());
      sz.cellai = sz.vagott.data();
    }
    for (int c : t.olvasott)
      oszlopok[elso_oszlop[i] + static_cast<std::size_t>(c)] = t.cella(sz.cellai, c);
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
    if (i + 2 == k && !furcsa && tenyezok_[i + 1].ismetelt) {
      utolso_listaja(feltetel, oszlopok, elso_oszlop[i + 1], valasztott, kivalasztott);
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

}  // namespace

bool sorszamozhato(const Tabla_rek& tabla) {
  const std::vector<const Tabla_rek*> tenyezok = tenyezoi(tabla);
  return std::all_of(tenyezok.begin(), tenyezok.end(),
                     [](const Tabla_rek* t) { return t->sorok_szama() < std::size_t{nincs}; });
}

Kombinaciolista kivalasztott_kombinaciok(const Tabla_rek& tabla, Feltetel& feltetel) {
  const std::vector<const Tabla_rek*> tenyezok = tenyezoi(tabla);
  const Tenyezok_sorai sorok = tenyezok_sorai(tenyezok);
  Kombinacio_szoveg szoveg(sorok);
  std::optional<std::vector<Hely>> helyek = oszlopok_helye(tenyezok, tabla.oszlopszam());
  if (helyek && std::holds_alternative<Szorzat>(tabla.sorok))
    return Terv(sorok, tenyezok, std::move(*helyek), feltetel).kivalaszt(feltetel, szoveg);

  // No plan: every combination is checked on its composed text.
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
