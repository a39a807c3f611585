// diakpeldany.cpp — making a student copy of a sheet.
#include "diakpeldany.h"

#include <vector>

#include "kivonat.h"

namespace {

// The opening fence line with digest=HEX as its info string's last option,
// in place of any digest it had.
std::string kivonattal(std::string_view sor, const std::string& kivonat) {
  std::string s(sor);
  if (const std::size_t regi = s.find(" digest="); regi != std::string::npos)
    s.erase(regi, s.find(' ', regi + 1) - regi);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
    s.pop_back();
  return s + " digest=" + kivonat;
}

// The prose lines without their HTML comments; a comment may span lines,
// and a line that held nothing but comment goes.
void megjegyzesek_nelkul(std::vector<std::string>& sorok, const std::vector<bool>& kodban,
                         std::vector<bool>& torolt) {
  bool megjegyzesben = false;
  for (std::size_t i = 0; i < sorok.size(); ++i) {
    if (kodban[i] || torolt[i]) continue;
    const bool volt_szoveg = !sorok[i].empty();
    std::string ki;
    std::string_view s = sorok[i];
    while (!s.empty()) {
      const std::size_t jel = s.find(megjegyzesben ? "-->" : "<!--");
      if (!megjegyzesben) ki += s.substr(0, jel);
      if (jel == std::string_view::npos) break;
      s.remove_prefix(jel + (megjegyzesben ? 3 : 4));
      megjegyzesben = !megjegyzesben;
    }
    if (volt_szoveg && ki.find_first_not_of(" \t") == std::string::npos && ki != sorok[i])
      torolt[i] = true;
    sorok[i] = std::move(ki);
  }
}

// The lines kept; where lines were dropped between two empty ones, one
// empty line stands for them.
std::string osszerakva(const std::vector<std::string>& sorok, const std::vector<bool>& torolt) {
  std::string ki;
  bool elotte_ures = false, kihagyott = false;
  for (std::size_t i = 0; i < sorok.size(); ++i) {
    if (torolt[i]) {
      kihagyott = true;
      continue;
    }
    const bool ures = sorok[i].empty();
    if (!(ures && elotte_ures && kihagyott)) (ki += sorok[i]) += '\n';
    elotte_ures = ures;
    kihagyott = false;
  }
  return ki;
}

bool maradt_titok(const std::string& szoveg) {
  for (const std::string& szerep : lapot_olvas(szoveg).szerepek)
    if (szerep == "hidden" || szerep == "wrong") return true;
  return false;
}

}  // namespace

std::variant<std::string, Diakpeldany_hiba> diakpeldany(std::string_view utf8, const Ertekelo& e) {
  const Feladatlap& lap = e.lap();
  std::vector<std::string> sorok;
  for (std::string_view s : szoveg_sorai(utf8))
    sorok.emplace_back(s);
  std::vector<bool> torolt(sorok.size(), false), kodban(sorok.size(), false);
  std::size_t valasz = 0;
  for (std::size_t b = 0; b < lap.blokkok.size(); ++b) {
    const Kodblokk& k = lap.blokkok[b];
    const std::string& szerep = lap.szerepek[b];
    for (std::size_t i = k.nyito_sor; i <= k.utolso_sor; ++i)
      kodban[i - 1] = true;
    if (szerep == "hidden" || szerep == "wrong") {
      for (std::size_t i = k.nyito_sor; i <= k.utolso_sor; ++i)
        torolt[i - 1] = true;
    } else if (szerep == "answer") {
      const Feladat& f = lap.feladatok[valasz++];
      sorok[k.nyito_sor - 1] =
          kivonattal(sorok[k.nyito_sor - 1], eredmeny_kivonata(lap, f, e.referencia(f, 0)));
      for (std::size_t i = k.nyito_sor + 1; i <= k.utolso_sor - (k.zaro_kerites ? 1 : 0); ++i)
        torolt[i - 1] = true;
    }
  }
  megjegyzesek_nelkul(sorok, kodban, torolt);
  std::string ki = osszerakva(sorok, torolt);
  if (maradt_titok(ki))
    return Diakpeldany_hiba{"a hidden or wrong block would survive in the student copy"};
  return ki;
}
