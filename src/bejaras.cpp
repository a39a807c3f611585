// bejaras.cpp — the walk that runs a join plan (osszekapcsolas.h).
//
// The walk makes the combinations factor by factor, in factor order, each
// factor's candidate rows in their order, so the product's order is kept.
// The whole condition is checked on every combination made: on its cells
// under the table's plan, on its composed text under a group's.
#include "bejaras.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <mutex>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "feltetel.h"
#include "osszekapcsolas.h"
#include "parhuzamos.h"
#include "sorolvaso.h"
#include "szoveg.h"
#include "tabla.h"

namespace {

using Terv = Osszekapcsolasi_terv;

constexpr Sorszam nincs = std::numeric_limits<Sorszam>::max();

// Where a key's chain starts: its first row + 1 (0 when there is none),
// and whether more rows follow that one.
struct Lanc_eleje {
  Sorszam elso = 0;
  bool folytatodik = false;
};

// A keyed factor's candidates by the hash of their key cells: open
// addressing over slots of (the hash's low half, the slot's first row + 1),
// and for every row the next row of its slot + 1. The low half's lowest bit
// is not compared: it tells whether the first row has a next, so that a
// key of one row is walked without reading its chain. Rows whose keys
// differ but share a slot's hash half share a chain; the whole condition
// tells them apart.
class Kulcstabla {
 public:
  void foglal(std::size_t sorok) {
    resek_.assign(sorok + sorok / 3 + 16, {0, 0});
    lanc_.assign(sorok, 0);
  }
  // Puts a row first in its chain: rows are put from the last one up. Each
  // is put some rows later, its slot asked for meanwhile; `kesz` puts the
  // last ones.
  void elore(std::uint64_t h, Sorszam sor) {
    betolt(h);
    if (fuggo_db_ >= tav) azonnal(fuggo_[fuggo_db_ % tav]);
    fuggo_[fuggo_db_++ % tav] = {h, sor};
  }
  void kesz() {
    for (std::size_t i = fuggo_db_ > tav ? fuggo_db_ - tav : 0; i < fuggo_db_; ++i)
      azonnal(fuggo_[i % tav]);
    fuggo_db_ = 0;
  }
  Lanc_eleje elso(std::uint64_t h) const {
    const std::pair<std::uint32_t, Sorszam>& rese = resek_[hely(h)];
    return {rese.second, (rese.first & folytatas_bitje) != 0};
  }
  // Starts loading the slot where the key's search begins.
  void betolt(std::uint64_t h) const { elore_betolt(&resek_[kezdohely(h)]); }
  const std::vector<Sorszam>& lanc() const { return lanc_; }

 private:
  // The key's slot, or the empty slot where it would go. The hash's high
  // half picks where to start, its low half tells the keys apart.
  std::size_t kezdohely(std::uint64_t h) const {
    return static_cast<std::size_t>(((h >> 32) * resek_.size()) >> 32);
  }
  static std::uint32_t cimke(std::uint64_t h) {
    return static_cast<std::uint32_t>(h) & ~folytatas_bitje;
  }
  std::size_t hely(std::uint64_t h) const {
    const std::uint32_t keresett = cimke(h);
    std::size_t i = kezdohely(h);
    while (resek_[i].second != 0 && cimke(resek_[i].first) != keresett)
      i = i + 1 == resek_.size() ? 0 : i + 1;
    return i;
  }

  void azonnal(const std::pair<std::uint64_t, Sorszam>& sor) {
    std::pair<std::uint32_t, Sorszam>& rese = resek_[hely(sor.first)];
    lanc_[sor.second] = rese.second;
    rese = {cimke(sor.first) | (rese.second != 0 ? folytatas_bitje : 0), sor.second + 1};
  }

  static constexpr std::uint32_t folytatas_bitje = 1;  // the bit of a slot's hash half
  static constexpr std::size_t tav = 8;  // rows between asking for a slot and filling it
  std::vector<std::pair<std::uint32_t, Sorszam>> resek_;
  std::vector<Sorszam> lanc_;
  std::array<std::pair<std::uint64_t, Sorszam>, tav> fuggo_{};  // rows not yet put, by count % tav
  std::size_t fuggo_db_ = 0;
};

// The key hashes that a keyed factor's table can be probed with: those of
// the candidates of the factor before it, which its keys follow, as one
// bit each of a set sixteen times as large. A row whose key hash has no bit
// is found by no probe, so the key table leaves it out. Kept when that
// factor has few candidates; an empty set lets every row in.
class Kulcsszuro {
 public:
  Kulcsszuro() = default;
  explicit Kulcsszuro(const std::vector<std::uint64_t>& hashek)
      : bitek_(std::bit_ceil(std::max<std::size_t>(hashek.size() * 16, 64)) / 64, 0),
        maszk_(bitek_.size() * 64 - 1) {
    for (const std::uint64_t h : hashek)
      bitek_[(h & maszk_) / 64] |= std::uint64_t{1} << (h % 64);
  }
  bool mindent_enged() const { return bitek_.empty(); }
  bool lehet(std::uint64_t h) const {
    return mindent_enged() || (bitek_[(h & maszk_) / 64] >> (h % 64) & 1) != 0;
  }

 private:
  std::vector<std::uint64_t> bitek_;
  std::uint64_t maszk_ = 0;
};

// The rows of a factor without keys that pass its filters, ascending:
// every row of the factor, or those listed.
class Jeloltlista {
 public:
  // Either every row of the factor, or rows added one by one.
  void mind(std::size_t sorok) {
    mind_ = sorok;
    minden_ = true;
  }
  void hozzaad(const std::vector<Sorszam>& sorok) {
    lista_.insert(lista_.end(), sorok.begin(), sorok.end());
  }
  std::size_t size() const { return minden_ ? mind_ : lista_.size(); }
  bool empty() const { return size() == 0; }
  Sorszam operator[](std::size_t i) const { return minden_ ? static_cast<Sorszam>(i) : lista_[i]; }

 private:
  std::vector<Sorszam> lista_;
  std::size_t mind_ = 0;
  bool minden_ = false;  // every row, of which there are mind_
};

// One factor's candidate rows under one plan, and what cutting them once
// gave.
struct Tenyezo_jeloltjei {
  // An ismetelt factor's: per candidate, the cells read, and the surplus
  // commas when it is darabokra.
  std::vector<std::string_view> cellak;
  std::vector<std::size_t> tobbletek;
  Jeloltlista jeloltek;   // a factor's without keys: the rows that pass its filters
  Kulcstabla kulcstabla;  // a keyed factor's: the rows that pass its filters
  Kulcsszuro kulcsszuro;  // a keyed factor's: the hashes it can be probed with
};

// A plan with its factors' candidates: the table's own plan, gathered
// before the walk, or a group's, gathered when the walk first enters the
// group.
struct Szakasz {
  const Terv* terv = nullptr;
  std::size_t eltolas = 0;                  // a group's; 0 for the table's own plan
  std::vector<Tenyezo_jeloltjei> tenyezok;  // by factor; empty until gathered
};

// One of the factor's columns among the cells `vag` cut of its row.
std::string_view cella(const Terv::Tenyezo& t, const std::string_view* cellai, int oszlop) {
  return cellai[t.helye[static_cast<std::size_t>(oszlop)]];
}

// A candidate row of one factor: its number, and its place among the
// factor's candidates.
struct Jelolt {
  Sorszam sor = nincs;
  Sorszam hely = 0;
};

// The candidate rows of one factor for one choice of the earlier factors,
// in ascending order: the rows its plan lets through, a list or the chain
// of one key.
class Jeloltek {
 public:
  void lista(const Jeloltlista& sorok) {
    lista_ = &sorok;
    lanc_ = nullptr;
    kov_ = 0;
    vege_ = static_cast<Sorszam>(sorok.size());
  }
  // Of the list, only the places [eleje, vege).
  void resze(std::size_t eleje, std::size_t vege) {
    kov_ = static_cast<Sorszam>(eleje);
    vege_ = static_cast<Sorszam>(vege);
  }
  void lanc(Lanc_eleje eleje, const std::vector<Sorszam>& lanc, const Sorindex& sorok) {
    lista_ = nullptr;
    lanc_ = &lanc;
    sorok_ = &sorok;
    kov_ = eleje.elso;
    folytatodik_ = eleje.folytatodik;
  }

  Jelolt kovetkezo() {
    if (lanc_ != nullptr) {
      if (kov_ == 0) return {};
      const Sorszam sor = kov_ - 1;
      kov_ = folytatodik_ ? (*lanc_)[sor] : 0;
      // A chain's rows lie anywhere: the next one's link and text are asked
      // for while this one is walked.
      if (kov_ != 0) {
        elore_betolt(&(*lanc_)[kov_ - 1]);
        sorok_->szoveget_betolt(kov_ - 1);
      }
      return {sor, 0};
    }
    if (kov_ == vege_) return {};
    const Sorszam hely = kov_++;
    return {(*lista_)[hely], hely};
  }

 private:
  const Jeloltlista* lista_ = nullptr;
  const std::vector<Sorszam>* lanc_ = nullptr;
  const Sorindex* sorok_ = nullptr;
  Sorszam kov_ = 0;   // the list's next place, or the chain's next row + 1 (0: the chain ended)
  Sorszam vege_ = 0;  // the list's place where its candidates end
  bool folytatodik_ = false;  // whether the chain has more than one row: its links are read
};

// Cuts a row into the cells that some comparison reads, in the order of
// `olvasott`, and tells how many surplus commas it holds: those after its
// last column, when that ends at a comma too (darabokra); else 0.
std::size_t vag(const Terv::Tenyezo& t, std::string_view sor, std::string_view* cellai) {
  const char* p = sor.data();
  const char* const veg = p + sor.size();
  std::size_t q = 0;
  std::size_t vesszok = 0;
  for (int k = 0; k + 1 < t.vagas; ++k) {
    const char* vesszo = bajtig(p, veg, ',');
    if (q < t.olvasott.size() && t.olvasott[q] == k)
      cellai[q++] = std::string_view(p, static_cast<std::size_t>(vesszo - p));
    vesszok += vesszo < veg;
    p = vesszo < veg ? vesszo + 1 : veg;
  }
  if (q < t.olvasott.size()) cellai[q] = std::string_view(p, static_cast<std::size_t>(veg - p));
  if (!t.darabokra) return 0;
  vesszok += static_cast<std::size_t>(std::count(p, veg, ','));
  return vesszok - static_cast<std::size_t>(t.oszlopszam - 1);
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

// Where the walk stands in one factor: the plan it runs, its candidates for
// the rows chosen in the earlier factors, and the cells that the later
// factors read of its chosen row. Those are the row's own (cut into
// `vagott`, or kept by the factor); for a row with surplus commas, the
// pieces of the rows up to it (composed into `elotag`, cut into `darabok`)
// that the group it enters reads.
struct Szint {
  const Szakasz* szakasz = nullptr;
  Jeloltek jeloltek;
  std::vector<std::string_view> vagott;
  std::string elotag;
  std::vector<std::string_view> darabok;
  const std::string_view* cellai = nullptr;
};

// Whether factor i + 1 is keyed by factor i only, so that factor i's
// candidates give every hash its key table is probed with.
bool csak_elozo_kulcsolja(const Terv& terv, std::size_t i) {
  if (i + 1 >= terv.tenyezok.size()) return false;
  const std::vector<Terv::Kulcs>& kulcsok = terv.tenyezok[i + 1].kulcsok;
  return !kulcsok.empty() && std::all_of(kulcsok.begin(), kulcsok.end(),
                                         [&](const Terv::Kulcs& k) { return k.elozo == i; });
}

// The probes of the later factors' key tables, made some candidates of the
// first factor ahead of the walk, along a chain of factors each keyed by
// the one before it only (the second by the first): each probe's slot,
// chain and row lie anywhere in memory, so they are asked for in three
// steps, each once the step before has had time to arrive. A probe follows
// the first row of the probe before it. While the walk's rows are those
// the probes followed (the first factor's candidate, then the first row of
// each chain), it takes what the probes found: each row's cells and
// surplus commas, and the next factor's chain; off that path it cuts and
// probes itself.
class Elore_kereses {
 public:
  // The factors of the chain after the first, at most `max_szint`.
  static std::size_t szintek(const Terv& terv) {
    if (terv.tenyezok[0].ismetelt) return 0;
    std::size_t m = 0;
    while (m < max_szint && csak_elozo_kulcsolja(terv, m))
      ++m;
    return m;
  }
  Elore_kereses(std::size_t szintek, const Terv& terv, const Tenyezok_sorai& sorok,
                const Szakasz& szakasz)
      : szintek_(szintek), terv_(terv), sorok_(sorok), szakasz_(szakasz) {
    for (std::size_t f = 1; f <= szintek; ++f)
      cellak_[f].resize(gyuru * terv.tenyezok[f - 1].olvasott.size());
  }
  std::size_t szintjei() const { return szintek_; }

  // The probes of the first factor's candidates at the places [eleje,
  // eleje + the farthest step), made at once before the walk starts at
  // `eleje`: the walk takes what they found from its first candidate on.
  void indul(std::size_t eleje) {
    for (std::size_t f = 1; f <= szintek_; ++f) {
      const std::size_t elore = elore_lep(f);
      for (std::size_t q = eleje; q < eleje + elore; ++q)
        kulcsot_ker(f, q);
      for (std::size_t q = eleje; q < eleje + elore - lepes; ++q)
        lancot_ker(f, q);
    }
  }
  // Steps the probes of the first factor's candidates after the one at
  // place `hely` of its list: for factor f of the chain, the slot
  // `elore_lep(f)` candidates ahead, its chain and row `lepes` fewer ahead,
  // the row's text `lepes` fewer again.
  void lep(std::size_t hely) {
    for (std::size_t f = 1; f <= szintek_; ++f) {
      const std::size_t elore = elore_lep(f);
      kulcsot_ker(f, hely + elore);
      lancot_ker(f, hely + elore - lepes);
      sort_ker(f, hely + elore - 2 * lepes);
    }
  }
  // For the first factor's candidate at place `hely`, under the table's
  // own plan: the cells that `vag` cut of the row that factor f's probe
  // followed (of factor f - 1), its surplus commas, and where factor f's
  // chain starts.
  const std::string_view* cellai(std::size_t f, std::size_t hely) const {
    return &cellak_[f][(hely % gyuru) * terv_.tenyezok[f - 1].olvasott.size()];
  }
  std::size_t tobblet(std::size_t f, std::size_t hely) const { return tobbletek_[f][hely % gyuru]; }
  Lanc_eleje lanc_eleje(std::size_t f, std::size_t hely) const { return lancfok_[f][hely % gyuru]; }

 private:
  static constexpr std::size_t max_szint = 3, lepes = 4;
  static constexpr std::size_t gyuru = 64;  // more than the farthest step ahead, 36

  std::size_t elore_lep(std::size_t f) const { return lepes * 3 * (szintek_ - f + 1); }
  std::size_t jeloltek() const { return szakasz_.tenyezok[0].jeloltek.size(); }

  // The three steps are inlined into the walk: made as calls of their own,
  // the slot's request stalled the walk, which took 1.4 times as long.
  //
  // Step one at place q: the hash of the row that factor f's keys follow,
  // and its slot asked for.
  [[gnu::always_inline]] void kulcsot_ker(std::size_t f, std::size_t q) {
    if (q >= jeloltek()) return;
    std::uint64_t& h = hashek_[f][q % gyuru];
    const Sorszam elozo =
        f == 1 ? szakasz_.tenyezok[0].jeloltek[q] + 1 : lancfok_[f - 1][q % gyuru].elso;
    if (elozo == 0) {
      h = 0;
    } else {
      std::string_view* cellak = &cellak_[f][(q % gyuru) * terv_.tenyezok[f - 1].olvasott.size()];
      tobbletek_[f][q % gyuru] = vag(terv_.tenyezok[f - 1], sorok_[f - 1][elozo - 1], cellak);
      h = hash(f, cellak);
    }
    szakasz_.tenyezok[f].kulcstabla.betolt(h);
  }
  // Step two: the slot read for the chain's first row, whose link and
  // place are asked for.
  [[gnu::always_inline]] void lancot_ker(std::size_t f, std::size_t q) {
    if (q >= jeloltek()) return;
    const Kulcstabla& kulcstabla = szakasz_.tenyezok[f].kulcstabla;
    const Lanc_eleje lanc = lancfok_[f][q % gyuru] = kulcstabla.elso(hashek_[f][q % gyuru]);
    if (lanc.elso == 0) return;
    if (lanc.folytatodik) elore_betolt(&kulcstabla.lanc()[lanc.elso - 1]);
    sorok_[f].helyet_betolt(lanc.elso - 1);
  }
  // Step three: the first row's text asked for.
  [[gnu::always_inline]] void sort_ker(std::size_t f, std::size_t q) {
    if (q >= jeloltek()) return;
    if (const Sorszam elso = lancfok_[f][q % gyuru].elso; elso != 0)
      sorok_[f].szoveget_betolt(elso - 1);
  }

  // The hash of the cells of factor f - 1's row that factor f's keys read.
  std::uint64_t hash(std::size_t f, const std::string_view* cellak) const {
    const Terv::Tenyezo& t = terv_.tenyezok[f - 1];
    return kulcs_hash(terv_.tenyezok[f].kulcsok,
                      [&](const Terv::Kulcs& k) { return cella(t, cellak, k.elozo_oszlop); });
  }

  std::size_t szintek_;
  const Terv& terv_;
  const Tenyezok_sorai& sorok_;
  const Szakasz& szakasz_;
  // By factor of the chain, then by place % gyuru: the cells of the row
  // its probe followed (as many a place as factor f - 1 reads) and its
  // surplus commas, the hashes probed, and where their chains start.
  std::array<std::vector<std::string_view>, max_szint + 1> cellak_;
  std::array<std::array<std::size_t, gyuru>, max_szint + 1> tobbletek_{};
  std::array<std::array<std::uint64_t, gyuru>, max_szint + 1> hashek_{};
  std::array<std::array<Lanc_eleje, gyuru>, max_szint + 1> lancfok_{};
};

// The rows that a thread cuts in one piece of gathering a factor's
// candidates or building a key table.
constexpr std::size_t gyujtes_darabmeret = std::size_t{1} << 14;

// A piece of building a key table: the places [eleje, vege), counted from
// the last row up, with each row's key hash and whether it passes the
// factor's filters.
struct Hasheltek {
  std::size_t eleje = 0, vege = 0;
  std::vector<std::uint64_t> hashek;
  std::vector<char> atment;
};

// A keyed factor's candidates, the rows that pass its filters, in its key
// table, which takes them from the last row up, so that every chain is in
// row order. When there are many and `szalakon`, the rows are cut and
// their keys hashed on the other threads while the calling thread puts
// those before them.
void kulcstablaba(const Terv& terv, const Terv::Tenyezo& t, const Sorindex& sorok,
                  const Kulcsszuro& kulcsszuro, Kulcstabla& kulcstabla, const Feltetel& feltetel,
                  bool szalakon) {
  const std::size_t n = sorok.size();
  kulcstabla.foglal(n);
  std::vector<Hasheltek> darabok(szalakon ? futoszalag_helyei() : 1);
  (szalakon ? futoszalagon : futoszalagon_egy_szalon)(
      n, gyujtes_darabmeret,
      [&](std::size_t i, std::size_t eleje, std::size_t vege) {
        Hasheltek& d = darabok[i];
        d.eleje = eleje;
        d.vege = vege;
        d.hashek.resize(vege - eleje);
        d.atment.assign(t.szurok.empty() && kulcsszuro.mindent_enged() ? 0 : vege - eleje, 0);
        std::vector<std::string_view> cellai(t.olvasott.size());
        for (std::size_t j = eleje; j < vege; ++j) {
          vag(t, sorok[n - 1 - j], cellai.data());
          if (!d.atment.empty())
            d.atment[j - eleje] = szuron_atmegy(terv, t, cellai.data(), feltetel);
          d.hashek[j - eleje] = kulcs_hash(
              t.kulcsok, [&](const Terv::Kulcs& k) { return cella(t, cellai.data(), k.oszlop); });
        }
        // The key filter is read once the piece is hashed: read beside the
        // rows' texts, it would be pushed out of the processor's caches.
        if (!kulcsszuro.mindent_enged())
          for (std::size_t j = 0; j < d.hashek.size(); ++j)
            d.atment[j] = d.atment[j] && kulcsszuro.lehet(d.hashek[j]);
      },
      [&](std::size_t i) {
        const Hasheltek& d = darabok[i];
        for (std::size_t j = d.eleje; j < d.vege; ++j)
          if (d.atment.empty() || d.atment[j - d.eleje])
            kulcstabla.elore(d.hashek[j - d.eleje], static_cast<Sorszam>(n - 1 - j));
      });
  kulcstabla.kesz();
}

// A piece of gathering a factor's candidates: those among some of its
// rows, with what is kept of them, as Tenyezo_jeloltjei keeps it, and the
// hashes they give the next factor's keys.
struct Gyujtott {
  std::vector<Sorszam> sorok;
  std::vector<std::string_view> cellak;
  std::vector<std::size_t> tobbletek;
  std::vector<std::uint64_t> kovetkezo_hashei;

  // Emptied for the next piece; its room is kept.
  void uj() {
    sorok.clear();
    cellak.clear();
    tobbletek.clear();
    kovetkezo_hashei.clear();
  }
};

// Which rows of factor i, a factor without keys, pass its filters, with
// the cells kept of them when the factor is walked whole. When they are at
// most half its rows and the next factor is keyed by this one only, the
// hashes they give its keys go to that factor's key filter. When there are
// many, the rows are cut on the threads, and the calling thread takes the
// pieces in order.
void jeloltek_gyujtese(const Terv& terv, std::size_t i, const Tenyezok_sorai& tenyezok_sorai,
                       std::vector<Tenyezo_jeloltjei>& tenyezok, const Feltetel& feltetel) {
  const Terv::Tenyezo& t = terv.tenyezok[i];
  const Sorindex& sorok = tenyezok_sorai[i];
  const std::size_t n = sorok.size();
  Tenyezo_jeloltjei& tj = tenyezok[i];
  if (t.szurok.empty() && !t.ismetelt) {  // every row, and nothing of them kept
    tj.jeloltek.mind(n);
    return;
  }
  const bool szurohoz = csak_elozo_kulcsolja(terv, i);
  std::vector<std::uint64_t> kovetkezo_hashei;
  std::vector<Gyujtott> darabok(futoszalag_helyei());
  futoszalagon(
      n, gyujtes_darabmeret,
      [&](std::size_t hely, std::size_t eleje, std::size_t vege) {
        Gyujtott& d = darabok[hely];
        d.uj();
        std::vector<std::string_view> cellai(t.olvasott.size());
        for (std::size_t r = eleje; r < vege; ++r) {
          const std::size_t tobblet = vag(t, sorok[r], cellai.data());
          if (!szuron_atmegy(terv, t, cellai.data(), feltetel)) continue;
          d.sorok.push_back(static_cast<Sorszam>(r));
          if (szurohoz)
            d.kovetkezo_hashei.push_back(kulcs_hash(
                terv.tenyezok[i + 1].kulcsok,
                [&](const Terv::Kulcs& k) { return cella(t, cellai.data(), k.elozo_oszlop); }));
          if (!t.ismetelt) continue;
          d.cellak.insert(d.cellak.end(), cellai.begin(), cellai.end());
          if (t.darabokra) d.tobbletek.push_back(tobblet);
        }
      },
      [&](std::size_t hely) {
        const Gyujtott& d = darabok[hely];
        tj.jeloltek.hozzaad(d.sorok);
        tj.cellak.insert(tj.cellak.end(), d.cellak.begin(), d.cellak.end());
        tj.tobbletek.insert(tj.tobbletek.end(), d.tobbletek.begin(), d.tobbletek.end());
        kovetkezo_hashei.insert(kovetkezo_hashei.end(), d.kovetkezo_hashei.begin(),
                                d.kovetkezo_hashei.end());
      });
  if (szurohoz && 2 * kovetkezo_hashei.size() <= n)
    tenyezok[i + 1].kulcsszuro = Kulcsszuro(kovetkezo_hashei);
}

// The key tables of the keyed factors `kulcsosak`. A table's pipeline
// waits on the insertions of its calling thread, so when two or more are
// large, each is built by a thread of its own, all at once. Else each is
// built by the pipeline in turn.
void kulcstablakba(const Terv& terv, const std::vector<std::size_t>& kulcsosak,
                   const Tenyezok_sorai& sorok, std::vector<Tenyezo_jeloltjei>& tenyezok,
                   const Feltetel& feltetel) {
  auto epit = [&](std::size_t i, bool szalakon) {
    Tenyezo_jeloltjei& tj = tenyezok[i];
    kulcstablaba(terv, terv.tenyezok[i], sorok[i], tj.kulcsszuro, tj.kulcstabla, feltetel,
                 szalakon);
  };
  const auto nagyok = std::count_if(kulcsosak.begin(), kulcsosak.end(),
                                    [&](std::size_t i) { return szalakra_valo(sorok[i].size()); });
  if (nagyok < 2) {
    for (const std::size_t i : kulcsosak)
      epit(i, true);
    return;
  }
  szabad_szalakon(kulcsosak.size(), [&](std::size_t, std::size_t r) { epit(kulcsosak[r], false); });
}

// The candidates of the factors from `elso` on, under the plan: the
// factors without keys first, since they give the key filters that the
// key tables read.
void gyujtes(Szakasz& szakasz, std::size_t elso, const Tenyezok_sorai& sorok,
             const Feltetel& feltetel) {
  const Terv& terv = *szakasz.terv;
  szakasz.tenyezok.resize(sorok.size());
  std::vector<std::size_t> kulcsosak;
  for (std::size_t i = elso; i < sorok.size(); ++i)
    if (terv.tenyezok[i].kulcsok.empty())
      jeloltek_gyujtese(terv, i, sorok, szakasz.tenyezok, feltetel);
    else
      kulcsosak.push_back(i);
  kulcstablakba(terv, kulcsosak, sorok, szakasz.tenyezok, feltetel);
}

// Runs a plan over the factors' rows, a part of the first factor's
// candidates at a time. The table's own plan, gathered before the walk, is
// only read, so that the threads of one walk share it; each has a walker of
// its own, with the groups' plans it has entered, written by that thread
// only and so kept a cache line at least from the others'.
class alignas(64) Bejaras {
 public:
  Bejaras(const Terv& terv, const Tenyezok_sorai& sorok, const Szakasz& sajat);
  // Adds the combinations that the plan lets through and the whole
  // condition accepts, with the first factor's candidates at the places
  // [eleje, vege) of its list, in product order.
  void kivalaszt(const Feltetel& feltetel, std::size_t eleje, std::size_t vege,
                 Kombinaciolista& kivalasztott);

 private:
  void indit(std::size_t i, const Szakasz& szakasz, std::optional<Lanc_eleje> lanc_eleje = {});
  void elore_ut(std::size_t i, const Jelolt& j);
  // Whether the probes ahead hold factor i's cells and the next factor's
  // chain: its chosen row is on their path, and a later factor follows it.
  bool eloretol(std::size_t i) const { return elore_ && elore_utja_ > i && i < elore_->szintjei(); }
  const Szakasz* valaszt(std::size_t i, const Jelolt& j, const Feltetel& feltetel);
  Szakasz& csoportja(std::size_t i, std::size_t tobblet);
  bool belep(std::size_t i, Szakasz& csoport, const Feltetel& feltetel);
  void utolso_listaja(const Feltetel& feltetel, Kombinaciolista& kivalasztott);

  const Terv& terv_;
  const Tenyezok_sorai& sorok_;
  const Szakasz& sajat_;             // the table's own plan, gathered
  std::vector<Szakasz> csoportok_;   // the groups' plans, as terv_.csoportok
  std::vector<Szint> szintek_;       // by factor
  std::vector<Sorszam> valasztott_;  // the chosen row of each factor
  std::optional<Elore_kereses> elore_;
  // How many factors' chosen rows, from the first on, are the rows that the
  // probes ahead followed under the table's own plan, and the place of the
  // first factor's candidate among its list.
  std::size_t elore_utja_ = 0;
  std::size_t elore_helye_ = 0;
  Kombinacio_szoveg szoveg_;
  // Under a group's plan, a combination's composed text and its cells, for
  // the whole condition.
  std::string sor_;
  std::vector<std::string_view> sor_cellai_;
  // Under the table's own plan, the chosen rows' cells in the table's
  // columns, for the whole condition.
  std::vector<std::string_view> oszlopok_;
  // The last factor's candidates as a batch for the whole condition: where
  // each column's cells are and the step between rows, the first eight
  // bytes of the last factor's cells, and the places of the candidates that
  // pass, then their rows.
  std::vector<const std::string_view*> koteg_oszlopai_;
  std::vector<std::size_t> koteg_lepesei_;
  std::vector<std::vector<std::uint64_t>> koteg_elotagjai_;
  std::vector<const std::uint64_t*> koteg_elotag_mutatok_;
  std::vector<std::uint32_t> helyek_;
};

Bejaras::Bejaras(const Terv& terv, const Tenyezok_sorai& sorok, const Szakasz& sajat)
    : terv_(terv),
      sorok_(sorok),
      sajat_(sajat),
      csoportok_(terv.csoportok.size()),
      szintek_(sorok.size()),
      valasztott_(sorok.size(), 0),
      szoveg_(sorok),
      oszlopok_(terv.helyek.size()) {
  for (std::size_t g = 0; g < terv.csoportok.size(); ++g)
    csoportok_[g] = {&terv.csoportok[g].terv, terv.csoportok[g].eltolas, {}};
}

// Factor i's candidates under the plan, for the rows chosen before it: a
// keyed factor's chain starts at `lanc_eleje` when the probe ahead found
// it.
void Bejaras::indit(std::size_t i, const Szakasz& szakasz, std::optional<Lanc_eleje> lanc_eleje) {
  Szint& sz = szintek_[i];
  sz.szakasz = &szakasz;
  const Terv& terv = *szakasz.terv;
  const Terv::Tenyezo& t = terv.tenyezok[i];
  const Tenyezo_jeloltjei& tj = szakasz.tenyezok[i];
  sz.vagott.resize(t.olvasott.size());
  if (t.kulcsok.empty()) {
    sz.jeloltek.lista(tj.jeloltek);
    return;
  }
  if (!lanc_eleje) {
    const std::uint64_t h = kulcs_hash(t.kulcsok, [&](const Terv::Kulcs& k) {
      return cella(terv.tenyezok[k.elozo], szintek_[k.elozo].cellai, k.elozo_oszlop);
    });
    lanc_eleje = tj.kulcstabla.elso(h);
  }
  sz.jeloltek.lanc(*lanc_eleje, tj.kulcstabla.lanc(), sorok_[i]);
}

// Notes whether candidate j, factor i's chosen row, is on the probes'
// path: the first factor's candidate (from which the probes step on), or
// the first row of a chain that the probes followed.
void Bejaras::elore_ut(std::size_t i, const Jelolt& j) {
  if (i == 0) {
    elore_helye_ = j.hely;
    elore_->lep(j.hely);
    elore_utja_ = 1;
    return;
  }
  const bool utjan = elore_utja_ == i && i <= elore_->szintjei() &&
                     szintek_[i].szakasz == &sajat_ &&
                     j.sor + 1 == elore_->lanc_eleje(i, elore_helye_).elso;
  elore_utja_ = utjan ? i + 1 : std::min(elore_utja_, i);
}

// Takes candidate j as factor i's row, with the cells the later factors and
// the whole condition read of it. Returns the plan that the later factors
// run: the same, or the group that a row with surplus commas enters; none
// when the rows up to it fail that group's tests.
const Szakasz* Bejaras::valaszt(std::size_t i, const Jelolt& j, const Feltetel& feltetel) {
  Szint& sz = szintek_[i];
  const Terv::Tenyezo& t = sz.szakasz->terv->tenyezok[i];
  const Tenyezo_jeloltjei& tj = sz.szakasz->tenyezok[i];
  std::size_t tobblet = 0;
  if (t.ismetelt) {
    sz.cellai = tj.cellak.data() + std::size_t{j.hely} * t.olvasott.size();
    if (t.darabokra) tobblet = tj.tobbletek[j.hely];
  } else if (eloretol(i)) {
    sz.cellai = elore_->cellai(i + 1, elore_helye_);
    tobblet = elore_->tobblet(i + 1, elore_helye_);
  } else {
    tobblet = vag(t, sorok_[i][j.sor], sz.vagott.data());
    sz.cellai = sz.vagott.data();
  }
  if (tobblet > 0) {
    Szakasz& csoport = csoportja(i, sz.szakasz->eltolas + tobblet);
    return belep(i, csoport, feltetel) ? &csoport : nullptr;
  }
  if (sz.szakasz == &sajat_)
    for (int c : t.olvasott)
      oszlopok_[t.elso_oszlop + static_cast<std::size_t>(c)] = cella(t, sz.cellai, c);
  return sz.szakasz;
}

// The group that factor i's row enters when the rows up to it hold
// `tobblet` surplus commas.
Szakasz& Bejaras::csoportja(std::size_t i, std::size_t tobblet) {
  const std::pair<std::size_t, std::size_t> keresett{i, csoport_eltolasa(terv_, i, tobblet)};
  const auto cs =
      std::lower_bound(terv_.csoportok.begin(), terv_.csoportok.end(), keresett,
                       [](const Terv::Csoport& c, const std::pair<std::size_t, std::size_t>& k) {
                         return std::pair{c.tenyezo, c.eltolas} < k;
                       });
  return csoportok_[static_cast<std::size_t>(cs - terv_.csoportok.begin())];
}

// Enters the group with factor i's row: the rows up to it, composed and cut
// at every comma, are what the group's tests and keys read of them. Whether
// they pass those tests.
bool Bejaras::belep(std::size_t i, Szakasz& csoport, const Feltetel& feltetel) {
  Szint& sz = szintek_[i];
  const Terv& terv = *csoport.terv;
  const Terv::Tenyezo& t = terv.tenyezok[i];
  sz.elotag.clear();
  for (std::size_t f = 0; f <= i; ++f)
    (sz.elotag += sorok_[f][valasztott_[f]]) += ',';
  sz.elotag.pop_back();
  sz.darabok.resize(t.olvasott.size());
  vag(t, sz.elotag, sz.darabok.data());
  sz.cellai = sz.darabok.data();
  if (!szuron_atmegy(terv, t, sz.cellai, feltetel)) return false;
  if (csoport.tenyezok.empty()) gyujtes(csoport, i + 1, sorok_, feltetel);
  return true;
}

// The last factor's candidates when it is walked whole under the table's
// own plan: each completes a combination. There are as many of them as the
// earlier choices times the factor's rows, so the whole condition is checked
// over all of them at once, on the cells kept for them and the earlier
// factors' chosen cells.
void Bejaras::utolso_listaja(const Feltetel& feltetel, Kombinaciolista& kivalasztott) {
  const Terv::Tenyezo& t = terv_.tenyezok.back();
  const Tenyezo_jeloltjei& tj = sajat_.tenyezok.back();
  if (tj.jeloltek.empty()) return;  // and no cells kept to point at
  if (koteg_oszlopai_.empty()) {
    koteg_oszlopai_.resize(oszlopok_.size());
    koteg_lepesei_.assign(oszlopok_.size(), 0);
    for (std::size_t c = 0; c < oszlopok_.size(); ++c)
      koteg_oszlopai_[c] = &oszlopok_[c];
    koteg_elotagjai_.resize(oszlopok_.size());
    koteg_elotag_mutatok_.assign(oszlopok_.size(), nullptr);
    for (std::size_t q = 0; q < t.olvasott.size(); ++q) {
      const std::size_t c = t.elso_oszlop + static_cast<std::size_t>(t.olvasott[q]);
      koteg_oszlopai_[c] = tj.cellak.data() + q;
      koteg_lepesei_[c] = t.olvasott.size();
      std::vector<std::uint64_t>& elotagok = koteg_elotagjai_[c];
      elotagok.resize(tj.jeloltek.size());
      for (std::size_t r = 0; r < elotagok.size(); ++r)
        elotagok[r] = Feltetel::elso_nyolc(tj.cellak[r * t.olvasott.size() + q]);
      koteg_elotag_mutatok_[c] = elotagok.data();
    }
  }
  helyek_.resize(tj.jeloltek.size());
  std::iota(helyek_.begin(), helyek_.end(), std::uint32_t{0});
  feltetel.szur({koteg_oszlopai_.data(), koteg_lepesei_.data(), oszlopok_.size(),
                 koteg_elotag_mutatok_.data()},
                helyek_);
  for (Sorszam& hely : helyek_)  // each place becomes its row, in place
    hely = tj.jeloltek[hely];
  kivalasztott.hozzaad_utolsokkal(valasztott_.data(), helyek_);
}

void Bejaras::kivalaszt(const Feltetel& feltetel, std::size_t eleje, std::size_t vege,
                        Kombinaciolista& kivalasztott) {
  const std::size_t k = sorok_.size();
  const Szakasz* const sajat = &sajat_;
  if (const std::size_t szintek = Elore_kereses::szintek(terv_); szintek > 0) {
    elore_.emplace(szintek, terv_, sorok_, sajat_);
    elore_->indul(eleje);
  }
  std::size_t i = 0;
  indit(0, *sajat);
  szintek_[0].jeloltek.resze(eleje, vege);
  for (;;) {
    const Jelolt j = szintek_[i].jeloltek.kovetkezo();
    if (j.sor == nincs) {
      if (i == 0) break;
      --i;
      continue;
    }
    valasztott_[i] = j.sor;
    if (elore_) elore_ut(i, j);
    const Szakasz* const tovabb = valaszt(i, j, feltetel);
    if (tovabb == nullptr) continue;
    if (i + 2 == k && tovabb == sajat && terv_.tenyezok[i + 1].ismetelt) {
      utolso_listaja(feltetel, kivalasztott);
      continue;
    }
    if (i + 1 < k) {
      const bool elore_talalta = eloretol(i) && tovabb == sajat;
      indit(i + 1, *tovabb,
            elore_talalta ? std::optional<Lanc_eleje>(elore_->lanc_eleje(i + 1, elore_helye_))
                          : std::nullopt);
      ++i;
      continue;
    }
    bool teljesul;
    if (tovabb == sajat) {
      teljesul = feltetel.elvegez(oszlopok_.data());
    } else {
      (sor_ = szoveg_.eleje(valasztott_.data())) += szoveg_.utolso(valasztott_.data());
      teljesul = feltetel.elvegez(sor_, sor_cellai_);
    }
    if (teljesul) kivalasztott.hozzaad(valasztott_.data());
  }
}

// Every combination of the table, checked on its composed row text with
// the commas its columns need.
Kombinaciolista szovegen_ellenorzott(const Tabla_rek& tabla, const Tenyezok_sorai& sorok,
                                     const Feltetel& feltetel) {
  const std::size_t kell = static_cast<std::size_t>(tabla.oszlopszam() - 1);
  Kombinacio_szoveg szoveg(sorok);
  std::string sor;
  std::vector<std::string_view> cellak;
  Kombinaciolista kivalasztott(sorok.size());
  std::vector<Sorszam> szamai(sorok.size());
  kombinaciokent(tabla, sorok, [&](const auto* szamok) {
    (sor = szoveg.eleje(szamok)) += szoveg.utolso(szamok);
    sor.append(hianyzo_vesszok(sor, kell), ',');
    if (!feltetel.elvegez(sor, cellak)) return;
    std::copy(szamok, szamok + sorok.size(), szamai.begin());
    kivalasztott.hozzaad(szamai.data());
  });
  return kivalasztott;
}

// How many combinations a walk of the plan tries: every candidate of the
// first factor with every candidate of each factor walked whole, and with
// about one row of each keyed factor.
std::size_t probak_szama(const Terv& terv, const Szakasz& sajat) {
  std::size_t probak = sajat.tenyezok[0].jeloltek.size();
  for (std::size_t i = 1; i < terv.tenyezok.size(); ++i)
    if (terv.tenyezok[i].ismetelt)
      probak = sorok_szorzata(probak, sajat.tenyezok[i].jeloltek.size());
  return probak;
}

// The parts' lists of a walk on several threads, joined into the whole in
// the parts' order, which is the product's: each as soon as every part
// before it is done, by the thread that completes that run, so that few
// parts wait at any time, and their memory goes back to the heaps of the
// threads that fill the next ones.
class Reszek_osszefuzese {
 public:
  Reszek_osszefuzese(std::size_t reszek, Kombinaciolista& egesz) : reszek_(reszek), egesz_(egesz) {}

  // A join that runs out of memory leaves its part half copied: no later
  // part is joined after it, and the walk's failure is thrown on.
  void kesz(std::size_t r, Kombinaciolista&& resz) {
    const std::lock_guard<std::mutex> zar(zar_);
    if (elakadt_) return;
    reszek_[r] = std::move(resz);
    try {
      for (; kovetkezo_ < reszek_.size() && reszek_[kovetkezo_]; ++kovetkezo_)
        egesz_.hozzafuz(std::move(*reszek_[kovetkezo_]));
    } catch (...) {
      elakadt_ = true;
      throw;
    }
  }

 private:
  std::mutex zar_;
  bool elakadt_ = false;
  std::vector<std::optional<Kombinaciolista>> reszek_;  // the parts done; before kovetkezo_, joined
  std::size_t kovetkezo_ = 0;                           // the first part not yet joined
  Kombinaciolista& egesz_;
};

// The walk of the table's own plan, gathered. When it tries many
// combinations, the first factor's candidates are cut into parts that the
// threads take as they come free, each part's combinations filled into a
// list of its own, which only its thread writes.
Kombinaciolista bejaras(const Terv& terv, const Tenyezok_sorai& sorok, const Szakasz& sajat,
                        const Feltetel& feltetel) {
  const std::size_t elsok = sajat.tenyezok[0].jeloltek.size();
  Kombinaciolista kivalasztott(sorok.size());
  if (!szalakra_valo(probak_szama(terv, sajat))) {
    Bejaras(terv, sorok, sajat).kivalaszt(feltetel, 0, elsok, kivalasztott);
    return kivalasztott;
  }
  const std::vector<std::size_t> hatarok = szalak_reszei(elsok);
  Reszek_osszefuzese osszefuzes(hatarok.size() - 1, kivalasztott);
  std::vector<std::optional<Bejaras>> bejarok(szalak_szama());
  szabad_szalakon(hatarok.size() - 1, [&](std::size_t szal, std::size_t r) {
    if (!bejarok[szal]) bejarok[szal].emplace(terv, sorok, sajat);
    Kombinaciolista resz(sorok.size());
    bejarok[szal]->kivalaszt(feltetel, hatarok[r], hatarok[r + 1], resz);
    osszefuzes.kesz(r, std::move(resz));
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
                                  const Feltetel& feltetel) {
  const Tenyezok_sorai sorok = tenyezok_sorai(tenyezoi(tabla));
  if (terv.tartalek != Terv::Tartalek::nincs) return szovegen_ellenorzott(tabla, sorok, feltetel);
  Szakasz sajat{&terv, 0, {}};
  gyujtes(sajat, 0, sorok, feltetel);
  return bejaras(terv, sorok, sajat, feltetel);
}
