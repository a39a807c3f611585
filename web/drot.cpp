// drot.cpp — the wire format's description as JSON, for the page (see
// drot.h).
#include "drot.h"

namespace drot {

namespace {

std::string_view fajta_neve(Fajta fajta) {
  switch (fajta) {
    case Fajta::number:
      return "number";
    case Fajta::count:
      return "count";
    case Fajta::text:
      return "text";
    case Fajta::utf8:
      return "utf8";
    case Fajta::numbers:
      return "numbers";
    case Fajta::texts:
      return "texts";
    case Fajta::records:
      return "records";
  }
  return {};
}

// The names here are plain identifiers: nothing in them needs escaping.
std::string idezve(std::string_view s) {
  return "\"" + std::string(s) + "\"";
}

std::string puffer(std::string_view nev, bool szavak) {
  return "{\"name\":" + idezve(nev) + ",\"unit\":" + idezve(szavak ? "word" : "byte") + "}";
}

std::string mezo(const Mezo& m) {
  std::string json = "{\"name\":" + idezve(m.nev) + ",\"kind\":" + idezve(fajta_neve(m.fajta));
  if (!m.rekord.empty()) json += ",\"of\":" + idezve(m.rekord);
  return json + "}";
}

// The parts joined by "," between the two brackets of `zarojelek`.
std::string felsorol(const std::vector<std::string>& reszek, std::string_view zarojelek) {
  std::string json(1, zarojelek[0]);
  for (const std::string& resz : reszek) {
    if (json.size() > 1) json += ",";
    json += resz;
  }
  return json + zarojelek[1];
}

}  // namespace

std::string leiras() {
  std::vector<std::string> pufferek, rekordok;
  for (const Puffer& p : tarak)
    pufferek.push_back(puffer(p.nev, p.szavak));
  for (const Rekordfajta* r : rekordfajtak) {
    pufferek.push_back(puffer(r->nev, true));
    std::vector<std::string> mezok;
    for (const Mezo& m : r->mezok)
      mezok.push_back(mezo(m));
    rekordok.push_back(idezve(r->nev) + ":" + felsorol(mezok, "[]"));
  }
  return "{\"buffers\":" + felsorol(pufferek, "[]") + ",\"records\":" + felsorol(rekordok, "{}") +
         "}";
}

}  // namespace drot
