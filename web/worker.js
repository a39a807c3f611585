// worker.js — the worker that runs the engine, so that a long run never
// blocks the page. It stands after the emscripten module (RelalgModul) inside
// relalgMunkas in relalg_motor.js; the page starts its worker from the text
// of that function.
//
// Once the engine is loaded it says {ready: {keywords, wire, signs}}: the
// keyword lists, the wire format's description (drot.h) and the
// operators' signs in a formula (LaTeX by keyword), all as the engine
// gives them. Each message {id, script, trees, notation}, script being
// the script file's bytes as a Uint8Array, is then answered by {id,
// notation, buffers, ms, memory}: the reply's buffers by the description's
// names (a Uint8Array for bytes, a Uint32Array for words), with the trees
// when `trees` was asked for and the formulas and tables of the first
// `notation` expression lines, the engine's time in milliseconds and the
// size of the module's memory. When the engine fails (it runs out of
// memory) the answer is {id, error} and the module is spent.
//
// A message {id, sheet: {op, text, lengths}} asks about an exercise sheet
// (lap_web.cpp): `text` is a Uint8Array of UTF-8 texts one after the other,
// `lengths` the byte lengths of all but the last. Op 'read' reads a sheet;
// op 'grade' grades a task's lines: the sheet, the task's id, the lines.
// The answer is {id, json}: the engine's JSON text.
const modulIgeret = RelalgModul();

// The NUL-terminated UTF-8 text at `mutato` in the module's memory.
function szovegAt(modul, mutato) {
  const vege = modul.HEAPU8.indexOf(0, mutato);
  return new TextDecoder().decode(modul.HEAPU8.subarray(mutato, vege));
}

// The keyword lists of expressions and conditions, as the engine gives them.
function kulcsszavak(modul) {
  return JSON.parse(szovegAt(modul, modul._relalg_kulcsszavak()));
}

// Copies every buffer of the last run out of the module's memory.
function pufferek(modul, drot, leiro) {
  // The run may have grown the memory, which replaces the heap views.
  const szavak = modul.HEAPU32;
  const pufferek = {};
  drot.buffers.forEach(({name, unit}, k) => {
    const eleje = szavak[leiro + 2 * k];
    const hossz = szavak[leiro + 2 * k + 1];
    pufferek[name] = unit === 'word' ? szavak.slice(eleje >>> 2, (eleje >>> 2) + hossz) :
                                       modul.HEAPU8.slice(eleje, eleje + hossz);
  });
  return pufferek;
}

function futtat(modul, drot, script, fakkal, jelolt) {
  // Room first: making it may grow the memory, which replaces HEAPU8.
  const hova = modul._relalg_bemenet(script.length);
  modul.HEAPU8.set(script, hova);
  modul._relalg_jelolessel(jelolt);
  const kezdet = performance.now();
  const leiro = modul._relalg_futtat(fakkal ? 1 : 0) >>> 2;
  const ms = performance.now() - kezdet;
  const valasz = {buffers: pufferek(modul, drot, leiro), ms, memory: modul.HEAPU8.length};
  modul._relalg_felszabadit();
  return valasz;
}

const LAPMUVELETEK = {read: (modul) => modul._relalg_lapot_olvas(),
                      grade: (modul, lap, id) => modul._relalg_lapot_ertekel(lap, id)};

function lapMuvelet(modul, {op, text, lengths}) {
  const hova = modul._relalg_lap_bemenet(text.length);
  modul.HEAPU8.set(text, hova);
  return szovegAt(modul, LAPMUVELETEK[op](modul, ...lengths));
}

const keszIgeret = modulIgeret.then((modul) => {
  const kesz = {keywords: kulcsszavak(modul), wire: JSON.parse(szovegAt(modul, modul._relalg_drot())),
                signs: JSON.parse(szovegAt(modul, modul._relalg_jelek()))};
  self.postMessage({ready: kesz});
  return {modul, drot: kesz.wire};
});

self.onmessage = async (uzenet) => {
  const {id, script, trees, notation = 0, sheet} = uzenet.data;
  try {
    const {modul, drot} = await keszIgeret;
    if (sheet !== undefined) {
      self.postMessage({id, json: lapMuvelet(modul, sheet)});
      return;
    }
    const valasz = futtat(modul, drot, script, trees, notation);
    self.postMessage({id, notation, ...valasz}, Object.values(valasz.buffers).map((puffer) => puffer.buffer));
  } catch (hiba) {
    self.postMessage({id, error: String(hiba)});
  }
};
