// lapmunka.js — a student's work on an exercise sheet: kept in the
// browser (localStorage) per sheet id and version, carried over by task id
// to another version of the sheet, and written into the sheet as the
// filled sheet, the submission that relalg-grade grades.
//
// Work is {valaszok, adatok}: each task's lines by task id, and the data
// blocks' texts when the student changed them (else null). The open sheet
// itself is kept too, so that a reload opens it again.
const MUNKA = 'relalg.lapmunka:';
const NYITOTT = 'relalg.lap';

const munkaKulcs = (id, verzio) => MUNKA + JSON.stringify([id, verzio]);

function olvas(kulcs) {
  try {
    return JSON.parse(localStorage.getItem(kulcs));
  } catch {
    return null;
  }
}

function ir(kulcs, ertek) {
  try {
    localStorage.setItem(kulcs, JSON.stringify(ertek));
  } catch {
    // storage denied or full: the work is not kept
  }
}

// The newest work kept for sheet `id` in another version than `verzio`:
// {verzio, munka}, or null.
function masikVerzio(id, verzio) {
  let legujabb = null;
  for (let k = 0; k < localStorage.length; k++) {
    const kulcs = localStorage.key(k);
    if (!kulcs.startsWith(MUNKA)) continue;
    let azonosito;
    try {
      azonosito = JSON.parse(kulcs.slice(MUNKA.length));
    } catch {
      continue;
    }
    const munka = olvas(kulcs);
    if (azonosito[0] !== id || azonosito[1] === verzio || typeof munka?.valaszok !== 'object') continue;
    if (legujabb === null || munka.ido > legujabb.munka.ido) legujabb = {verzio: azonosito[1], munka};
  }
  return legujabb;
}

// The work on sheet `id` version `verzio`: {valaszok, adatok, atvett},
// `atvett` naming the version whose answers were carried over (null when
// the work is this version's own or there is none).
export function munkatBetolt(id, verzio) {
  const sajat = olvas(munkaKulcs(id, verzio));
  if (typeof sajat?.valaszok === 'object') return {valaszok: sajat.valaszok, adatok: sajat.adatok ?? null, atvett: null};
  const masik = masikVerzio(id, verzio);
  if (masik !== null) return {valaszok: masik.munka.valaszok, adatok: null, atvett: masik.verzio};
  return {valaszok: {}, adatok: null, atvett: null};
}

export function munkatMent(id, verzio, {valaszok, adatok}) {
  ir(munkaKulcs(id, verzio), {valaszok, adatok, ido: Date.now()});
}

// The open sheet: {szoveg, forras}, or null.
export function nyitottLap() {
  const lap = olvas(NYITOTT);
  return typeof lap?.szoveg === 'string' ? lap : null;
}

export const nyitottLapMent = (lap) => ir(NYITOTT, lap);

export function nyitottLapTorol() {
  try {
    localStorage.removeItem(NYITOTT);
  } catch {
    // nothing was kept
  }
}

// The container's markers before an opening fence, as its content lines
// carry them: a block quote's ">" stays, a list item's marker becomes
// blanks.
function tartalomElotag(nyitoSor) {
  const talalat = /^(.*?)(`{3,}|~{3,})/.exec(nyitoSor);
  return talalat === null ? '' : talalat[1].replace(/[^>\s]/g, ' ');
}

// An answer's lines as they go into its block: no empty lines at its end.
function valaszSorai(szoveg) {
  const sorok = String(szoveg ?? '').replace(/\r/g, '').split('\n');
  while (sorok.length > 0 && sorok[sorok.length - 1].trim() === '') sorok.pop();
  return sorok;
}

// The sheet `szoveg` with the content of each answer block of `blokkok`
// (as the engine read the sheet: {role, line, last, closingFence, task})
// replaced by that task's lines in `valaszok`; a task with none gets an
// empty block.
export function kitoltve(szoveg, blokkok, valaszok) {
  const sorok = szoveg.split('\n');
  const valaszBlokkok = blokkok.filter(({role}) => role === 'answer').sort((a, b) => b.line - a.line);
  for (const {line, last, closingFence, task} of valaszBlokkok) {
    const nyito = sorok[line - 1];
    const elotag = tartalomElotag(nyito);
    const sorvege = nyito.endsWith('\r') ? '\r' : '';
    const uj = valaszSorai(valaszok[task]).map((sor) => elotag + sor + sorvege);
    const tartalomVege = closingFence ? last - 1 : last;
    sorok.splice(line, tartalomVege - line, ...uj);
  }
  return sorok.join('\n');
}
