// relalg_web.cpp — the engine's entry in the WebAssembly module of the
// playground: the script's bytes in, the output file's bytes out, and an
// index that tells for every expression line where its result stands in the
// output and whether it is a table or a message.
//
// The worker writes the script into the buffer that relalg_bemenet returns,
// calls relalg_futtat, copies what the returned Futas_eredmenye points at, and calls
// relalg_felszabadit.
#include <emscripten/emscripten.h>

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "megjelenites.h"
#include "szkript.h"
#include "tabla.h"

namespace {

// A stream buffer that appends every byte to one string, so the string's
// size is always the position in the output.
class Hozzafuzo : public std::streambuf {
 public:
  explicit Hozzafuzo(std::string& cel) : cel_(cel) {}

 protected:
  int_type overflow(int_type c) override {
    if (!traits_type::eq_int_type(c, traits_type::eof())) cel_ += traits_type::to_char_type(c);
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    cel_.append(s, static_cast<std::size_t>(n));
    return n;
  }

 private:
  std::string& cel_;
};

// What a run leaves for the worker to read: three byte ranges in the
// module's memory.
//
// The index holds, for every expression line in script order, 32-bit words:
//   the line's start and length in `sorok`, its result's start in the
//   output, then 0 for a one-line message, or 1 for a table followed by its
//   row count, the length of its name and the number of its attributes and
//   the length of each attribute name. A table's rendering starts with its
//   name and then its attribute names joined by ",". A result ends where the
//   next one starts, the last one at the end of the output.
struct Futas_eredmenye {
  const char* kimenet;
  std::size_t kimenet_hossz;
  const char* sorok;
  std::size_t sorok_hossz;
  const std::uint32_t* jegyzek;
  std::size_t jegyzek_hossz;  // in words
};
// The worker reads it as six 32-bit words.
static_assert(sizeof(Futas_eredmenye) == 6 * sizeof(std::uint32_t));

std::string bemenet;
std::string kimenet;
std::string sorok;  // the expression lines, one after the other
std::vector<std::uint32_t> jegyzek;
Futas_eredmenye futas;

void szam(std::size_t n) {
  jegyzek.push_back(static_cast<std::uint32_t>(n));
}

void feljegyez(std::string_view sor, const Sor_eredmenye& eredmeny) {
  szam(sorok.size());
  szam(sor.size());
  sorok += sor;
  szam(kimenet.size());
  const Tabla_rek* tabla = eredmeny.tabla;
  if (tabla == nullptr) {
    szam(0);
    return;
  }
  szam(1);
  szam(tabla->sorok_szama());
  szam(eredmeny.nev.size());
  szam(tabla->fejlec->size());
  for (const std::string& attributum : *tabla->fejlec)
    szam(attributum.size());
}

template <class T>
void elenged(T& tarolo) {
  T().swap(tarolo);
}

}  // namespace

extern "C" {

// Room for a script of `meret` bytes, for the caller to fill.
EMSCRIPTEN_KEEPALIVE char* relalg_bemenet(std::size_t meret) {
  bemenet.resize(meret);
  return bemenet.data();
}

// Runs the script in the input buffer, exactly as the command-line program
// runs a script file, and gives the output and its index.
EMSCRIPTEN_KEEPALIVE const Futas_eredmenye* relalg_futtat() {
  kimenet.reserve(bemenet.size() + 1);  // at least the echo
  Hozzafuzo puffer(kimenet);
  std::ostream ki(&puffer);
  futtat(std::move(bemenet), ki, feljegyez);
  elenged(bemenet);
  futas = {kimenet.data(), kimenet.size(), sorok.data(),
           sorok.size(),   jegyzek.data(), jegyzek.size()};
  return &futas;
}

// Gives back the memory of the last run's output and index.
EMSCRIPTEN_KEEPALIVE void relalg_felszabadit() {
  elenged(kimenet);
  elenged(sorok);
  elenged(jegyzek);
}
}
