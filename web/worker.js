// worker.js — the worker that runs the engine, so that a long run never
// blocks the page. It stands after the emscripten module (RelalgModul) inside
// relalgMunkas in relalg_motor.js; the page starts its worker from the text
// of that function.
//
// Each message {id, script, trees}, script being the script file's bytes as
// a Uint8Array, is answered by {id, output, lines, index, trees, texts, ms,
// memory}: the output file's bytes, the expression lines' bytes, the index
// words and, when `trees` was asked for, the tree words and their texts'
// bytes that relalg_web.cpp describes (else empty), the engine's time in
// milliseconds and the size of the module's memory. When the engine fails (it runs out of memory) the
// answer is {id, error} and the module is spent.
const modulIgeret = RelalgModul();

function masol(modul, mutato, hossz) {
  return modul.HEAPU8.slice(mutato, mutato + hossz);
}

function futtat(modul, script, fakkal) {
  // Room first: making it may grow the memory, which replaces HEAPU8.
  const hova = modul._relalg_bemenet(script.length);
  modul.HEAPU8.set(script, hova);
  const kezdet = performance.now();
  const leiro = modul._relalg_futtat(fakkal ? 1 : 0) >>> 2;
  const ms = performance.now() - kezdet;
  // The run may have grown the memory too.
  const szavak = modul.HEAPU32;
  const jegyzek = szavak[leiro + 4] >>> 2;
  const fak = szavak[leiro + 6] >>> 2;
  const valasz = {
    output: masol(modul, szavak[leiro], szavak[leiro + 1]),
    lines: masol(modul, szavak[leiro + 2], szavak[leiro + 3]),
    index: szavak.slice(jegyzek, jegyzek + szavak[leiro + 5]),
    trees: szavak.slice(fak, fak + szavak[leiro + 7]),
    texts: masol(modul, szavak[leiro + 8], szavak[leiro + 9]),
    ms,
    memory: modul.HEAPU8.length,
  };
  modul._relalg_felszabadit();
  return valasz;
}

self.onmessage = async (uzenet) => {
  const {id, script, trees} = uzenet.data;
  try {
    const valasz = futtat(await modulIgeret, script, trees);
    self.postMessage({id, ...valasz}, [valasz.output.buffer, valasz.lines.buffer, valasz.index.buffer,
                                       valasz.trees.buffer, valasz.texts.buffer]);
  } catch (hiba) {
    self.postMessage({id, error: String(hiba)});
  }
};
