// megjelenites.cpp — rendering results into the output file's text.
#include "megjelenites.h"

#include <algorithm>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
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

// A piece of a rendering on the threads: the source text of a projection's
// piece, and the combinations of a piece of kept ones.
constexpr std::size_t vetitett_darabmeret = std::size_t{2} << 20;
constexpr std::size_t kombinacio_darabmeret = std::size_t{1} << 15;
#ifdef RELALG_KIS_DARABOK
// The tests' build: room for a row or two, so that most pieces do not fit
// and are rendered again.
constexpr std::size_t darab_helye = 32;
#else
// The room of the text a thread renders its piece into: a piece of either
// kind, with rows of up to a hundred bytes, fits.
constexpr std::size_t darab_helye = std::size_t{4} << 20;
#endif

// The texts that the threads of a rendering render their pieces into, one
// per place, kept from piece to piece.
class Darab_kimenetek {
 public:
  explicit Darab_kimenetek(std::size_t helyek) : darabok_(helyek) {
    for (std::unique_ptr<Darab>& d : darabok_)
      d = std::make_unique<Darab>();
  }
  // Thread i renders its piece: rajzol(Kimenet&) writes it.
  template <class Rajzol>
  void rajzol(std::size_t i, Rajzol&& rajzol) {
    Kimenet& d = darabok_[i]->ki;
    d.uj();
    rajzol(d);
  }
  // Writes what was rendered in place i, once it is done; a piece too
  // large for its text is rendered again, by rajzol(ki), straight into the
  // output.
  template <class Rajzol>
  void kiir(std::size_t i, Kimenet& ki, Rajzol&& rajzol) const {
    const Kimenet& d = darabok_[i]->ki;
    if (d.tele())
      rajzol(ki);
    else
      ki.ir(d.szoveg());
  }

 private:
  struct alignas(64) Darab {  // written by its own thread only
    Kimenet ki{darab_helye};
  };
  std::vector<std::unique_ptr<Darab>> darabok_;
};

// A projection of a large stored text, its pieces rendered on several
// threads, each into a text of its own, and written in order while the
// threads render the pieces after it.
void vetitett_szalakon(const Vetitett& v, const std::vector<std::string_view>& darabjai,
                       Darab_kimenetek& darabok, Kimenet& ki) {
  auto rajzolo = [&](std::size_t k) {
    return [&, k](Kimenet& cel) {
      vetitett_darab_cellai(v, darabjai[k], [&](const std::vector<std::string_view>& cellak) {
        cel.sor(cellak.data(), cellak.size());
      });
    };
  };
  std::vector<std::size_t> helyen(futoszalag_helyei());  // the piece in each place
  darabok_futoszalagon(
      darabjai.size(),
      [&](std::size_t hely, std::size_t k) {
        helyen[hely] = k;
        darabok.rajzol(hely, rajzolo(k));
      },
      [&](std::size_t hely) { darabok.kiir(hely, ki, rajzolo(helyen[hely])); });
}

// A projection's rows, its cells written as they are cut from its source:
// on several threads when `darabok` is their room.
void vetitett_kiir(const Vetitett& v, Darab_kimenetek* darabok, Kimenet& ki) {
  if (darabok != nullptr) {
    const std::string_view szoveg = *szalakra_valo_szoveg(*v.forras);
    vetitett_szalakon(v, szalakra_darabolva(szoveg, vetitett_darabmeret), *darabok, ki);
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

// Many kept combinations, rendered on several threads, each piece into a
// text of its own, and written in order while the threads render the
// pieces after it.
void kapcsolt_szalakon(const Tabla_rek& tabla, const Tenyezok_sorai& sorok,
                       Darab_kimenetek& darabok, Kimenet& ki) {
  std::vector<std::pair<std::size_t, std::size_t>> darabjai(futoszalag_helyei());
  auto rajzolo = [&](std::size_t i) {
    return [&, i](Kimenet& cel) {
      kapcsolt_reszei(tabla, sorok, darabjai[i].first, darabjai[i].second,
                      Kombinacio_iro(tabla, sorok, cel));
    };
  };
  futoszalagon(
      tabla.sorok_szama(), kombinacio_darabmeret,
      [&](std::size_t i, std::size_t eleje, std::size_t vege) {
        darabjai[i] = {eleje, vege};
        darabok.rajzol(i, rajzolo(i));
      },
      [&](std::size_t i) { darabok.kiir(i, ki, rajzolo(i)); });
}

// The rows of a product or a table of combinations, written as they are
// produced, so that no more than one row (or, on several threads when
// `darabok` is their room, a round of rows) is ever held.
void kombinaciok_kiir(const Tabla_rek& tabla, const Tenyezok_sorai& sorok, Darab_kimenetek* darabok,
                      Kimenet& ki) {
  if (!potolni_kell(tabla) && teljes_szorzat(tabla)) {
    szorzat_kiir(sorok, {}, ki);
    return;
  }
  if (darabok != nullptr) {
    kapcsolt_szalakon(tabla, sorok, *darabok, ki);
    return;
  }
  kombinaciokent(tabla, sorok, Kombinacio_iro(tabla, sorok, ki));
}

// The room that a table's rendering on several threads renders its pieces
// in: for many kept combinations, and for a projection of a large stored
// text; none for a rendering on one thread, and none when there is no
// memory for it: one thread renders straight into the output.
std::unique_ptr<Darab_kimenetek> szalak_helye(const Tabla_rek& tabla) {
  const bool szalakon = std::visit(
      Fajtankent{[](const Tarolt&) { return false; }, [](const Lista&) { return false; },
                 [](const Szorzat&) { return false; },
                 [&](const Kapcsolt&) { return szalakra_valo(tabla.sorok_szama()); },
                 [](const Szurt_szorzat&) { return false; },
                 [](const Vetitett& v) { return szalakra_valo_szoveg(*v.forras).has_value(); }},
      tabla.sorok);
  if (!szalakon) return nullptr;
  try {
    return std::make_unique<Darab_kimenetek>(futoszalag_helyei());
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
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
  const std::unique_ptr<Darab_kimenetek> darabok = szalak_helye(*tabla);
  auto fejlec_kiir = [&] {
    ki.ir(nev);
    ki.ir(fejlec);
    ki.ir('\n');
  };
  auto kombinaciok = [&] {
    const Tenyezok_sorai sorok = tenyezok_sorai(tenyezoi(*tabla));
    fejlec_kiir();
    kombinaciok_kiir(*tabla, sorok, darabok.get(), ki);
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
                   vetitett_kiir(v, darabok.get(), ki);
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
