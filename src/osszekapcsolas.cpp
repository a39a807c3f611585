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
#include "tablak.h"

namespace {

constexpr std::size_t nincs = std::numeric_limits<std::size_t>::max();

using Sorok = std::vector<std::vector<std::string_view>>;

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

// One factor as the plan uses it.
struct Tenyezo {
  const std::vector<std::string_view>* sorok = nullptr;
  int oszlopszam = 0;
  bool utolso = false;
  std::vector<int> olvasott;             // its columns that some comparison reads, ascending
  std::vector<int> helye;                // for each of its columns, its place in `olvasott`, or -1
  std::vector<std::string_view> cellak;  // per candidate row, the cells read
  std::vector<Feltetel::Kotelezo> szurok;
  std::vector<Kulcs> kulcsok;
  std::vector<char> pontos;           // per row: no surplus commas (always so in the last factor)
  std::vector<std::size_t> jeloltek;  // rows without surplus that pass the filters, ascending
  std::vector<std::size_t> furcsak;   // rows with surplus commas, ascending
  // The candidates by the hash of their key cells: slots of (hash, first
  // row + 1), and for each row the next row of the same hash + 1.
  std::vector<std::pair<std::uint64_t, std::size_t>> resek;
  std::vector<std::size_t> lanc;

  std::string_view cella(std::size_t sor, int oszlop) const {
    return cellak[sor * olvasott.size() +
                  static_cast<std::size_t>(helye[static_cast<std::size_t>(oszlop)])];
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

class Terv {
 public:
  Terv(const std::vector<const Tabla_rek*>& tenyezok, const Sorok& sorok, std::vector<Hely> helyek,
       const Feltetel& feltetel);
  // The combinations that the plan lets through and the whole condition
  // accepts, in product order.
  std::vector<std::size_t> kivalaszt(Feltetel& feltetel, Kombinacio_szoveg& szoveg);

 private:
  std::vector<std::size_t> olvasott_tenyezok(const Feltetel::Osszehasonlitas& o) const;
  void olvasott_oszlopok(const Feltetel& feltetel);
  void terv_kotelezokbol(const Feltetel& feltetel);
  void jeloltek(const Feltetel& feltetel);
  void kulcs_resek();
  std::uint64_t kulcs_hash(const Tenyezo& t, std::size_t sor) const;
  std::uint64_t elozok_hash(const Tenyezo& t, const std::vector<std::size_t>& valasztott) const;
  bool szuron_atmegy(const Tenyezo& t, std::size_t sor, const Feltetel& feltetel) const;
  std::string_view ertek(const Feltetel::Operandus& o, const Tenyezo& t, std::size_t sor) const;

  std::vector<Tenyezo> tenyezok_;
  std::vector<Hely> helyek_;
};

Terv::Terv(const std::vector<const Tabla_rek*>& tenyezok, const Sorok& sorok,
           std::vector<Hely> helyek, const Feltetel& feltetel)
    : tenyezok_(tenyezok.size()), helyek_(std::move(helyek)) {
  for (std::size_t i = 0; i < tenyezok.size(); ++i) {
    Tenyezo& t = tenyezok_[i];
    t.sorok = &sorok[i];
    t.oszlopszam = tenyezok[i]->oszlopszam();
    t.utolso = i + 1 == tenyezok.size();
    t.helye.assign(static_cast<std::size_t>(t.oszlopszam), -1);
  }
  olvasott_oszlopok(feltetel);
  terv_kotelezokbol(feltetel);
  jeloltek(feltetel);
  kulcs_resek();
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
  for (Tenyezo& t : tenyezok_)
    for (int j = 0; j < t.oszlopszam; ++j)
      if (t.helye[static_cast<std::size_t>(j)] == 0) {
        t.helye[static_cast<std::size_t>(j)] = static_cast<int>(t.olvasott.size());
        t.olvasott.push_back(j);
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

std::string_view Terv::ertek(const Feltetel::Operandus& o, const Tenyezo& t,
                             std::size_t sor) const {
  if (o.oszlop < 0) return o.ertek;
  return t.cella(sor, helyek_[static_cast<std::size_t>(o.oszlop)].oszlop);
}

bool Terv::szuron_atmegy(const Tenyezo& t, std::size_t sor, const Feltetel& feltetel) const {
  for (const Feltetel::Kotelezo& k : t.szurok) {
    const Feltetel::Osszehasonlitas& o = feltetel.osszehasonlitas(k.osszehasonlitas);
    if (Feltetel::teljesul(o.muvelet, ertek(o.bal, t, sor), ertek(o.jobb, t, sor)) != k.teljesul)
      return false;
  }
  return true;
}

// Cuts every row of every factor once: which rows have surplus commas,
// which pass the filters, and the cells the comparisons read.
void Terv::jeloltek(const Feltetel& feltetel) {
  std::vector<std::string_view> cellak;
  for (Tenyezo& t : tenyezok_) {
    const std::vector<std::string_view>& sorok = *t.sorok;
    const std::size_t m = t.olvasott.size();
    const int vagas = m == 0 ? 1 : std::min(t.oszlopszam, t.olvasott.back() + 2);
    t.cellak.resize(sorok.size() * m);
    t.pontos.assign(sorok.size(), 1);
    for (std::size_t r = 0; r < sorok.size(); ++r) {
      if (!t.utolso && static_cast<std::size_t>(std::count(sorok[r].begin(), sorok[r].end(), ',')) >
                           static_cast<std::size_t>(t.oszlopszam - 1)) {
        t.pontos[r] = 0;
        t.furcsak.push_back(r);
        continue;
      }
      if (m > 0) {
        sor_cellai(sorok[r], vagas, cellak);
        for (std::size_t q = 0; q < m; ++q)
          t.cellak[r * m + q] = cellak[static_cast<std::size_t>(t.olvasott[q])];
      }
      if (szuron_atmegy(t, r, feltetel)) t.jeloltek.push_back(r);
    }
  }
}

constexpr std::uint64_t hash_lepes(std::uint64_t h, std::uint64_t ertek) {
  h = (h ^ ertek) * 0x9E3779B97F4A7C15ULL;
  return h ^ (h >> 32);
}

std::uint64_t Terv::kulcs_hash(const Tenyezo& t, std::size_t sor) const {
  std::uint64_t h = 0;
  for (const Kulcs& k : t.kulcsok)
    h = hash_lepes(h, szoveg_hash(t.cella(sor, k.oszlop)));
  return h;
}

std::uint64_t Terv::elozok_hash(const Tenyezo& t,
                                const std::vector<std::size_t>& valasztott) const {
  std::uint64_t h = 0;
  for (const Kulcs& k : t.kulcsok)
    h = hash_lepes(h, szoveg_hash(tenyezok_[k.elozo].cella(valasztott[k.elozo], k.elozo_oszlop)));
  return h;
}

// Chains every candidate of a keyed factor under the hash of its key cells,
// in row order.
void Terv::kulcs_resek() {
  for (Tenyezo& t : tenyezok_) {
    if (t.kulcsok.empty()) continue;
    t.resek.assign(std::bit_ceil(std::max<std::size_t>(16, 2 * t.jeloltek.size())), {0, 0});
    t.lanc.assign(t.sorok->size(), 0);
    const std::size_t maszk = t.resek.size() - 1;
    for (auto it = t.jeloltek.rbegin(); it != t.jeloltek.rend(); ++it) {
      const std::uint64_t h = kulcs_hash(t, *it);
      std::size_t i = h & maszk;
      while (t.resek[i].second != 0 && t.resek[i].first != h)
        i = (i + 1) & maszk;
      t.lanc[*it] = t.resek[i].second;
      t.resek[i] = {h, *it + 1};
    }
  }
}

// The candidate rows of one factor for one choice of the earlier factors,
// in ascending order: the rows its plan lets through, merged with its rows
// with surplus commas; or, once an earlier factor's row has surplus commas,
// every row.
class Jeloltek {
 public:
  void mind(std::size_t sorok) {
    *this = {};
    minden_ = true;
    mind_ = sorok;
  }
  void lista(const std::vector<std::size_t>& jeloltek, const std::vector<std::size_t>& furcsak) {
    *this = {};
    lista_ = jeloltek.data();
    lista_vege_ = jeloltek.data() + jeloltek.size();
    furcsak_ = furcsak.data();
    furcsak_vege_ = furcsak.data() + furcsak.size();
  }
  void lanc(std::size_t eleje, const std::vector<std::size_t>& lanc,
            const std::vector<std::size_t>& furcsak) {
    *this = {};
    lanc_ = &lanc;
    lanc_kov_ = eleje;
    furcsak_ = furcsak.data();
    furcsak_vege_ = furcsak.data() + furcsak.size();
  }

  std::size_t kovetkezo() {
    if (minden_) return kov_ < mind_ ? kov_++ : nincs;
    const std::size_t fo = elso();
    const std::size_t furcsa = furcsak_ < furcsak_vege_ ? *furcsak_ : nincs;
    if (furcsa < fo) return *furcsak_++;
    if (fo != nincs) leptet();
    return fo;
  }

 private:
  std::size_t elso() const {
    if (lanc_ != nullptr) return lanc_kov_ == 0 ? nincs : lanc_kov_ - 1;
    return lista_ < lista_vege_ ? *lista_ : nincs;
  }
  void leptet() {
    if (lanc_ != nullptr)
      lanc_kov_ = (*lanc_)[lanc_kov_ - 1];
    else
      ++lista_;
  }

  bool minden_ = false;
  std::size_t mind_ = 0, kov_ = 0;
  const std::size_t* lista_ = nullptr;
  const std::size_t* lista_vege_ = nullptr;
  const std::vector<std::size_t>* lanc_ = nullptr;
  std::size_t lanc_kov_ = 0;
  const std::size_t* furcsak_ = nullptr;
  const std::size_t* furcsak_vege_ = nullptr;
};

std::vector<std::size_t> Terv::kivalaszt(Feltetel& feltetel, Kombinacio_szoveg& szoveg) {
  const std::size_t k = tenyezok_.size();
  std::vector<std::size_t> kivalasztott;
  std::vector<std::size_t> valasztott(k, 0);
  std::vector<char> furcsa_elotte(k + 1, 0);  // whether an earlier factor's row has surplus
  std::vector<std::string_view> cellak(helyek_.size());
  std::vector<Jeloltek> jeloltek(k);
  std::string sor;

  auto indit = [&](std::size_t i) {
    Tenyezo& t = tenyezok_[i];
    if (furcsa_elotte[i]) {
      jeloltek[i].mind(t.sorok->size());
    } else if (t.kulcsok.empty()) {
      jeloltek[i].lista(t.jeloltek, t.furcsak);
    } else {
      const std::uint64_t h = elozok_hash(t, valasztott);
      const std::size_t maszk = t.resek.size() - 1;
      std::size_t j = h & maszk;
      while (t.resek[j].second != 0 && t.resek[j].first != h)
        j = (j + 1) & maszk;
      jeloltek[i].lanc(t.resek[j].second, t.lanc, t.furcsak);
    }
  };
  // The cells of the chosen row of factor i, in the table's columns.
  std::vector<std::size_t> elso_oszlop(k, 0);
  for (std::size_t c = helyek_.size(); c-- > 0;)
    elso_oszlop[helyek_[c].tenyezo] = c;
  auto cellak_be = [&](std::size_t i, std::size_t r) {
    const Tenyezo& t = tenyezok_[i];
    for (int j : t.olvasott)
      cellak[elso_oszlop[i] + static_cast<std::size_t>(j)] = t.cella(r, j);
  };

  std::size_t i = 0;
  indit(0);
  for (;;) {
    const std::size_t r = jeloltek[i].kovetkezo();
    if (r == nincs) {
      if (i == 0) break;
      --i;
      continue;
    }
    valasztott[i] = r;
    const bool furcsa = furcsa_elotte[i] || !tenyezok_[i].pontos[r];
    if (!furcsa) cellak_be(i, r);
    if (i + 1 < k) {
      furcsa_elotte[i + 1] = furcsa;
      indit(++i);
      continue;
    }
    bool teljesul;
    if (furcsa) {
      (sor = szoveg.eleje(valasztott.data())) += szoveg.utolso(valasztott.data());
      teljesul = feltetel.elvegez(sor);
    } else {
      teljesul = feltetel.elvegez(cellak.data());
    }
    if (teljesul) kivalasztott.insert(kivalasztott.end(), valasztott.begin(), valasztott.end());
  }
  return kivalasztott;
}

}  // namespace

std::vector<std::size_t> kivalasztott_kombinaciok(const Tabla_rek& tabla, Feltetel& feltetel) {
  const std::vector<const Tabla_rek*> tenyezok = tenyezoi(tabla);
  const Sorok sorok = tenyezok_sorai(tenyezok);
  Kombinacio_szoveg szoveg(sorok);
  std::optional<std::vector<Hely>> helyek = oszlopok_helye(tenyezok, tabla.oszlopszam());
  if (helyek && std::holds_alternative<Szorzat>(tabla.sorok))
    return Terv(tenyezok, sorok, std::move(*helyek), feltetel).kivalaszt(feltetel, szoveg);

  const std::size_t k = sorok.size();
  const std::size_t kell = static_cast<std::size_t>(tabla.oszlopszam() - 1);
  std::string sor;
  std::vector<std::size_t> kivalasztott;
  kombinaciokent(tabla, sorok, [&](const std::size_t* szamok) {
    (sor = szoveg.eleje(szamok)) += szoveg.utolso(szamok);
    sor.append(hianyzo_vesszok(sor, kell), ',');
    if (feltetel.elvegez(sor)) kivalasztott.insert(kivalasztott.end(), szamok, szamok + k);
  });
  return kivalasztott;
}
