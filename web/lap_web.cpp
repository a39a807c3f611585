// lap_web.cpp — the playground's exercise sheets in the WebAssembly module:
// reading a sheet, making its student copy and grading a task's lines, all
// by the same C++ that relalg-grade runs (feladatlap.h, diakpeldany.h,
// beadas.h, ertekeles.h). Texts go in as UTF-8 bytes and come out as one
// JSON text, so the page never grades anything itself.
//
// The worker writes the input into the buffer that relalg_lap_bemenet
// returns and calls relalg_lapot_olvas or relalg_lapot_ertekel, which give
// a NUL-terminated UTF-8 JSON text that lives until the next call.
// Grading has no time limit here: the page stops a runaway run by ending
// the worker.
#include <emscripten/emscripten.h>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "beadas.h"
#include "diakpeldany.h"
#include "ertekeles.h"
#include "feladatlap.h"
#include "json.h"

namespace {

std::string lap_bemenet;
std::string lap_valasz;

// The command line's limits. Its time limit is not kept here (that takes
// a child process): the page ends the worker instead.
const Korlatok korlatok{};

std::string szovegkent(const std::string& s) {
  return json_szoveg(s);
}

template <class T, class Iro>
std::string json_lista(const std::vector<T>& elemek, Iro iro) {
  std::string ki = "[";
  for (const T& e : elemek)
    (ki += ki.size() > 1 ? "," : "") += iro(e);
  return ki + ']';
}

// A sheet is the teacher's when it holds what a student must not see:
// hidden or wrong blocks, or an answer that is no digest.
bool tanari(const Feladatlap& lap) {
  for (const std::string& szerep : lap.szerepek)
    if (szerep == "hidden" || szerep == "wrong") return true;
  for (const Feladat& f : lap.feladatok)
    if (!f.valasz.sorok.empty() && f.beallitasok.kivonat.empty()) return true;
  return false;
}

// The relalg blocks of a sheet, each with its role, its lines and, for an
// answer block, its task's id (answer blocks and tasks go one to one in a
// sheet without errors).
std::string blokkok_json(const Feladatlap& lap) {
  std::vector<std::string> blokkok;
  std::size_t feladat = 0;
  for (std::size_t b = 0; b < lap.blokkok.size(); ++b) {
    const Kodblokk& k = lap.blokkok[b];
    const std::string& szerep = lap.szerepek[b];
    if (szerep.empty()) continue;
    std::string ki = "{\"role\":" + json_szoveg(szerep) +
                     ",\"line\":" + std::to_string(k.nyito_sor) +
                     ",\"last\":" + std::to_string(k.utolso_sor) +
                     ",\"closingFence\":" + (k.zaro_kerites ? "true" : "false") +
                     ",\"lines\":" + json_lista(k.tartalom, szovegkent);
    if (szerep == "answer" && feladat < lap.feladatok.size()) {
      const Feladat& f = lap.feladatok[feladat++];
      ki += ",\"task\":" + json_szoveg(f.id) + ",\"title\":" + json_szoveg(f.cim) +
            ",\"points\":" + std::to_string(f.beallitasok.pontok);
    }
    blokkok.push_back(ki + '}');
  }
  return json_lista(blokkok, [](const std::string& s) { return s; });
}

std::string hibak_json(const std::vector<Laphiba>& hibak) {
  return json_lista(hibak, [](const Laphiba& h) {
    return "{\"line\":" + std::to_string(h.sor) + ",\"text\":" + json_szoveg(h.szoveg) + '}';
  });
}

// A teacher's sheet's student copy, with its own blocks: the sheet a
// student works on.
std::string masolat_json(const Feladatlap& lap, std::string_view utf8) {
  if (!tanari(lap)) return ",\"copy\":null";
  const Ertekelo e(lap, korlatok);
  auto masolat = diakpeldany(utf8, e);
  if (const auto* hiba = std::get_if<Diakpeldany_hiba>(&masolat))
    return ",\"copy\":null,\"copyError\":" + json_szoveg(hiba->szoveg);
  const std::string& szoveg = std::get<std::string>(masolat);
  return ",\"copy\":{\"text\":" + json_szoveg(szoveg) +
         ",\"blocks\":" + blokkok_json(lapot_olvas(szoveg)) + '}';
}

std::string ok_json(const Ok& ok) {
  return "{\"set\":" + std::to_string(ok.halmaz) + ",\"text\":" + json_szoveg(ok.tanarnak) + '}';
}

std::string feladat_json(const Feladat_eredmeny& f) {
  return "{\"id\":" + json_szoveg(f.id) + ",\"title\":" + json_szoveg(f.cim) +
         ",\"points\":" + std::to_string(f.pont) + ",\"max\":" + std::to_string(f.max) +
         ",\"passed\":" + (f.atment() ? "true" : "false") +
         ",\"reasons\":" + json_lista(f.okok, ok_json) + '}';
}

// The sheet last graded, read once for all its tasks, which are graded a
// call each; its grader refers to its sheet, so both stay where they are.
struct Ertekelt_lap {
  std::string szoveg;
  Feladatlap lap;
  std::unique_ptr<Ertekelo> ertekelo;  // none when the sheet has errors
};
std::unique_ptr<Ertekelt_lap> ertekelt;

const Ertekelt_lap& ertekelt_lap(std::string_view szoveg) {
  if (ertekelt && ertekelt->szoveg == szoveg) return *ertekelt;
  ertekelt.reset();
  auto uj = std::make_unique<Ertekelt_lap>();
  uj->szoveg = szoveg;
  uj->lap = lapot_olvas(szoveg);
  if (uj->lap.hibak.empty()) uj->ertekelo = std::make_unique<Ertekelo>(uj->lap, korlatok);
  ertekelt = std::move(uj);
  return *ertekelt;
}

const char* valaszol(std::string szoveg) {
  lap_valasz = std::move(szoveg);
  std::string().swap(lap_bemenet);
  return lap_valasz.c_str();
}

}  // namespace

extern "C" {

// Room for `meret` bytes of UTF-8 text, for the caller to fill.
EMSCRIPTEN_KEEPALIVE char* relalg_lap_bemenet(std::size_t meret) {
  lap_bemenet.resize(meret);
  return lap_bemenet.data();
}

// Reads the sheet in the input buffer: {id, version, teacher, errors:
// [{line, text}], blocks: [{role, line, last, closingFence, lines, task,
// title, points}], copy, copyError}. `copy` is a teacher's sheet's
// student copy, {text, blocks} (null for any other sheet, or with
// `copyError` when it cannot be made).
EMSCRIPTEN_KEEPALIVE const char* relalg_lapot_olvas() {
  const Feladatlap lap = lapot_olvas(lap_bemenet);
  std::string ki =
      "{\"id\":" + json_szoveg(lap.azonosito) + ",\"version\":" + json_szoveg(lap.verzio) +
      ",\"teacher\":" + (tanari(lap) ? "true" : "false") + ",\"errors\":" + hibak_json(lap.hibak);
  ki += ",\"blocks\":" + blokkok_json(lap);
  ki += lap.hibak.empty() ? masolat_json(lap, lap_bemenet) : ",\"copy\":null";
  return valaszol(ki + '}');
}

// Grades one task's lines, as relalg-grade --task ID --answer - does: the
// input buffer holds the sheet's `lap_hossz` bytes, the task id's
// `id_hossz` bytes, then the lines (line numbers in the reasons count from
// the first of them). Gives {errors, messages, task: {id, title, points,
// max, passed, reasons: [{set, text}]}}, the reasons as the teacher's
// report words them (a student copy has no hidden rows to show).
EMSCRIPTEN_KEEPALIVE const char* relalg_lapot_ertekel(std::size_t lap_hossz, std::size_t id_hossz) {
  const std::string_view bemenet = lap_bemenet;
  const Ertekelt_lap& e = ertekelt_lap(bemenet.substr(0, lap_hossz));
  const std::string id(bemenet.substr(lap_hossz, id_hossz));
  const Feladat* f = e.lap.feladat(id);
  if (!e.ertekelo || f == nullptr) {
    std::vector<Laphiba> hibak = e.lap.hibak;
    if (hibak.empty()) hibak.push_back({0, "the sheet has no task " + id});
    return valaszol("{\"errors\":" + hibak_json(hibak) + '}');
  }
  const auto beadas = valaszt_fogad(e.lap, id, bemenet.substr(lap_hossz + id_hossz));
  return valaszol("{\"errors\":[],\"messages\":" + json_lista(beadas->fej.uzenetek, szovegkent) +
                  ",\"task\":" + feladat_json(beadas_feladata(*e.ertekelo, *beadas, *f)) + '}');
}
}
