// worker.js — the worker that runs the engine, so that a long run never
// blocks the page. It stands after the emscripten module (RelalgModul) inside
// relalgMunkas in relalg_motor.js; the page starts its worker from the text
// of that function.
//
// Each message {id, script}, script being the script file's bytes as a
// Uint8Array, is answered by {id, output, lines, index, ms, memory}: the output
// file's bytes, the expression lines' bytes, the index words that
// relalg_web.cpp describes, the engine's time in milliseconds and the size of
// the module's memory. When the engine fails (it runs out of memory) the
// answer is {id, error} and the module is spent.
const modulIgeret = RelalgModul();

function masol(modul, mutato, hossz) {
  return modul.HEAPU8.slice(mutato, mutato + hossz);
}

function futtat(modul, script) {
  // Room first: making it may grow the memory, which replaces HEAPU8.
  const hova = modul._relalg_bemenet(script.length);
  modul.HEAPU8.set(script, hova);
  const kezdet = performance.now();
  const leiro = modul._relalg_futtat() >>> 2;
  const ms = performance.now() - kezdet;
  // The run may have grown the memory too.
  const szavak = modul.HEAPU32;
  const jegyzek = szavak[leiro + 4] >>> 2;
  const valasz = {
    output: masol(modul, szavak[leiro], szavak[leiro + 1]),
    lines: masol(modul, szavak[leiro + 2], szavak[leiro + 3]),
    index: szavak.slice(jegyzek, jegyzek + szavak[leiro + 5]),
    ms,
    memory: modul.HEAPU8.length,
  };
  modul._relalg_felszabadit();
  return valasz;
}

self.onmessage = async (uzenet) => {
  const {id, script} = uzenet.data;
  try {
    const valasz = futtat(await modulIgeret, script);
    self.postMessage({id, ...valasz}, [valasz.output.buffer, valasz.lines.buffer, valasz.index.buffer]);
  } catch (hiba) {
    self.postMessage({id, error: String(hiba)});
  }
};
