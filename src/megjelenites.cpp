// megjelenites.cpp — rendering results into the output file's text.
#include "megjelenites.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "kimenet.h"
#include "parhuzamos.h"
#include "sorkornyezet.h"
#include "sorolvaso.h"
#include "tabla.h"
#include "tablak.h"
#include "uzenetek.h"

namespace {

std::size_t vesszok(std::string_view s) {
  return static_cast<std::size_t>(std::count(s.begin(), s.end(), ','));
}

// A product's rows whose texts are their factors' rows joined, but those at
// the positions `kihagyott` lists.
void szorzat_kiir(const Tenyezok_sorai& sorok, const std::vector<std::uint64_t>& kihagyott,
                  Kimenet& ki) {
  kihagyasokkal(sorok, kihagyott, [&](std::string_view eleje, std::string_view utolso) {
    ki.ir(eleje, std::string_view(utolso.data(), utolso.size() + 1));  // with its "\n"
  });
}

// Where a Kimenet writes a piece of the output rendered on a thread of its
// own: a text in memory.
class Szovegbe : public std::streambuf {
 public:
  explicit Szovegbe(std::string& cel) : cel_(cel) {}

 protected:
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    cel_.append(s, static_cast<std::size_t>(n));
    return n;
  }
  int_type overflow(int_type c) override {
    if (!traits_type::eq_int_type(c, traits_type::eof()))
      cel_.push_back(traits_type::to_char_type(c));
    return c;
  }

 private:
  std::string& cel_;
};

// The source text each thread renders the projection of in one round.
constexpr std::size_t vetitett_darabmeret = std::size_t{2} << 20;

// The text a thread renders its pieces into, kept from round to round, so
// that its buffers are taken once.
struct Darab_kimenet {
  std::string szoveg;
  Szovegbe cel{szoveg};
  std::ostream kimenet{&cel};
  Kimenet ki{kimenet};
};

// A projection of a large stored text, its pieces rendered on several
// threads, each into a text of its own, and written in order.
void vetitett_szalakon(const Vetitett& v, std::string_view szoveg, Kimenet& ki) {
  std::vector<std::unique_ptr<Darab_kimenet>> darabok(szalak_szama());
  for (std::unique_ptr<Darab_kimenet>& d : darabok)
    d = std::make_unique<Darab_kimenet>();
  korokben(
      szoveg, vetitett_darabmeret,
      [&](std::size_t i, std::string_view darab) {
        Darab_kimenet& d = *darabok[i];
        d.szoveg.clear();
        vetitett_darab_cellai(v, darab, [&](const std::vector<std::string_view>& cellak) {
          d.ki.sor(cellak.data(), cellak.size());
        });
        d.ki.kiurit();
      },
      [&](std::size_t i) { ki.ir(darabok[i]->szoveg); });
}

// A projection's rows, its cells written as they are cut from its source.
void vetitett_kiir(const Vetitett& v, Kimenet& ki) {
  if (const std::optional<std::string_view> szoveg = szalakra_valo_szoveg(*v.forras)) {
    vetitett_szalakon(v, *szoveg, ki);
    return;
  }
  vetitett_cellai(v, [&](const std::vector<std::string_view>& cellak) {
    ki.sor(cellak.data(), cellak.size());
  });
}

// The rows of a contiguous table: its stored rows in one piece.
void sorai_kiir(const Tabla_rek& tabla, Kimenet& ki) {
  folytonos_reszei(
      tabla, [&](std::string_view szoveg) { ki.ir(szoveg); },
      [&](std::string_view sor) {
        ki.ir(std::string_view(sor.data(), sor.size() + 1));  // with its "\n"
      });
}

// The rows of a product or a table of combinations, written as they are
// produced, so that no more than one row is ever held.
void kombinaciok_kiir(const Tabla_rek& tabla, const Tenyezok_sorai& sorok, Kimenet& ki) {
  const bool potolni = potolni_kell(tabla);
  if (!potolni && teljes_szorzat(tabla)) {
    szorzat_kiir(sorok, {}, ki);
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

// Whatever a rendering needs memory for is taken before its first byte is
// written, so a rendering that runs out of memory has written nothing.
void tabla_kiir(const Nev& nev, const Tabla_rek* tabla, Kimenet& ki) {
  if (tabla == nullptr) {
    ki.ir(uzenet::nincs_tabla);
    ki.ir(nev);
    ki.ir('\n');
    return;
  }
  const std::string fejlec = tabla->fejlecsor();
  auto fejlec_kiir = [&] {
    ki.ir(nev);
    ki.ir(fejlec);
    ki.ir('\n');
  };
  auto kombinaciok = [&] {
    const Tenyezok_sorai sorok = tenyezok_sorai(tenyezoi(*tabla));
    fejlec_kiir();
    kombinaciok_kiir(*tabla, sorok, ki);
  };
  auto folytonosan = [&] {
    fejlec_kiir();
    sorai_kiir(*tabla, ki);
  };
  std::visit(
      Fajtankent{[&](const Tarolt&) { folytonosan(); }, [&](const Lista&) { folytonosan(); },
                 [&](const Szorzat&) { kombinaciok(); }, [&](const Kapcsolt&) { kombinaciok(); },
                 [&](const Szurt_szorzat& szurt) {
                   const Tenyezok_sorai sorok = tenyezok_sorai(szurt.tenyezok);
                   fejlec_kiir();
                   if (szurt.elotte != nullptr) sorai_kiir(*szurt.elotte, ki);
                   szorzat_kiir(sorok, szurt.kihagyott, ki);
                   if (szurt.utana != nullptr) sorai_kiir(*szurt.utana, ki);
                 },
                 [&](const Vetitett& v) {
                   fejlec_kiir();
                   vetitett_kiir(v, ki);
                 }},
      tabla->sorok);
}

Sor_eredmenye sor_eredmenye(const Tablak& tablak, const Sorkornyezet& sor, const Nev& nev) {
  if (const Nev* hiba = sor.Hiba(nev)) return {nev, hiba, nullptr};
  return {nev, nullptr, tablak.Tabla_mut(nev)};
}

void eredmeny_kiir(const Sor_eredmenye& eredmeny, Kimenet& ki) {
  if (eredmeny.uzenet != nullptr) {
    ki.ir(*eredmeny.uzenet);
    ki.ir('\n');
  } else {
    tabla_kiir(eredmeny.nev, eredmeny.tabla, ki);
  }
}
