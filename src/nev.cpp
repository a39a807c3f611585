// nev.cpp — names of tables and results: immutable texts that share their
// parts.
#include "nev.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace {

// The hash of a name is its bytes read as the digits of a number in base
// `alap`, modulo the prime 2^61 - 1: the hash of two names one after the
// other follows from theirs, their lengths and nothing else. Equal hashes do
// not make names equal: their bytes are compared too. The test build
// compiles this with a base that makes many different names collide.
constexpr std::uint64_t modulus = (std::uint64_t{1} << 61) - 1;
#ifdef RELALG_GYENGE_NEVHASH
constexpr std::uint64_t alap = 1;  // every anagram collides
#else
constexpr std::uint64_t alap = 0x1F3A9C5B7E2D4F61ULL % modulus;
#endif

std::uint64_t modulo(std::uint64_t x) {
  x = (x & modulus) + (x >> 61);
  return x >= modulus ? x - modulus : x;
}

// a * b modulo 2^61 - 1, for a and b below it: from the 128-bit product
// where the compiler has one, else from 32-bit halves.
#ifdef __SIZEOF_INT128__
__extension__ using Szorzat128 = unsigned __int128;
std::uint64_t szoroz(std::uint64_t a, std::uint64_t b) {
  const Szorzat128 p = static_cast<Szorzat128>(a) * b;
  return modulo((static_cast<std::uint64_t>(p) & modulus) + static_cast<std::uint64_t>(p >> 61));
}
#else
std::uint64_t szoroz(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t a_also = a & 0xFFFFFFFFu, a_felso = a >> 32;
  const std::uint64_t b_also = b & 0xFFFFFFFFu, b_felso = b >> 32;
  // a * b = felso * 2^64 + kozep * 2^32 + also, with 2^61 = 1 and so
  // 2^64 = 8 modulo the prime.
  const std::uint64_t felso = a_felso * b_felso;                    // below 2^58
  const std::uint64_t kozep = a_felso * b_also + a_also * b_felso;  // below 2^62
  const std::uint64_t also = a_also * b_also;                       // below 2^64
  // kozep * 2^32 = (kozep >> 29) * 2^61 + (kozep & (2^29 - 1)) * 2^32
  const std::uint64_t kozep_resz = (kozep >> 29) + ((kozep & ((std::uint64_t{1} << 29) - 1)) << 32);
  return modulo(modulo(felso << 3) + kozep_resz + modulo(also));
}
#endif

// alap to the power n, modulo the prime.
std::uint64_t hatvany(std::size_t n) {
  std::uint64_t ki = 1, x = alap;
  for (; n > 0; n >>= 1, x = szoroz(x, x))
    if (n & 1) ki = szoroz(ki, x);
  return ki;
}

}  // namespace

std::shared_ptr<const Nev::Csomopont> Nev::level(std::string_view szoveg) {
  auto cs = std::make_shared<Csomopont>();
  cs->hossz = szoveg.size();
  cs->szoveg.assign(szoveg);
  bool zarojeles = false, szokozos = false;
  for (unsigned char c : szoveg) {
    cs->h = modulo(szoroz(cs->h, alap) + c);
    zarojeles |= (c == '(') | (c == ')');
    szokozos |= c == ' ';
  }
  cs->zarojeles = zarojeles;
  cs->szokozos = szokozos;
  cs->hatvany = hatvany(szoveg.size());
  cs->elso_sorveg = szoveg.find('\n');
  return cs;
}

// Releasing a name releases the parts that only it held, and theirs: a walk
// with a stack of its own, since names nest to any depth. Only a part held
// only here that has parts of its own waits on the stack, and it gives them
// up before it goes, so no release that the walk sets off walks itself;
// the others are let go at once, and most names never need the stack.
Nev::Csomopont::~Csomopont() {
  if (reszek_szama == 0) return;
  std::vector<std::shared_ptr<const Csomopont>> hatra;
  auto elenged = [&](std::shared_ptr<const Csomopont>& resz) {
    if (resz && resz.use_count() == 1 && resz->reszek_szama > 0)
      hatra.push_back(std::move(resz));
    else
      resz.reset();
  };
  for (auto& resz : reszek)
    elenged(resz);
  while (!hatra.empty()) {
    const std::shared_ptr<const Csomopont> cs = std::move(hatra.back());
    hatra.pop_back();
    Csomopont& utolso = const_cast<Csomopont&>(*cs);  // made non-const, held only here
    for (auto& resz : utolso.reszek)
      elenged(resz);
    utolso.reszek_szama = 0;
  }
}

Nev::Nev() {
  static const std::shared_ptr<const Csomopont> ures = level({});
  cs_ = ures;
}

Nev::Nev(std::string_view szoveg) : cs_(szoveg.empty() ? Nev().cs_ : level(szoveg)) {}

Nev Nev::osszetett(std::initializer_list<Nev> reszek) {
  return osszetett(reszek.begin(), reszek.size());
}

Nev Nev::osszetett(const std::vector<Nev>& reszek) {
  return osszetett(reszek.data(), reszek.size());
}

// Empty parts add nothing, and a single part is the name itself. More than
// three parts are composed three at a time, from the left.
Nev Nev::osszetett(const Nev* reszek, std::size_t db) {
  Nev eddig;
  std::size_t i = 0;
  while (i < db) {
    auto cs = std::make_shared<Csomopont>();
    auto hozzaad = [&](const Nev& r) {
      if (r.empty()) return;
      const Csomopont& c = *r.cs_;
      if (cs->elso_sorveg == std::string_view::npos && c.elso_sorveg != std::string_view::npos)
        cs->elso_sorveg = cs->hossz + c.elso_sorveg;
      cs->h = modulo(szoroz(cs->h, c.hatvany) + c.h);
      cs->hatvany = szoroz(cs->hatvany, c.hatvany);
      cs->hossz += c.hossz;
      cs->zarojeles = cs->zarojeles || c.zarojeles;
      cs->szokozos = cs->szokozos || c.szokozos;
      cs->melyseg = std::max(cs->melyseg, c.melyseg + 1);
      cs->reszek[cs->reszek_szama++] = r.cs_;
    };
    hozzaad(eddig);
    while (i < db && cs->reszek_szama < 3)
      hozzaad(reszek[i++]);
    if (cs->reszek_szama == 0) continue;
    eddig = Nev(cs->reszek_szama == 1 ? cs->reszek[0] : std::move(cs));
  }
  return eddig;
}

std::string Nev::szoveg() const {
  return szovege(cs_.get());
}

std::string Nev::szovege(const Csomopont* cs) {
  std::string ki;
  ki.reserve(cs->hossz);
  Bejaro bejaro(cs);
  while (const std::string* darab = bejaro.kovetkezo())
    ki += *darab;
  return ki;
}

namespace {

using Cs = Nev::Csomopont;

enum class Osszevetes { egyenlo, kulonbozo, reszenkent, szovegenkent };

// What comparing two names takes: nothing more when they are the same node
// or differ in length or hash, their bytes when they are leaves or their
// parts do not line up, otherwise a comparison part by part.
Osszevetes osszevetes(const Cs* x, const Cs* y) {
  if (x == y) return Osszevetes::egyenlo;
  if (x->hossz != y->hossz || x->h != y->h) return Osszevetes::kulonbozo;
  const std::size_t n = x->reszek_szama;
  if (n == 0 && y->reszek_szama == 0)
    return x->szoveg == y->szoveg ? Osszevetes::egyenlo : Osszevetes::kulonbozo;
  const bool egyforma_reszek =
      n > 0 && n == y->reszek_szama &&
      std::equal(x->reszek, x->reszek + n, y->reszek,
                 [](const auto& p, const auto& q) { return p->hossz == q->hossz; });
  return egyforma_reszek ? Osszevetes::reszenkent : Osszevetes::szovegenkent;
}

}  // namespace

// Names that share parts are compared part by part, and a part shared by
// both is equal without a look at its bytes; so a name composed again from
// the parts of an existing one is found equal in time that does not grow
// with its length. Only names whose parts do not line up are compared as
// whole texts.
bool operator==(const Nev& a, const Nev& b) {
  std::vector<std::pair<const Cs*, const Cs*>> hatra;
  const Cs* x = a.cs_.get();
  const Cs* y = b.cs_.get();
  for (;;) {
    switch (osszevetes(x, y)) {
      case Osszevetes::kulonbozo:
        return false;
      case Osszevetes::szovegenkent:
        if (Nev::szovege(x) != Nev::szovege(y)) return false;
        break;
      case Osszevetes::reszenkent:
        for (std::size_t i = 0; i < x->reszek_szama; ++i) {
          const Cs* rx = x->reszek[i].get();
          const Cs* ry = y->reszek[i].get();
          const Osszevetes o = osszevetes(rx, ry);
          if (o == Osszevetes::kulonbozo) return false;
          if (o != Osszevetes::egyenlo) hatra.push_back({rx, ry});
        }
        break;
      case Osszevetes::egyenlo:
        break;
    }
    if (hatra.empty()) return true;
    std::tie(x, y) = hatra.back();
    hatra.pop_back();
  }
}
