// nyelv.js — the page's language: Hungarian or English, the texts of each in
// szovegek/. The default comes from the browser's language; a choice made
// with the switch is remembered in localStorage. What belongs to the
// program (its output, result names and messages) is never translated.
//
//   t(key, ...args)   the current language's text (a function's result)
//   terv(keyed)       a plan of the engine's keyed phrases, in words
//   magyarazat(msg)   the English meaning of a message of the engine, or null
//   szam(n)           a number formatted for the language
//   valaszt(lang)     switches, remembers, and tells the listeners
import hu from './szovegek/hu.js';
import en from './szovegek/en.js';

export const NYELVEK = {hu, en};
const TAROLT = 'relalg.nyelv';

// The engine's messages (src/uzenetek.h) by the keys of `magyarazat`, each
// the start of a message; the rest of a message is a name or an expression.
const UZENETEK = {
  nincsTabla: 'Nincs ilyen tábla: ',
  nincsAttributum: 'Nincs ilyen attribútum: ',
  hibasKifejezes: 'Hibás kifejezés: ',
  hibasFeltetel: 'Hibás feltétel: ',
  nincsMemoria: 'Nincs elég memória ehhez a kifejezéshez',
};

function tarolt() {
  try {
    return localStorage.getItem(TAROLT);
  } catch {
    return null;  // storage may be denied; the browser's language decides
  }
}

function kezdo() {
  const valasztott = tarolt();
  if (Object.hasOwn(NYELVEK, valasztott)) return valasztott;
  const bongeszo = (globalThis.navigator?.language ?? 'hu').slice(0, 2).toLowerCase();
  return bongeszo === 'hu' ? 'hu' : 'en';
}

let aktualis = kezdo();
const figyelok = [];

export const nyelv = () => aktualis;

export function t(key, ...args) {
  const text = NYELVEK[aktualis][key];
  return typeof text === 'function' ? text(...args) : text;
}

export const szam = (n) => n.toLocaleString(aktualis === 'hu' ? 'hu-HU' : 'en-US');

// A keyed phrase with no keyed phrase inside: "\x01" KEY ("\x1f" ARG)* "\x02".
const BELSO_SZO = /\x01([A-Za-z]+)((?:\x1f[^\x01\x02\x1f]*)*)\x02/g;

// Innermost phrases first, until none is left.
export function terv(kulcsos) {
  const szavak = NYELVEK[aktualis].terv;
  let szoveg = kulcsos;
  for (let elozo = null; elozo !== szoveg;) {
    elozo = szoveg;
    szoveg = szoveg.replace(BELSO_SZO, (egesz, kulcs, args) =>
      (Object.hasOwn(szavak, kulcs) ? szavak[kulcs](...args.split('\x1f').slice(1)) : egesz));
  }
  return szoveg;
}

export function magyarazat(uzenet) {
  const szavak = NYELVEK[aktualis].magyarazat;
  for (const [kulcs, eleje] of Object.entries(UZENETEK)) {
    if (uzenet.startsWith(eleje) && szavak[kulcs] !== null) return szavak[kulcs] + uzenet.slice(eleje.length);
  }
  return null;
}

export function valaszt(lang) {
  if (!Object.hasOwn(NYELVEK, lang)) return;
  aktualis = lang;
  try {
    localStorage.setItem(TAROLT, lang);
  } catch {
    // not remembered where storage is denied
  }
  for (const figyelo of figyelok) figyelo(lang);
}

export const figyel = (figyelo) => figyelok.push(figyelo);
