// kodblokkok.cpp — finding fenced code blocks and headings in Markdown.
#include "kodblokkok.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace {

bool ures_sor(std::string_view s) {
  return s.find_first_not_of(" \t") == std::string_view::npos;
}

std::string_view vagott(std::string_view s) {
  const std::size_t eleje = s.find_first_not_of(" \t");
  if (eleje == std::string_view::npos) return {};
  return s.substr(eleje, s.find_last_not_of(" \t") + 1 - eleje);
}

// The columns of leading blanks (a tab counts four).
std::size_t behuzas(std::string_view s) {
  std::size_t oszlop = 0;
  for (char c : s) {
    if (c == ' ')
      oszlop += 1;
    else if (c == '\t')
      oszlop += 4;
    else
      break;
  }
  return oszlop;
}

// `s` without up to `oszlopok` columns of leading blanks.
std::string_view behuzas_nelkul(std::string_view s, std::size_t oszlopok) {
  std::size_t i = 0, oszlop = 0;
  while (i < s.size() && oszlop < oszlopok && (s[i] == ' ' || s[i] == '\t')) {
    oszlop += s[i] == '\t' ? 4 : 1;
    ++i;
  }
  return s.substr(i);
}

// `s` without `db` block-quote markers (each: up to three blanks, ">", and
// one optional blank), or nothing when it holds fewer.
std::optional<std::string_view> idezojelek_nelkul(std::string_view s, std::size_t db) {
  for (; db > 0; --db) {
    const std::string_view t = behuzas_nelkul(s, 3);
    if (t.empty() || t[0] != '>') return std::nullopt;
    s = t.substr(t.size() > 1 && t[1] == ' ' ? 2 : 1);
  }
  return s;
}

// How many block-quote markers start `s`, and the rest after them.
std::size_t idezet_melysege(std::string_view& s) {
  std::size_t db = 0;
  while (std::optional<std::string_view> beljebb = idezojelek_nelkul(s, 1)) {
    s = *beljebb;
    ++db;
  }
  return db;
}

// The width of a list item's marker with the blanks after it ("- ", "12. "),
// or 0 when `s` starts with none.
std::size_t listajel(std::string_view s) {
  std::size_t i = 0;
  if (!s.empty() && (s[0] == '-' || s[0] == '+' || s[0] == '*')) {
    i = 1;
  } else {
    while (i < s.size() && i < 9 && s[i] >= '0' && s[i] <= '9')
      ++i;
    if (i == 0 || i >= s.size() || (s[i] != '.' && s[i] != ')')) return 0;
    ++i;
  }
  if (i == s.size()) return i + 1;
  const std::size_t szokozok = behuzas(s.substr(i));
  if (szokozok == 0) return 0;
  return i + (szokozok > 4 ? 1 : szokozok);
}

struct Kerites {
  char jel;
  std::size_t hossz;
  std::string_view utana;
};

// A fence of three or more backticks or tildes at the start of `s`.
std::optional<Kerites> kerites(std::string_view s) {
  if (s.empty() || (s[0] != '`' && s[0] != '~')) return std::nullopt;
  const std::size_t hossz = std::min(s.find_first_not_of(s[0]), s.size());
  if (hossz < 3) return std::nullopt;
  return Kerites{s[0], hossz, s.substr(hossz)};
}

std::optional<std::string> atx_cim(std::string_view s) {
  const std::size_t kettos = std::min(s.find_first_not_of('#'), s.size());
  if (kettos == 0 || kettos > 6) return std::nullopt;
  if (kettos < s.size() && s[kettos] != ' ' && s[kettos] != '\t') return std::nullopt;
  std::string_view cim = vagott(s.substr(kettos));
  const std::size_t zaro = cim.find_last_not_of('#');
  if (zaro == std::string_view::npos)
    cim = {};
  else if (zaro + 1 < cim.size() && (cim[zaro] == ' ' || cim[zaro] == '\t'))
    cim = vagott(cim.substr(0, zaro + 1));
  return std::string(cim);
}

bool setext_alahuzas(std::string_view s) {
  const std::string_view t = vagott(s);
  return !t.empty() && (t[0] == '=' || t[0] == '-') &&
         t.find_first_not_of(t[0]) == std::string_view::npos;
}

// The scan: the containers of the current line, and the block being read.
class Olvaso {
 public:
  explicit Olvaso(std::vector<Kodblokk>& blokkok) : blokkok_(blokkok) {}

  void sor(std::size_t szam, std::string_view s) {
    if (nyitott_ && blokkban(szam, s)) return;
    nyitott_ = false;
    proza(szam, s);
  }
  void vege() {
    if (nyitott_) blokkok_.back().lezart = false;
  }

 private:
  bool blokkban(std::size_t szam, std::string_view s);
  void proza(std::size_t szam, std::string_view s);
  void nyit(std::size_t szam, const Kerites& k, std::size_t behuzva);

  std::vector<Kodblokk>& blokkok_;
  std::size_t idezet_ = 0;
  std::vector<std::size_t> listak_;  // the content columns of the open list items
  std::string cim_, bekezdes_;
  // The open block: its fence, its indent, and its container.
  bool nyitott_ = false;
  Kerites kerites_{};
  std::size_t behuzas_ = 0, blokk_idezet_ = 0, blokk_oszlop_ = 0;
};

// A line while a block is open: whether it still belongs to it.
bool Olvaso::blokkban(std::size_t szam, std::string_view s) {
  const std::optional<std::string_view> belul = idezojelek_nelkul(s, blokk_idezet_);
  if (!belul) return false;
  Kodblokk& b = blokkok_.back();
  if (!ures_sor(*belul) && behuzas(*belul) < blokk_oszlop_) return false;
  const std::string_view t = behuzas_nelkul(*belul, blokk_oszlop_);
  b.utolso_sor = szam;
  if (behuzas(t) <= 3) {
    const std::optional<Kerites> zaro = kerites(behuzas_nelkul(t, 3));
    if (zaro && zaro->jel == kerites_.jel && zaro->hossz >= kerites_.hossz &&
        ures_sor(zaro->utana)) {
      nyitott_ = false;
      b.zaro_kerites = true;
      return true;
    }
  }
  b.tartalom.emplace_back(behuzas_nelkul(t, behuzas_));
  return true;
}

void Olvaso::nyit(std::size_t szam, const Kerites& k, std::size_t behuzva) {
  Kodblokk b;
  b.nyito_sor = b.utolso_sor = szam;
  b.info = vagott(k.utana);
  b.cim = cim_;
  blokkok_.push_back(std::move(b));
  nyitott_ = true;
  kerites_ = k;
  behuzas_ = behuzva;
  blokk_idezet_ = idezet_;
  blokk_oszlop_ = listak_.empty() ? 0 : listak_.back();
}

void Olvaso::proza(std::size_t szam, std::string_view s) {
  const std::size_t idezet = idezet_melysege(s);
  if (idezet != idezet_) listak_.clear();
  idezet_ = idezet;
  if (ures_sor(s)) {
    bekezdes_.clear();
    return;
  }
  const std::size_t oszlop = behuzas(s);
  while (!listak_.empty() && listak_.back() > oszlop)
    listak_.pop_back();
  std::size_t alap = listak_.empty() ? 0 : listak_.back();
  std::string_view t = behuzas_nelkul(s, oszlop);
  std::size_t relativ = oszlop - alap;
  while (relativ <= 3) {
    const std::size_t jel = listajel(t);
    if (jel == 0) break;
    alap += relativ + jel;
    listak_.push_back(alap);
    t = t.substr(std::min(jel, t.size()));
    relativ = 0;
    bekezdes_.clear();
  }
  if (relativ > 3) return;  // an indented code block, or a paragraph's continuation
  if (const std::optional<Kerites> k = kerites(t);
      k && (k->jel == '~' || k->utana.find('`') == std::string_view::npos)) {
    nyit(szam, *k, relativ);
  } else if (std::optional<std::string> cim = atx_cim(t)) {
    cim_ = std::move(*cim);
  } else if (!bekezdes_.empty() && setext_alahuzas(t)) {
    cim_ = std::exchange(bekezdes_, {});
    return;
  } else {
    bekezdes_ = vagott(t);
    return;
  }
  bekezdes_.clear();
}

}  // namespace

std::vector<std::string_view> szoveg_sorai(std::string_view szoveg) {
  if (szoveg.starts_with("\xEF\xBB\xBF")) szoveg.remove_prefix(3);
  std::vector<std::string_view> sorok;
  while (!szoveg.empty()) {
    const std::size_t vege = std::min(szoveg.find('\n'), szoveg.size());
    std::string_view sor = szoveg.substr(0, vege);
    if (vege < szoveg.size() && sor.ends_with('\r')) sor.remove_suffix(1);
    sorok.push_back(sor);
    szoveg.remove_prefix(std::min(vege + 1, szoveg.size()));
  }
  return sorok;
}

std::vector<Kodblokk> kodblokkok(const std::vector<std::string_view>& sorok) {
  std::vector<Kodblokk> blokkok;
  Olvaso olvaso(blokkok);
  for (std::size_t i = 0; i < sorok.size(); ++i)
    olvaso.sor(i + 1, sorok[i]);
  olvaso.vege();
  return blokkok;
}
