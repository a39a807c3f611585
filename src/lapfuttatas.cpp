// lapfuttatas.cpp — running a task's lines on a data set through the engine.
#include "lapfuttatas.h"

#include <algorithm>
#include <new>
#include <sstream>

#include "feltetel.h"
#include "kifejezesfa.h"
#include "kimenet.h"
#include "megjelenites.h"
#include "muveletek.h"
#include "szkript.h"
#include "tabla.h"

namespace {

void egyszer(std::vector<std::string>& lista, std::string_view elem) {
  if (std::find(lista.begin(), lista.end(), elem) == lista.end()) lista.emplace_back(elem);
}

// The condition keywords a selection's condition holds, in the order they
// are written, read off its structure as the engine's condition compiler
// reduces it (from the argument the reducer delivered, as the line's tree
// records it). A malformed condition has none.
void hasznalt_feltetelek(const Nev& feltetel, std::vector<std::string>& kulcsszavak) {
  const std::optional<Feltetel_fa> fa = feltetel_szerkezete(feltetel.szoveg());
  if (!fa || fa->csomopontok.empty()) return;
  // Written order is the structure's from its root, a node before the
  // conditions it combines, the first of them before the second.
  std::vector<std::size_t> hatra = {fa->csomopontok.size() - 1};
  while (!hatra.empty()) {
    const Feltetel_fa::Csomopont& cs = fa->csomopontok[hatra.back()];
    hatra.pop_back();
    const Feltetel_kulcsszo& k = kulcsszo_sora(cs.muvelet);
    egyszer(kulcsszavak, k.szoveg);
    if (k.osszehasonlito()) continue;
    if (k.argumentumok() == 2) hatra.push_back(cs.masodik);
    hatra.push_back(cs.elso);
  }
}

Sor_muveletei sor_muveletei(const Kifejezesfa& fa) {
  Sor_muveletei s;
  for (const Fa_csomopont& cs : fa.csomopontok()) {
    if (cs.muvelet == nullptr) continue;
    egyszer(s.muveletek, cs.muvelet->kulcsszo);
    if (cs.muvelet->masodik == Muvelet::Argumentum::feltetel)
      hasznalt_feltetelek(cs.argumentum, s.feltetelek);
  }
  return s;
}

// The last line's result, read off its rendering under an empty name: the
// first line is the header, each further line a row.
void eredmenyt_olvas(const Sor_eredmenye& e, Futas& f) {
  std::ostringstream szoveg;
  {
    Kimenet ki(szoveg);
    if (e.uzenet == nullptr && e.tabla != nullptr)
      tabla_kiir(Nev(), e.tabla, ki);
    else
      eredmeny_kiir(e, ki);
  }
  std::string s = std::move(szoveg).str();
  if (e.uzenet != nullptr || e.tabla == nullptr) {
    f.vege = Futas::Vege::uzenet;
    f.uzenet = s.substr(0, s.find('\n'));
    return;
  }
  f.attributumok = *e.tabla->fejlec;
  std::size_t eleje = s.find('\n') + 1;
  while (eleje < s.size()) {
    const std::size_t vege = s.find('\n', eleje);
    f.sorszovegek.push_back(s.substr(eleje, vege - eleje));
    eleje = vege + 1;
  }
  f.sorok_szama = f.sorszovegek.size();
}

struct Megallas {};  // the run has given what the grader needs

class Null_puffer : public std::streambuf {
 protected:
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
};

}  // namespace

Futas futtat_sorokat(std::string_view tablak, const std::vector<std::string>& sorok,
                     std::size_t max_sorok) {
  std::string szkript(tablak);
  szkript += "\n\n";
  for (const std::string& s : sorok)
    (szkript += s) += '\n';
  Futas f;
  auto figyelo = [&](std::size_t, std::string_view, const Sor_eredmenye& e, const Kifejezesfa* fa,
                     std::size_t) {
    f.sorok.push_back(fa != nullptr ? sor_muveletei(*fa) : Sor_muveletei{});
    if (e.tabla != nullptr && e.uzenet == nullptr && e.tabla->sorok_szama() > max_sorok) {
      f.vege = Futas::Vege::tul_nagy;
      f.sorok_szama = e.tabla->sorok_szama();
      throw Megallas{};
    }
    if (f.sorok.size() == sorok.size()) {
      eredmenyt_olvas(e, f);
      throw Megallas{};
    }
  };
  Null_puffer puffer;
  std::ostream semmi(&puffer);
  try {
    if (futtat(szkript, semmi, figyelo, true) > 0) f.vege = Futas::Vege::nincs_memoria;
  } catch (const Megallas&) {
  } catch (const std::bad_alloc&) {
    f.vege = Futas::Vege::nincs_memoria;
  }
  return f;
}

bool adatsor(std::string_view sor) {
  return ertekszo(sor);
}

bool ismert_muvelet(std::string_view kulcsszo) {
  const auto m = muveletek();
  return std::any_of(m.begin(), m.end(), [&](const Muvelet& x) { return x.kulcsszo == kulcsszo; });
}

bool ismert_feltetel(std::string_view kulcsszo) {
  return std::any_of(std::begin(feltetel_kulcsszavai), std::end(feltetel_kulcsszavai),
                     [&](const Feltetel_kulcsszo& k) { return k.szoveg == kulcsszo; });
}
