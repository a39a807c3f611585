// kiszedes.cpp — escaping for LaTeX and Markdown.
#include "kiszedes.h"

#include <algorithm>

namespace {

std::string_view latex_jele(char c) {
  switch (c) {
    case '_':
      return "\\_";
    case '&':
      return "\\&";
    case '%':
      return "\\%";
    case '#':
      return "\\#";
    case '$':
      return "\\$";
    case '{':
      return "\\{";
    case '}':
      return "\\}";
    case '~':
      return "\\textasciitilde{}";
    case '^':
      return "\\textasciicircum{}";
    case '\\':
      return "\\textbackslash{}";
    default:
      return {};
  }
}

// Whether the T1 fonts join `elso` with a `masodik` after it into one sign.
bool osszeolvad(char elso, char masodik) {
  if (elso == '!' || elso == '?') return masodik == '`';
  return elso == masodik && std::string_view("-'`,<>").find(elso) != std::string_view::npos;
}

}  // namespace

std::string latex_szoveg(std::string_view szoveg) {
  std::string ki;
  ki.reserve(szoveg.size());
  for (std::size_t i = 0; i < szoveg.size(); ++i) {
    const std::string_view jel = latex_jele(szoveg[i]);
    if (jel.empty())
      ki += szoveg[i];
    else
      ki += jel;
    if (i + 1 < szoveg.size() && osszeolvad(szoveg[i], szoveg[i + 1])) ki += "{}";
  }
  return ki;
}

std::string latex_cella(std::string_view szoveg) {
  std::string ki;
  ki.reserve(szoveg.size());
  std::size_t eleje = 0;
  for (std::size_t i = 0; i <= szoveg.size(); ++i) {
    if (i < szoveg.size() && szoveg[i] != '\'' && szoveg[i] != '`') continue;
    ki += latex_szoveg(szoveg.substr(eleje, i - eleje));
    if (i < szoveg.size()) ki += szoveg[i] == '\'' ? "\\textquotesingle{}" : "\\textasciigrave{}";
    eleje = i + 1;
  }
  return ki;
}

std::string markdown_szoveg(std::string_view szoveg) {
  // Inline markup a table cell could hold: emphasis, code, links, raw HTML,
  // the cell's border, strikethrough, entities and GitHub's inline maths.
  constexpr std::string_view jelolok = "\\`*_[]<>|~&$";
  std::string ki;
  ki.reserve(szoveg.size());
  for (std::size_t i = 0; i < szoveg.size(); ++i) {
    const char c = szoveg[i];
    if (c == ' ' && (i == 0 || i + 1 == szoveg.size())) {
      ki += "&#32;";
      continue;
    }
    if (jelolok.find(c) != std::string_view::npos) ki += '\\';
    ki += c;
  }
  return ki;
}

std::string markdown_kod(std::string_view szoveg) {
  std::size_t leghosszabb = 0, futam = 0;
  for (char c : szoveg) {
    futam = c == '`' ? futam + 1 : 0;
    leghosszabb = std::max(leghosszabb, futam);
  }
  const std::string keret(leghosszabb + 1, '`');
  // A blank inside the fence keeps a backtick at either end apart from it.
  const bool szokoz = !szoveg.empty() && (szoveg.front() == '`' || szoveg.back() == '`');
  std::string ki = keret;
  if (szokoz) ki += ' ';
  ki += szoveg;
  if (szokoz) ki += ' ';
  ki += keret;
  return ki;
}
