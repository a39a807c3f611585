// keplet.cpp — writing a recorded line as a formula.
//
// Both trees (the line's operators, a condition's connectives) are written
// by one loop over a list of pending pieces, without recursion: a node
// unfolds into its pieces (texts, and its operands with the least level
// they may have without brackets) in place of itself.
#include "keplet.h"

#include <string_view>
#include <vector>

#include "feltetel.h"
#include "kifejezesfa.h"
#include "kiszedes.h"
#include "kodlap.h"
#include "muveletek.h"

namespace {

constexpr std::size_t nincs_csomopont = static_cast<std::size_t>(-1);

// A piece of a formula: a text, or the node of an operand that takes
// brackets when its own level is below `legalabb`.
struct Darab {
  std::string szoveg;
  std::size_t csomopont = nincs_csomopont;
  int legalabb = 0;
};

// A node unfolded: how tightly it binds, and its pieces in writing order.
struct Kibontas {
  int szint;
  std::vector<Darab> darabok;
};

// The levels: a higher one binds tighter. An operator between two tables
// binds as its row of the operator table says, always below one that takes
// a single table.
namespace szint {
constexpr int egyvaltozos = 3;
constexpr int vagy = 1, es = 2, osszehasonlitas = 3, tagadas = 4;
}  // namespace szint

// Writes the formula of `gyoker`; `kibont` unfolds a node, or gives nothing
// for a node that has no formula, and then neither has the whole.
template <class Kibont>
std::optional<std::string> kiir(std::size_t gyoker, Kibont&& kibont) {
  std::string ki;
  std::vector<Darab> hatra{{{}, gyoker, 0}};
  while (!hatra.empty()) {
    Darab d = std::move(hatra.back());
    hatra.pop_back();
    if (d.csomopont == nincs_csomopont) {
      ki += d.szoveg;
      continue;
    }
    std::optional<Kibontas> k = kibont(d.csomopont);
    if (!k) return std::nullopt;
    const bool zarojel = k->szint < d.legalabb;
    if (zarojel) hatra.push_back({")"});
    for (auto it = k->darabok.rbegin(); it != k->darabok.rend(); ++it)
      hatra.push_back(std::move(*it));
    if (zarojel) hatra.push_back({"("});
  }
  return ki;
}

// A name or a literal as written: letters and digits upright, anything
// else as text.
std::string nev(std::string_view cp1250) {
  const bool egyszeru =
      !cp1250.empty() && cp1250.find_first_not_of(
                             "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                             "0123456789") == std::string_view::npos;
  if (egyszeru) return "\\mathrm{" + std::string(cp1250) + "}";
  return "\\text{" + latex_szoveg(utf8_ba(cp1250)) + "}";
}

// The names of a comma-separated list, each written as a name.
std::string lista(std::string_view cp1250) {
  std::string ki;
  for (std::size_t eleje = 0;;) {
    const std::size_t vesszo = cp1250.find(',', eleje);
    ki += nev(cp1250.substr(eleje, vesszo - eleje));
    if (vesszo == std::string_view::npos) return ki;
    ki += ",";
    eleje = vesszo + 1;
  }
}

// A rename's new header: the name, then its attributes in brackets when
// they are given.
std::string uj_fejlec(std::string_view cp1250) {
  const std::size_t nyito = cp1250.find('(');
  if (nyito == std::string_view::npos) return nev(cp1250);
  const std::string_view attributumok = cp1250.substr(nyito + 1);
  return nev(cp1250.substr(0, nyito)) + "(" +
         lista(attributumok.substr(0, attributumok.find(')'))) + ")";
}

// A comparison's sign; the connectives are written by their own nodes.
std::string_view osszehasonlito_jel(Feltetel_muvelet m) {
  switch (m) {
    case Feltetel_muvelet::EQ:
      return " = ";
    case Feltetel_muvelet::NEQ:
      return " \\neq ";
    case Feltetel_muvelet::LT:
      return " < ";
    case Feltetel_muvelet::GT:
      return " > ";
    case Feltetel_muvelet::LTE:
      return " \\leq ";
    case Feltetel_muvelet::GTE:
      return " \\geq ";
    case Feltetel_muvelet::AND:
    case Feltetel_muvelet::OR:
    case Feltetel_muvelet::NOT:
      break;
  }
  return {};
}

Kibontas feltetel_csomopont(const Feltetel_fa& fa, std::size_t i) {
  const Feltetel_fa::Csomopont& cs = fa.csomopontok[i];
  switch (kulcsszo_sora(cs.muvelet).fajta) {
    case Feltetel_fajta::osszehasonlitas: {
      const Feltetel_fa::Osszehasonlitas& o = fa.osszehasonlitasok[cs.elso];
      return {
          szint::osszehasonlitas,
          {{nev(o.bal.szoveg) + std::string(osszehasonlito_jel(cs.muvelet)) + nev(o.jobb.szoveg)}}};
    }
    case Feltetel_fajta::es:
      return {szint::es, {{{}, cs.elso, szint::es}, {" \\land "}, {{}, cs.masodik, szint::es}}};
    case Feltetel_fajta::vagy:
      return {szint::vagy,
              {{{}, cs.elso, szint::vagy}, {" \\lor "}, {{}, cs.masodik, szint::vagy}}};
    case Feltetel_fajta::tagadas:
      return {szint::tagadas, {{"\\lnot "}, {{}, cs.elso, szint::tagadas}}};
  }
  return {};
}

// An operator applied to its operands, which are the node's children: as
// the operator table says it is written.
std::optional<Kibontas> muvelet_csomopont(const Fa_csomopont& cs) {
  const Muvelet& m = *cs.muvelet;
  const std::vector<std::size_t>& g = cs.gyerekek;
  const std::string jel(m.jeloles.jel);
  const std::string argumentum = cs.argumentum.szoveg();
  auto egyvaltozos = [&](const std::string& also) {
    return Kibontas{szint::egyvaltozos, {{jel + "_{" + also + "}("}, {{}, g[0], 0}, {")"}}};
  };
  switch (m.masodik) {
    case Muvelet::Argumentum::tabla: {
      const int kotes = m.jeloles.kotes;
      return Kibontas{kotes,
                      {{{}, g[0], kotes},
                       {" " + jel + " "},
                       {{}, g[1], m.jeloles.tarsithato ? kotes : kotes + 1}}};
    }
    case Muvelet::Argumentum::attributumok:
      return egyvaltozos(lista(argumentum));
    case Muvelet::Argumentum::fejlec:
      return egyvaltozos(uj_fejlec(argumentum));
    case Muvelet::Argumentum::feltetel: {
      const std::optional<std::string> feltetel = feltetel_keplete(argumentum);
      if (!feltetel) return std::nullopt;
      return egyvaltozos(*feltetel);
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> feltetel_keplete(std::string_view feltetel) {
  const std::optional<Feltetel_fa> fa = feltetel_szerkezete(feltetel);
  if (!fa || fa->csomopontok.empty()) return std::nullopt;
  return kiir(fa->csomopontok.size() - 1,
              [&](std::size_t i) -> std::optional<Kibontas> { return feltetel_csomopont(*fa, i); });
}

std::optional<std::string> keplet(const Kifejezesfa& fa, std::size_t gyoker) {
  const std::vector<Fa_csomopont>& csomopontok = fa.csomopontok();
  const Fa_csomopont& gy = csomopontok[gyoker];
  // A root without an operator is the name the line delivered: a table's
  // name, or a line the engine could not read.
  if (gy.muvelet == nullptr && (gy.uzenet || gy.tabla == nullptr || !gy.gyerekek.empty()))
    return std::nullopt;
  return kiir(gyoker, [&](std::size_t i) -> std::optional<Kibontas> {
    const Fa_csomopont& cs = csomopontok[i];
    if (cs.muvelet == nullptr) return Kibontas{szint::egyvaltozos, {{nev(cs.nev.szoveg())}}};
    if (cs.gyerekek.size() != static_cast<std::size_t>(cs.muvelet->tabla_operandusok()))
      return std::nullopt;
    return muvelet_csomopont(cs);
  });
}
