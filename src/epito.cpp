// epito.cpp — cutting header texts, and the builders of stored and listed
// tables.
#include "epito.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "szoveg.h"

namespace {

std::string szokoz_nelkul(std::string_view s) {
  std::string ki(s);
  if (s.find(' ') != std::string_view::npos) std::erase(ki, ' ');
  return ki;
}

// The number of rows of a body text (rows ended by "\n"); nothing when some
// row holds fewer than `kell` commas.
std::optional<std::size_t> egesz_sorok_szama(std::string_view szoveg, std::size_t kell) {
  // Commas are counted per row and checked only at each "\n", so text after the last "\n" is
  // neither checked nor counted; torzs closes the last row before calling. With kell = 2,
  // "a,b,c\nd,e\n" gives nothing, because the second row has one comma. Extra commas are accepted,
  // and an empty text gives 0.
  std::size_t sorok = 0;
  std::size_t vesszok = 0;
  bool mind_egesz = true;
  vesszok_es_sorvegek(szoveg.data(), szoveg.data() + szoveg.size(), [&](const char* jel) {
    if (*jel == ',') {
      ++vesszok;
    } else {
      mind_egesz = mind_egesz && vesszok >= kell;
      vesszok = 0;
      ++sorok;
    }
    return true;
  });
  if (!mind_egesz) return std::nullopt;
  return sorok;
}

}  // namespace

namespace {

// The attribute names of a header: one between each pair of commas, blanks
// before a name skipped, a name ended by its first blank.
Attributumok attributumok_bontasa(std::string_view lista) {
  auto nevek = std::make_shared<std::vector<std::string>>();
  vesszonkent(lista, [&](std::string_view nev) {
    // For an empty or all-blank piece the search gives npos, which min turns into the piece's
    // length, so the name becomes empty instead of remove_prefix overrunning.
    nev.remove_prefix(std::min(nev.find_first_not_of(' '), nev.size()));
    nevek->emplace_back(nev.substr(0, nev.find(' ')));
    return true;
  });
  return nevek;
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
  // Without a "(" the whole text serves as both name and attribute list: "R" is a table R with one
  // attribute R. "R S(a, b c)" gives the name RS and the attributes a and b.
  std::string_view lista = nyito == std::string_view::npos ? szoveg : szoveg.substr(nyito + 1);
  if (zarojellel_zarul) lista.remove_suffix(1);
  return {Nev(szokoz_nelkul(szoveg.substr(0, nyito))), attributumok_bontasa(lista)};
}

Fejlec fejlec_bontas(Nev nev, std::string_view attributumok) {
  // Such a name is joined to the list and cut again as one text, so the split falls at the first
  // "(" of the whole, even one inside the name.
  if (nev.zarojeles() || nev.szokozos())
    return fejlec_bontas(nev.szoveg() + "(" + std::string(attributumok) + ")");
  return {std::move(nev), attributumok_bontasa(attributumok)};
}

Fejlec fejlec_bontas(Nev nev, const Tabla_rek& forras) {
  // The attribute list is shared with forras unless an attribute name holds a comma; cutting the
  // header text again makes "a,b" two attributes, so the column count can change.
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
  // Pads a short row: with three attributes "a" becomes "a,,". The header needs at least one
  // attribute, or size() - 1 wraps. The count is taken before append can move the buffer that
  // sorszoveg points into.
  szoveg_.append(hianyzo_vesszok(sorszoveg, tabla_->fejlec->size() - 1), ',');
  szoveg_.push_back('\n');
  ++sorok_;
}

void Tablaepito::torzs(std::string szoveg) {
  // A lone "\n" means no rows; counted as text it would be one empty row.
  if (szoveg == "\n") return;
  // The closing "\n" lets the last row be counted, and guarantees that find in the loop below
  // succeeds.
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

void Tablaepito::torzs(std::shared_ptr<const void> kozos, std::string_view szoveg,
                       std::size_t sorok, Vesszoszam vesszok) {
  // The text is kept in place, held alive by kozos, only if it needs no padding or closing "\n";
  // otherwise a copy goes through the other torzs. The row and comma counts are taken from the
  // caller unchecked.
  if (szoveg != "\n" && szoveg.ends_with('\n') &&
      vesszok.legkevesebb >= tabla_->fejlec->size() - 1) {
    tabla_->sorok = Tarolt{std::move(kozos), szoveg, sorok, vesszok.legtobb, {}};
    kozos_ = true;
    return;
  }
  torzs(std::string(szoveg));
}

std::unique_ptr<Tabla_rek> Tablaepito::kesz() {
  if (!kozos_) {
    auto tulaj = std::make_shared<const std::string>(std::move(szoveg_));
    // The view is taken after the string reaches its final place, since moving a short string
    // would leave an earlier view dangling.
    const std::string_view nezet = *tulaj;
    tabla_->sorok = Tarolt{std::move(tulaj), nezet, sorok_, Tarolt::nem_szamolt, {}};
  }
  return std::move(tabla_);
}

Listaepito::Listaepito(Fejlec fejlec) : tabla_(uj_tabla(std::move(fejlec))) {}

void Listaepito::sor(std::string_view sor, int forras_oszlopai) {
  const std::size_t kell = tabla_->fejlec->size() - 1;
  // A source with at least as many columns as this table skips the comma check.
  const std::size_t hiany = forras_oszlopai >= oszlopszam() ? 0 : hianyzo_vesszok(sor, kell);
  if (hiany == 0) {
    sorok_.push_back(sor);
    return;
  }
  // Only offsets are noted, because sajat_ may move as it grows; the empty entry pushed below
  // holds the row's place until kesz. The length leaves out the "\n".
  sajatok_.push_back({sorok_.size(), sajat_.size(), sor.size() + hiany});
  (sajat_ += sor).append(hiany, ',') += '\n';
  sorok_.push_back({});
}

void Listaepito::elotag(const Tabla_rek& forras) {
  // Only the address is kept and passed on to the finished table, so forras must outlive it.
  elotag_ = &forras;
}

std::unique_ptr<Tabla_rek> Listaepito::kesz() {
  Lista lista;
  lista.elotag = elotag_;
  lista.osszes = sorok_.size() + (elotag_ != nullptr ? elotag_->sorok_szama() : 0);
  if (!sajatok_.empty()) {
    // From here the padded text no longer moves, so the placeholders can be pointed into it; this
    // must precede moving sorok_ into the list.
    lista.sajat = std::make_shared<const std::string>(std::move(sajat_));
    for (const Sajat_sor& s : sajatok_)
      sorok_.beallit(s.sor, std::string_view(*lista.sajat).substr(s.kezdet, s.hossz));
  }
  lista.sorok = std::move(sorok_);
  tabla_->sorok = std::move(lista);
  return std::move(tabla_);
}
