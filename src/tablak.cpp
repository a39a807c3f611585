// tablak.cpp — the table store: table construction, the catalogue with its
// name index, reading rows of every kind of table, and rendering.
#include "tablak.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <sstream>

#include "kimenet.h"
#include "kombinaciok.h"
#include "sorhalmaz.h"
#include "uzenetek.h"

namespace {

std::string szokoz_nelkul(std::string_view s) {
  std::string ki(s);
  if (s.find(' ') != std::string_view::npos) std::erase(ki, ' ');
  return ki;
}

// The number of rows of a body text (rows ended by "\n"); nothing when some
// row holds fewer than `kell` commas. Bodies can be large, so eight bytes
// are looked at in one step.
std::optional<std::size_t> egesz_sorok_szama(std::string_view szoveg, std::size_t kell) {
  constexpr std::uint64_t egyek = 0x0101010101010101ULL;
  std::size_t sorok = 0;
  bool mind_egesz = true;
  std::size_t vesszok = 0;
  auto sorveg = [&] {
    mind_egesz = mind_egesz && vesszok >= kell;
    vesszok = 0;
    ++sorok;
  };
  std::size_t i = 0;
  if constexpr (std::endian::native == std::endian::little) {
    for (; i + 8 <= szoveg.size(); i += 8) {
      std::uint64_t w;
      std::memcpy(&w, szoveg.data() + i, 8);
      std::uint64_t vesszo = egyezo_bajtok(w, egyek * ',');
      for (std::uint64_t uj = egyezo_bajtok(w, egyek * '\n'); uj != 0; uj &= uj - 1) {
        const std::uint64_t elotte = (uj & -uj) - 1;
        vesszok += jelzettek(vesszo & elotte);
        vesszo &= ~elotte;
        sorveg();
      }
      vesszok += jelzettek(vesszo);
    }
  }
  for (; i < szoveg.size(); ++i) {
    if (szoveg[i] == ',') ++vesszok;
    if (szoveg[i] == '\n') sorveg();
  }
  if (!mind_egesz) return std::nullopt;
  return sorok;
}

}  // namespace

std::size_t hianyzo_vesszok(std::string_view sor, std::size_t kell) {
  if (kell == 0) return 0;
  for (char c : sor)
    if (c == ',' && --kell == 0) break;
  return kell;
}

void sor_cellai(std::string_view sor, int oszlopszam, std::vector<std::string_view>& cellak) {
  cellak.resize(static_cast<std::size_t>(oszlopszam));
  const char* p = sor.data();
  const char* const veg = p + sor.size();
  for (std::size_t k = 0; k + 1 < cellak.size(); ++k) {
    const char* vesszo = bajtig(p, veg, ',');
    cellak[k] = std::string_view(p, static_cast<std::size_t>(vesszo - p));
    p = vesszo < veg ? vesszo + 1 : veg;
  }
  cellak.back() = std::string_view(p, static_cast<std::size_t>(veg - p));
}

std::string Tabla_rek::fejlecsor() const {
  std::string ki;
  for (const std::string& attributum : *fejlec) {
    if (&attributum != &fejlec->front()) ki.push_back(',');
    ki += attributum;
  }
  return ki;
}

namespace {

// The product of the factors' row counts, held at the largest number there
// is once it would grow past it.
std::size_t szorzat_sorai(const std::vector<const Tabla_rek*>& tenyezok) {
  std::size_t n = 1;
  for (const Tabla_rek* t : tenyezok) {
    const std::size_t m = t->sorok_szama();
    if (m != 0 && n > std::numeric_limits<std::size_t>::max() / m)
      n = std::numeric_limits<std::size_t>::max();
    else
      n *= m;
  }
  return n;
}

}  // namespace

std::size_t Tabla_rek::sorok_szama() const {
  if (const Tarolt* t = std::get_if<Tarolt>(&sorok)) return t->sorok;
  if (const Lista* l = std::get_if<Lista>(&sorok)) return l->osszes;
  if (const Kapcsolt* k = std::get_if<Kapcsolt>(&sorok)) return k->kombinaciok.size();
  return szorzat_sorai(tenyezoi(*this));
}

Sorindex::Sorindex(const Tabla_rek& tabla) {
  if (const Lista* l = std::get_if<Lista>(&tabla.sorok)) {
    if (l->elotag != nullptr) {
      sajat_.reserve(l->osszes);
      soronkent(tabla, [&](std::string_view sor) { sajat_.push_back(sor); });
    }
    const std::vector<std::string_view>& sorok = l->elotag != nullptr ? sajat_ : l->sorok;
    lista_ = sorok.data();
    lista_meret_ = sorok.size();
    return;
  }
  const Tarolt& t = std::get<Tarolt>(tabla.sorok);
  szoveg_ = t.szoveg;
  kezdet_ = &t.kezdet;
  if (!t.kezdet.empty()) return;
  t.kezdet.reserve(t.sorok + 1);
  t.kezdet.push_back(0);
  soronkent(tabla, [&](std::string_view sor) {
    t.kezdet.push_back(static_cast<std::size_t>(sor.data() + sor.size() + 1 - szoveg_.data()));
  });
}

// A product's factors are those of its operands, in order; the walk keeps
// its own stack, since products nest to any depth.
std::vector<const Tabla_rek*> tenyezoi(const Tabla_rek& tabla) {
  if (const Kapcsolt* k = std::get_if<Kapcsolt>(&tabla.sorok)) return k->tenyezok;
  std::vector<const Tabla_rek*> tenyezok;
  std::vector<const Tabla_rek*> hatra = {&tabla};
  while (!hatra.empty()) {
    const Tabla_rek* t = hatra.back();
    hatra.pop_back();
    if (const Szorzat* sz = std::get_if<Szorzat>(&t->sorok)) {
      hatra.push_back(sz->jobb);
      hatra.push_back(sz->bal);
    } else {
      tenyezok.push_back(t);
    }
  }
  return tenyezok;
}

bool potolni_kell(const Tabla_rek& tabla) {
  int oszlopok = 0;
  for (const Tabla_rek* t : tenyezoi(tabla))
    oszlopok += t->oszlopszam();
  return tabla.oszlopszam() > oszlopok;
}

void sorszovegenkent(const Tabla_rek& tabla, const std::function<void(std::string_view)>& teendo) {
  if (tabla.folytonos()) {
    soronkent(tabla, teendo);
    return;
  }
  const auto sorok = tenyezok_sorai(tenyezoi(tabla));
  Kombinacio_szoveg szoveg(sorok);
  const std::size_t kell = static_cast<std::size_t>(tabla.oszlopszam() - 1);
  std::string sor;
  kombinaciokent(tabla, sorok, [&](const auto* szamok) {
    (sor = szoveg.eleje(szamok)) += szoveg.utolso(szamok);
    sor.append(hianyzo_vesszok(sor, kell), ',');
    teendo(sor);
  });
}

void folytonossa(Tabla_rek& tabla) {
  if (tabla.folytonos()) return;
  std::string szoveg;
  std::size_t sorok = 0;
  sorszovegenkent(tabla, [&](std::string_view sor) {
    (szoveg += sor) += '\n';
    ++sorok;
  });
  auto tulaj = std::make_shared<const std::string>(std::move(szoveg));
  const std::string_view nezet = *tulaj;
  tabla.sorok = Tarolt{std::move(tulaj), nezet, sorok, {}};
}

namespace {

// The attribute names of a header: one between each pair of commas, blanks
// before a name skipped, a name ended by its first blank.
Attributumok attributumok_bontasa(std::string_view lista) {
  auto nevek = std::make_shared<std::vector<std::string>>();
  for (;;) {
    const std::size_t vesszo = lista.find(',');
    std::string_view nev = lista.substr(0, vesszo);
    nev.remove_prefix(std::min(nev.find_first_not_of(' '), nev.size()));
    nevek->emplace_back(nev.substr(0, nev.find(' ')));
    if (vesszo == std::string_view::npos) return nevek;
    lista.remove_prefix(vesszo + 1);
  }
}

}  // namespace

// The name is the text before the first "(" without its blanks; the
// attribute names stand between that "(" and a final ")". Trailing blanks of
// the whole text do not count.
Fejlec fejlec_bontas(std::string_view szoveg) {
  while (!szoveg.empty() && szoveg.back() == ' ')
    szoveg.remove_suffix(1);
  const bool zarojellel_zarul = !szoveg.empty() && szoveg.back() == ')';
  const std::size_t nyito = szoveg.find('(');
  std::string_view lista = nyito == std::string_view::npos ? szoveg : szoveg.substr(nyito + 1);
  if (zarojellel_zarul) lista.remove_suffix(1);
  return {Nev(szokoz_nelkul(szoveg.substr(0, nyito))), attributumok_bontasa(lista)};
}

Fejlec fejlec_bontas(Nev nev, std::string_view attributumok) {
  if (nev.zarojeles() || nev.szokozos())
    return fejlec_bontas(nev.szoveg() + "(" + std::string(attributumok) + ")");
  return {std::move(nev), attributumok_bontasa(attributumok)};
}

Fejlec fejlec_bontas(Nev nev, const Tabla_rek& forras) {
  const bool vesszos =
      std::any_of(forras.fejlec->begin(), forras.fejlec->end(),
                  [](const std::string& a) { return a.find(',') != std::string::npos; });
  if (vesszos || nev.zarojeles() || nev.szokozos())
    return fejlec_bontas(std::move(nev), forras.fejlecsor());
  return {std::move(nev), forras.fejlec};
}

std::unique_ptr<Tabla_rek> uj_tabla(Fejlec fejlec) {
  auto tabla = std::make_unique<Tabla_rek>();
  tabla->nev = std::move(fejlec.nev);
  tabla->fejlec = std::move(fejlec.attributumok);
  return tabla;
}

Tablaepito::Tablaepito(Fejlec fejlec) : tabla_(uj_tabla(std::move(fejlec))) {}

void Tablaepito::sor_vege() {
  const std::size_t kezdet = szoveg_.rfind('\n') + 1;  // npos + 1 is 0
  const std::string_view sorszoveg = std::string_view(szoveg_).substr(kezdet);
  szoveg_.append(hianyzo_vesszok(sorszoveg, tabla_->fejlec->size() - 1), ',');
  szoveg_.push_back('\n');
  ++sorok_;
}

void Tablaepito::torzs(std::string szoveg) {
  if (szoveg == "\n") return;
  if (!szoveg.empty() && szoveg.back() != '\n') szoveg.push_back('\n');
  if (std::optional<std::size_t> sorok = egesz_sorok_szama(szoveg, tabla_->fejlec->size() - 1)) {
    szoveg_ = std::move(szoveg);
    sorok_ = *sorok;
    return;
  }
  foglal(szoveg.size());
  for (std::size_t eleje = 0; eleje < szoveg.size();) {
    const std::size_t vege = szoveg.find('\n', eleje);
    sor(std::string_view(szoveg).substr(eleje, vege - eleje));
    eleje = vege + 1;
  }
}

void Tablaepito::torzs(std::shared_ptr<const void> kozos, std::string_view szoveg) {
  if (szoveg != "\n" && szoveg.ends_with('\n')) {
    if (std::optional<std::size_t> sorok = egesz_sorok_szama(szoveg, tabla_->fejlec->size() - 1)) {
      tabla_->sorok = Tarolt{std::move(kozos), szoveg, *sorok, {}};
      return;
    }
  }
  torzs(std::string(szoveg));
}

std::unique_ptr<Tabla_rek> Tablaepito::kesz() {
  if (!std::holds_alternative<Tarolt>(tabla_->sorok) ||
      std::get<Tarolt>(tabla_->sorok).tulaj == nullptr) {
    auto tulaj = std::make_shared<const std::string>(std::move(szoveg_));
    const std::string_view nezet = *tulaj;
    tabla_->sorok = Tarolt{std::move(tulaj), nezet, sorok_, {}};
  }
  return std::move(tabla_);
}

Listaepito::Listaepito(Fejlec fejlec) : tabla_(uj_tabla(std::move(fejlec))) {
  tabla_->sorok = Lista{};
}

void Listaepito::sor(std::string_view sor, int forras_oszlopai) {
  const std::size_t kell = tabla_->fejlec->size() - 1;
  const std::size_t hiany = forras_oszlopai >= oszlopszam() ? 0 : hianyzo_vesszok(sor, kell);
  if (hiany == 0) {
    sorok_.push_back(sor);
    return;
  }
  sajatok_.push_back({sorok_.size(), sajat_.size(), sor.size() + hiany});
  (sajat_ += sor).append(hiany, ',') += '\n';
  sorok_.emplace_back();
}

void Listaepito::elotag(const Tabla_rek& forras) {
  elotag_ = &forras;
}

std::unique_ptr<Tabla_rek> Listaepito::kesz() {
  Lista& lista = std::get<Lista>(tabla_->sorok);
  lista.elotag = elotag_;
  lista.osszes = sorok_.size() + (elotag_ != nullptr ? elotag_->sorok_szama() : 0);
  if (!sajatok_.empty()) {
    lista.sajat = std::make_shared<const std::string>(std::move(sajat_));
    for (const Sajat_sor& s : sajatok_)
      sorok_[s.sor] = std::string_view(*lista.sajat).substr(s.kezdet, s.hossz);
  }
  lista.sorok = std::move(sorok_);
  return std::move(tabla_);
}

Tablak::Tablak() = default;
Tablak::~Tablak() = default;

void Tablak::Ujtabla(std::string torzs, std::string_view fejlec) {
  Tablaepito epito(fejlec_bontas(fejlec));
  epito.torzs(std::move(torzs));
  Felvesz(epito.kesz());
}

void Tablak::Ujtabla(std::shared_ptr<const void> szkript, std::string_view torzs,
                     std::string_view fejlec) {
  Tablaepito epito(fejlec_bontas(fejlec));
  epito.torzs(std::move(szkript), torzs);
  Felvesz(epito.kesz());
}

void Tablak::Felvesz(std::unique_ptr<Tabla_rek> tabla) {
  tabla->sorrend = tablak_.size();
  tabla->fejlec = kozos(std::move(tabla->fejlec));
  kulcs_be(tabla.get());
  tablak_.push_back(std::move(tabla));
}

std::size_t Tablak::Attributumok_hash::operator()(const Attributumok& a) const {
  std::uint64_t h = a->size();
  for (const std::string& nev : *a)
    h = (h ^ szoveg_hash(nev)) * 0x9E3779B97F4A7C15ULL;
  return static_cast<std::size_t>(h ^ (h >> 32));
}

// The catalogue's own copy of these attribute names.
Attributumok Tablak::kozos(Attributumok attributumok) {
  return *attributumok_.insert(std::move(attributumok)).first;
}

// Enters a table under its name, among the other tables of that name in
// catalogue order.
void Tablak::kulcs_be(Tabla_rek* tabla) {
  auto [it, uj] = nevek_.try_emplace(tabla->nev, Nevtarsak{tabla, nullptr});
  if (uj) return;
  Nevtarsak& nevtarsak = it->second;
  if (!nevtarsak.mind) {
    nevtarsak.mind = std::make_unique<std::set<Tabla_rek*, Sorrend_szerint>>();
    nevtarsak.mind->insert(nevtarsak.elso);
  }
  nevtarsak.mind->insert(tabla);
  nevtarsak.elso = *nevtarsak.mind->begin();
}

// Takes a table out of the index, before its name changes.
void Tablak::kulcs_ki(Tabla_rek* tabla) {
  auto it = nevek_.find(tabla->nev);
  Nevtarsak& nevtarsak = it->second;
  if (!nevtarsak.mind) {
    nevek_.erase(it);
    return;
  }
  nevtarsak.mind->erase(tabla);
  nevtarsak.elso = *nevtarsak.mind->begin();
}

Tabla_rek* Tablak::keres(const Nev& nev) const {
  auto it = nevek_.find(nev);
  return it == nevek_.end() ? nullptr : it->second.elso;
}

std::string Tablak::Sora(const Tabla_rek* tabla, std::size_t r) const {
  if (r == 0) return tabla->fejlecsor();
  std::string ki;
  std::size_t i = 0;
  sorszovegenkent(*tabla, [&](std::string_view sor) {
    if (++i == r) ki = sor;
  });
  return ki;
}

std::string Tablak::ertek(const Tabla_rek* tabla, std::size_t r, std::string_view operandus) const {
  if (ertekszo(operandus)) return std::string(operandus);
  const auto k = static_cast<std::size_t>(oszlop_vagy_utolso(*tabla, operandus));
  if (r == 0) return (*tabla->fejlec)[k];
  std::vector<std::string_view> cellak;
  const std::string sor = Sora(tabla, r);
  sor_cellai(sor, tabla->oszlopszam(), cellak);
  return std::string(cellak[k]);
}

std::string Tablak::Tabla_toString(const Nev& nev) const {
  std::ostringstream ki;
  {
    Kimenet kimenet(ki);
    Tabla_kiir(nev, kimenet);
  }
  return std::move(ki).str();
}

namespace {

std::size_t vesszok(std::string_view s) {
  return static_cast<std::size_t>(std::count(s.begin(), s.end(), ','));
}

// A product's rows whose texts are their factors' rows joined: for every
// combination of the first factors' rows, every row of the last factor after
// the same beginning.
void szorzat_kiir(const Tenyezok_sorai& sorok, Kimenet& ki) {
  const Sorindex& utolso = sorok.back();
  Kombinacio_szoveg szoveg(sorok);
  elotagonkent(sorok, [&](const std::vector<std::size_t>& szamok) {
    const std::string_view eleje = szoveg.eleje(szamok.data());
    for (std::size_t r = 0; r < utolso.size(); ++r) {
      const std::string_view sor = utolso[r];
      ki.ir(eleje, std::string_view(sor.data(), sor.size() + 1));  // with its "\n"
    }
  });
}

// The rows of a product or a table of combinations, written as they are
// produced, so that no more than one row is ever held.
void kombinaciok_kiir(const Tabla_rek& tabla, Kimenet& ki) {
  const auto sorok = tenyezok_sorai(tenyezoi(tabla));
  const bool potolni = potolni_kell(tabla);
  if (!potolni && std::holds_alternative<Szorzat>(tabla.sorok)) {
    szorzat_kiir(sorok, ki);
    return;
  }
  Kombinacio_szoveg szoveg(sorok);
  if (!potolni) {
    kombinaciokent(tabla, sorok, [&](const auto* szamok) {
      const std::string_view utolso = szoveg.utolso(szamok);
      ki.ir(szoveg.eleje(szamok), std::string_view(utolso.data(), utolso.size() + 1));
    });
    return;
  }
  const std::size_t kell = static_cast<std::size_t>(tabla.oszlopszam() - 1);
  kombinaciokent(tabla, sorok, [&](const auto* szamok) {
    const std::string_view eleje = szoveg.eleje(szamok), utolso = szoveg.utolso(szamok);
    ki.ir(eleje);
    ki.ir(utolso);
    for (std::size_t i = vesszok(eleje) + vesszok(utolso); i < kell; ++i)
      ki.ir(',');
    ki.ir('\n');
  });
}

}  // namespace

void Tablak::Tabla_kiir(const Nev& nev, Kimenet& ki) const {
  const Tabla_rek* tabla = Tabla_mut(nev);
  if (tabla == nullptr) {
    ki.ir(uzenet::nincs_tabla);
    ki.ir(nev);
    ki.ir('\n');
    return;
  }
  ki.ir(nev);
  ki.ir(tabla->fejlecsor());
  ki.ir('\n');
  if (const Tarolt* t = std::get_if<Tarolt>(&tabla->sorok)) {
    ki.ir(t->szoveg);
  } else if (tabla->folytonos()) {
    soronkent(*tabla, [&](std::string_view sor) {
      ki.ir(std::string_view(sor.data(), sor.size() + 1));  // with its "\n"
    });
  } else {
    kombinaciok_kiir(*tabla, ki);
  }
}

void Tablak::Eredmeny_kiir(const Nev& nev, Kimenet& ki) const {
  if (const Nev* hiba = Hiba(nev)) {
    ki.ir(*hiba);
    ki.ir('\n');
  } else {
    Tabla_kiir(nev, ki);
  }
}

// A new line starts with no failure marks (a fresh map: clearing one costs
// as much as the largest it ever was), and a chain of unions goes on only
// within a line, so the latest union's rows are let go.
void Tablak::Uj_sor() {
  hibak_ = {};
  unio_halmaza_ = {};
}

void Tablak::Hibas(const Nev& nev, Nev uzenet) {
  hibak_[nev] = std::move(uzenet);
}

void Tablak::Sikeres(const Nev& nev) {
  if (!hibak_.empty()) hibak_.erase(nev);
}

const Nev* Tablak::Hiba(const Nev& nev) const {
  if (hibak_.empty()) return nullptr;
  auto it = hibak_.find(nev);
  return it == hibak_.end() ? nullptr : &it->second;
}

bool ertekszo(std::string_view szoveg) {
  return !szoveg.empty() && (szoveg[0] == '\'' || (szoveg[0] >= '0' && szoveg[0] <= '9'));
}

int oszlop_vagy_utolso(const Tabla_rek& tabla, std::string_view nev) {
  auto it = std::find(tabla.fejlec->begin(), tabla.fejlec->end(), nev);
  if (it == tabla.fejlec->end()) return tabla.oszlopszam() - 1;
  return static_cast<int>(it - tabla.fejlec->begin());
}
