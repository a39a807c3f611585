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

// The source text each thread renders the projection of in one round, and
// the combinations it renders of kept ones.
constexpr std::size_t vetitett_darabmeret = std::size_t{2} << 20;
constexpr std::size_t kombinacio_darabmeret = std::size_t{1} << 15;

// The texts that the threads of a rendering render their pieces into, one
// per thread, kept from round to round, so that their buffers are taken
// once.
class Darab_kimenetek {
 public:
  Darab_kimenetek() : darabok_(szalak_szama()) {
    for (std::unique_ptr<Darab>& d : darabok_)
      d = std::make_unique<Darab>();
  }
  // Thread i renders its piece: rajzol(Kimenet&) writes it.
  template <class Rajzol>
  void rajzol(std::size_t i, Rajzol&& rajzol) {
    Darab& d = *darabok_[i];
    d.szoveg.clear();
    rajzol(d.ki);
    d.ki.kiurit();
  }
  // Writes what thread i rendered, once the round has ended.
  void kiir(std::size_t i, Kimenet& ki) const { ki.ir(darabok_[i]->szoveg); }

 private:
  struct alignas(64) Darab {  // written by its own thread only
    std::string szoveg;
    Szovegbe cel{szoveg};
    std::ostream kimenet{&cel};
    Kimenet ki{kimenet};
  };
  std::vector<std::unique_ptr<Darab>> darabok_;
};

// A projection of a large stored text, its pieces rendered on several
// threads, each into a text of its own, and written in order.
void vetitett_szalakon(const Vetitett& v, std::string_view szoveg, Kimenet& ki) {
  Darab_kimenetek darabok;
  korokben(
      szoveg, vetitett_darabmeret,
      [&](std::size_t i, std::string_view darab) {
        darabok.rajzol(i, [&](Kimenet& darab_ki) {
          vetitett_darab_cellai(v, darab, [&](const std::vector<std::string_view>& cellak) {
            darab_ki.sor(cellak.data(), cellak.size());
          });
        });
      },
      [&](std::size_t i) { darabok.kiir(i, ki); });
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

// Writes combinations of a table's factors' rows, one row each: their
// rows' texts joined, with the commas the table's columns need.
class Kombinacio_iro {
 public:
  Kombinacio_iro(const Tabla_rek& tabla, const Tenyezok_sorai& sorok, Kimenet& ki)
      : potolni_(potolni_kell(tabla)),
        kell_(static_cast<std::size_t>(tabla.oszlopszam() - 1)),
        szoveg_(sorok),
        ki_(ki) {}

  template <class Szam>
  void operator()(const Szam* szamok) {
    const std::string_view eleje = szoveg_.eleje(szamok), utolso = szoveg_.utolso(szamok);
    if (!potolni_) {
      ki_.ir(eleje, std::string_view(utolso.data(), utolso.size() + 1));  // with its "\n"
      return;
    }
    ki_.ir(eleje);
    ki_.ir(utolso);
    for (std::size_t i = vesszok(eleje) + vesszok(utolso); i < kell_; ++i)
      ki_.ir(',');
    ki_.ir('\n');
  }

 private:
  bool potolni_;
  std::size_t kell_;
  Kombinacio_szoveg szoveg_;
  Kimenet& ki_;
};

// Many kept combinations, rendered in rounds on several threads, each
// piece into a text of its own, and written in order.
void kapcsolt_szalakon(const Tabla_rek& tabla, const Tenyezok_sorai& sorok, Kimenet& ki) {
  Darab_kimenetek darabok;
  tartomany_korokben(
      tabla.sorok_szama(), kombinacio_darabmeret,
      [&](std::size_t i, std::size_t eleje, std::size_t vege) {
        darabok.rajzol(i, [&](Kimenet& darab_ki) {
          kapcsolt_reszei(tabla, sorok, eleje, vege, Kombinacio_iro(tabla, sorok, darab_ki));
        });
      },
      [&](std::size_t i) { darabok.kiir(i, ki); });
}

// The rows of a product or a table of combinations, written as they are
// produced, so that no more than one row (or, on several threads, a round
// of rows) is ever held.
void kombinaciok_kiir(const Tabla_rek& tabla, const Tenyezok_sorai& sorok, Kimenet& ki) {
  if (!potolni_kell(tabla) && teljes_szorzat(tabla)) {
    szorzat_kiir(sorok, {}, ki);
    return;
  }
  if (kombinaciokat_tart(tabla) && szalakra_valo(tabla.sorok_szama())) {
    kapcsolt_szalakon(tabla, sorok, ki);
    return;
  }
  kombinaciokent(tabla, sorok, Kombinacio_iro(tabla, sorok, ki));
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
