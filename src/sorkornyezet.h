// sorkornyezet.h — what the evaluation of one expression line keeps: the
// failure marks of its result names and what its operators reuse from one
// level of the line to the next. Made fresh for every expression line, so
// nothing of it outlives the line.
#pragma once

#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "nev.h"
#include "sorhalmaz.h"

class Diagnozisok;
class Kifejezesfa;
struct Tabla_rek;

class Sorkornyezet {
 public:
  // A failed operator still delivers its result name; the mark tells why no
  // table bears it. The latest delivery of a name decides.
  void Hibas(const Nev& nev, Nev uzenet) { hibak_[nev] = std::move(uzenet); }
  void Sikeres(const Nev& nev) {
    if (!hibak_.empty()) hibak_.erase(nev);
  }
  // The message of a name marked failed, or null.
  const Nev* Hiba(const Nev& nev) const {
    if (hibak_.empty()) return nullptr;
    auto it = hibak_.find(nev);
    return it == hibak_.end() ? nullptr : &it->second;
  }

  // Where the line's reductions are recorded, when they are asked for.
  Kifejezesfa* fa = nullptr;
  // Where the run's diagnostics are recorded, when they are asked for.
  Diagnozisok* diagnozisok = nullptr;

  // The latest selection's condition and its form in result names: a deep
  // line selects with the same condition at every level.
  struct Feltetel_nevben {
    Nev feltetel, szogletes;
  } feltetel_nevben;

  // The rows of the latest union's result, for a union that extends it: its
  // first operand's set, without the rows the union added (which the
  // result, a listed table, lists after the first operand's).
  struct Unio_halmaza {
    const Tabla_rek* tabla = nullptr;
    std::unique_ptr<Sorhalmaz> halmaz;
  } unio_halmaza;

 private:
  std::unordered_map<Nev, Nev, Nev_hash> hibak_;  // a failed name to its message
};
