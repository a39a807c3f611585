// kulcsszavak.cpp — the keywords of the language as JSON.
#include "kulcsszavak.h"

#include <string>
#include <string_view>

#include "feltetel.h"
#include "json.h"
#include "muveletek.h"

namespace {

// A comma before every member of an object or array but its first.
void elvalaszt(std::string& ki) {
  // The last character alone decides, so `ki` must not be empty here; kulcsszavak_json starts it
  // with "{".
  if (ki.back() != '{' && ki.back() != '[') ki += ',';
}

// Leaves `ki` ending in ':', so the caller must append the value directly: a call of elvalaszt at
// that point would put a comma between key and value.
void nev(std::string& ki, std::string_view kulcs) {
  elvalaszt(ki);
  json_szoveg(ki, kulcs);
  ki += ':';
}

void mezo(std::string& ki, std::string_view kulcs, std::string_view ertek) {
  nev(ki, kulcs);
  json_szoveg(ki, ertek);
}

void mezo(std::string& ki, std::string_view kulcs, int ertek) {
  nev(ki, kulcs);
  ki += std::to_string(ertek);
}

void muvelet(std::string& ki, const Muvelet& m) {
  elvalaszt(ki);
  ki += '{';
  mezo(ki, "keyword", m.kulcsszo);
  mezo(ki, "recognised", m.felismert());
  mezo(ki, "prefix", m.nev_elotag.szoveg());
  mezo(ki, "tableOperands", m.tabla_operandusok());
  ki += '}';
}

void feltetel(std::string& ki, const Feltetel_kulcsszo& k) {
  elvalaszt(ki);
  ki += '{';
  mezo(ki, "keyword", k.szoveg);
  mezo(ki, "kind", k.osszehasonlito() ? "comparison" : "connective");
  mezo(ki, "arguments", k.argumentumok());
  ki += '}';
}

}  // namespace

// The "[" written right after a name keeps the first element from getting a comma, and the "]"
// that closes the operators makes the next nev put one before "conditions".
std::string kulcsszavak_json() {
  std::string ki = "{";
  nev(ki, "operators");
  ki += '[';
  for (const Muvelet& m : muveletek())
    muvelet(ki, m);
  ki += ']';
  nev(ki, "conditions");
  ki += '[';
  for (const Feltetel_kulcsszo& k : feltetel_kulcsszavai)
    feltetel(ki, k);
  return ki + "]}";
}
