// The keyword lists the playground reads: well-formed JSON of exactly the
// shape it expects, listing the operator table's rows and the condition
// keywords, each in the engine's order.
#include "kulcsszavak.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "feltetel.h"
#include "muveletek.h"

namespace {

using Ertek = std::variant<std::string, int>;
using Objektum = std::vector<std::pair<std::string, Ertek>>;  // members in their order

// A strict reader of JSON objects whose members are strings and small
// numbers, and of arrays of such objects; anything else is an error.
class Olvaso {
 public:
  explicit Olvaso(std::string_view s) : s_(s) {}

  void var(char c) {
    if (!jon(c)) throw std::runtime_error("expected " + std::string(1, c) + " at " + hely());
    ++i_;
  }
  bool jon(char c) const { return i_ < s_.size() && s_[i_] == c; }
  bool vege() const { return i_ == s_.size(); }

  std::string szoveg() {
    var('"');
    std::string ki;
    while (!jon('"')) {
      if (vege() || static_cast<unsigned char>(s_[i_]) < 0x20)
        throw std::runtime_error("unterminated string at " + hely());
      if (jon('\\')) ++i_;  // an escaped quote or backslash: the keywords need no other
      ki += s_.at(i_++);
    }
    var('"');
    return ki;
  }

  std::vector<Objektum> objektumok() {
    std::vector<Objektum> ki;
    var('[');
    while (!jon(']')) {
      if (!ki.empty()) var(',');
      ki.push_back(objektum());
    }
    var(']');
    return ki;
  }

 private:
  Objektum objektum() {
    Objektum ki;
    var('{');
    while (!jon('}')) {
      if (!ki.empty()) var(',');
      std::string kulcs = szoveg();
      var(':');
      ki.emplace_back(std::move(kulcs), jon('"') ? Ertek(szoveg()) : Ertek(szam()));
    }
    var('}');
    return ki;
  }

  int szam() {
    const std::size_t eleje = i_;
    while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9')
      ++i_;
    if (i_ == eleje || i_ - eleje > 6) throw std::runtime_error("expected a number at " + hely());
    return std::stoi(std::string(s_.substr(eleje, i_ - eleje)));
  }

  std::string hely() const { return std::to_string(i_) + ": " + std::string(s_.substr(i_, 20)); }

  std::string_view s_;
  std::size_t i_ = 0;
};

struct Listak {
  std::vector<Objektum> muveletek, feltetelek;
};

Listak olvas(const std::string& json) {
  Olvaso o(json);
  Listak ki;
  o.var('{');
  if (o.szoveg() != "operators") throw std::runtime_error("operators first");
  o.var(':');
  ki.muveletek = o.objektumok();
  o.var(',');
  if (o.szoveg() != "conditions") throw std::runtime_error("conditions second");
  o.var(':');
  ki.feltetelek = o.objektumok();
  o.var('}');
  if (!o.vege()) throw std::runtime_error("text after the object");
  return ki;
}

TEST(Kulcsszavak, ListTheOperatorTableInOrder) {
  const Listak listak = olvas(kulcsszavak_json());
  ASSERT_EQ(listak.muveletek.size(), muveletek().size());
  for (std::size_t i = 0; i < muveletek().size(); ++i) {
    const Muvelet& m = muveletek()[i];
    const Objektum vart = {{"keyword", std::string(m.kulcsszo)},
                           {"recognised", std::string(m.felismert())},
                           {"prefix", m.nev_elotag.szoveg()},
                           {"tableOperands", m.tabla_operandusok()}};
    EXPECT_EQ(listak.muveletek[i], vart) << m.kulcsszo;
  }
}

TEST(Kulcsszavak, ListTheConditionKeywordsInOrder) {
  const Listak listak = olvas(kulcsszavak_json());
  ASSERT_EQ(listak.feltetelek.size(), std::size(feltetel_kulcsszavai));
  for (std::size_t i = 0; i < std::size(feltetel_kulcsszavai); ++i) {
    const Feltetel_kulcsszo& k = feltetel_kulcsszavai[i];
    const Objektum vart = {{"keyword", std::string(k.szoveg)},
                           {"kind", k.osszehasonlito() ? "comparison" : "connective"},
                           {"arguments", k.argumentumok()}};
    EXPECT_EQ(listak.feltetelek[i], vart) << k.szoveg;
  }
}

// What the page shows of a few keywords, written out: the lists above
// compare with the tables, this with the language.
TEST(Kulcsszavak, DescribeTheLanguage) {
  const std::string json = kulcsszavak_json();
  for (const char* resz :
       {R"({"keyword":"union","recognised":"unio","prefix":"unio","tableOperands":2})",
        R"({"keyword":"select","recognised":"sele","prefix":"kivalasztas","tableOperands":1})",
        R"({"keyword":"rename","recognised":"rena","prefix":"","tableOperands":1})",
        R"({"keyword":"EQ","kind":"comparison","arguments":2})",
        R"({"keyword":"NOT","kind":"connective","arguments":1})",
        R"({"keyword":"OR","kind":"connective","arguments":2})"})
    EXPECT_NE(json.find(resz), std::string::npos) << resz;
}

}  // namespace
