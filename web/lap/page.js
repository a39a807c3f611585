// page.js — the playground page: an editor for the script, the Run button
// (and Ctrl+Enter in the editor) that runs it in the engine (motor.js) and
// shows the output and every result (megjelenites.js), the markers of the
// lines whose result is a message and of the hints (tippek.js), and the
// status line, a live region that announces a run's end. The files and
// links that bring scripts in, the kept work and the download are
// fajlok.js's, the interface for scripts and tests api.js's, the exercise
// sheets feladatlap.js's. Every text is in the current language
// (nyelv.js); switching it says the page again.
//
// The keyword lists come from the engine when it is ready; the editor
// highlights by the engine's reading of its lines after every run.
import {letrehoz} from './szerkeszto.js';
import {Engine} from './motor.js';
import {SHOWN_RESULTS, messageOf, showOutput, showResults} from './megjelenites.js';
import {FileControls} from './fajlok.js';
import {tippek} from './tippek.js';
import {publish} from './api.js';
import {jelek} from './kepletek.js';
import {figyel, magyarazat, nyelv, szam, t, valaszt} from './nyelv.js';
import {feliratoz} from './feliratok.js';
import {Lapmod} from './feladatlap.js';

const element = (id) => document.getElementById(id);
const runButton = element('run');
const statusLine = element('status');

const engine = new Engine(relalgMunkas);
engine.ready.then(({signs}) => jelek(signs), () => {});  // the status line tells a failure

// The status line's texts as keys and arguments, so that a switch of the
// language says them again, numbers formatted for it.
let statusParts = [['toltodik']];
const formatted = (arg) => (typeof arg === 'number' ? szam(arg) : arg);
const say = (...parts) => {
  statusParts = parts;
  statusLine.textContent = parts.map(([key, ...args]) => t(key, ...args.map(formatted))).join(' ');
};

// Runs under way; the Run button waits for them all.
let pendingRuns = 0;

function setState(state, ...parts) {
  document.body.dataset.state = state;
  say(...parts);
  runButton.disabled = pendingRuns > 0;
}

// The script's editor; Ctrl+Enter in it runs the script.
const editor = letrehoz(element('script'), {
  futtat: () => runEditor(),
  valtozott: () => files.changed(),
  cimke: t('szkript'),
});
const files = new FileControls(editor, relalgPeldak, say);
// Back from a sheet, the example list shows what the editor holds again.
const sheets = new Lapmod(engine, say, () => files.markExample());
files.lapok = sheets;

function doneParts(run, seconds, replaced) {
  const parts = [['kesz', run.results.length, Math.round(seconds * 100) / 100]];
  if (replaced > 0) parts.push(['csere', replaced]);
  return parts;
}

// The last run shown, and the text it ran (null for a file), to show again
// in another language.
let shown = null;

function show(run, text) {
  shown = {run, text};
  showOutput(element('output'), element('output-note'), run.output);
  showResults(element('results'), run);
}

// Runs a script's bytes, shows the results (with the lines' trees and the
// shown lines' formulas when `trees`) and gives the run.
async function runAndShow(script, replaced, trees, text = null) {
  ++pendingRuns;
  setState('running', ['fut']);
  const started = performance.now();
  try {
    const run = await engine.run(script, trees, trees ? SHOWN_RESULTS : 0).finally(() => --pendingRuns);
    show(run, text);
    files.offerDownload(run.output);
    document.body.dataset.engineMs = run.ms.toFixed(1);
    document.body.dataset.memory = run.memory;
    setState('done', ...doneParts(run, (performance.now() - started) / 1000, replaced));
    return run;
  } catch (error) {
    setState('error', ['futtatasHiba', error.message]);
    throw error;
  } finally {
    document.body.dataset.runs = Number(document.body.dataset.runs) + 1;
  }
}

// A message's marker text: the message, and in English its meaning.
function markerText(message) {
  const meaning = magyarazat(message);
  return meaning === null ? message : `${message}\n${meaning}`;
}

// Gives the editor the engine's reading of its text `text`, and marks the
// lines whose result is a message, with the message, and the lines that a
// hint is about, with the hint.
async function markLines(run, text) {
  const markers = run.results.filter(({table}) => table === null).map((result) => (
    {sor: result.lineNumber, uzenet: markerText(messageOf(run.output, result)), fajta: 'hiba'}));
  for (const {line, text: hint} of tippek(run)) {
    markers.push({sor: line, uzenet: t('tipp', hint), fajta: 'tipp'});
  }
  if (editor.szoveg() !== text) return;
  editor.sorfajtak({fejlecek: run.headers.map(({lineNumber}) => lineNumber),
                    kifejezesek: run.results.map(({lineNumber}) => lineNumber)});
  editor.jelolesek(markers);
}

function runEditor() {
  if (runButton.disabled) return;
  const {bytes, replaced, text} = files.script();
  runAndShow(bytes, replaced, true, text)
      .then((run) => {
        if (text !== null && editor.szoveg() === text) return markLines(run, text);
        return undefined;
      })
      .catch(() => {});  // the status line tells
}

runButton.addEventListener('click', runEditor);
// The copy buttons of the results (kepletek.js) tell the status line.
element('results').addEventListener('relalg-bejelentes', ({detail}) => say(...detail));
publish(engine, runAndShow, editor);

// The language switch: the page's texts, the status line, and the last
// run's results and markers are said again.
const languages = element('language');
languages.value = nyelv();
languages.addEventListener('change', () => valaszt(languages.value));
figyel(() => {
  feliratoz(document);
  editor.cimke(t('szkript'));
  say(...statusParts);
  if (shown === null) return;
  show(shown.run, shown.text);
  if (shown.text !== null && editor.szoveg() === shown.text) markLines(shown.run, shown.text).catch(() => {});
});
feliratoz(document);

Promise.all([engine.ready, files.loadStart()]).then(([{keywords}, start]) => {
  editor.kulcsszavak(keywords);
  const note = statusParts[0][0] === 'toltodik' ? [] : statusParts;
  setState('ready', ...note, [start]);
  return sheets.indul();
}, (error) => setState('error', ['motorNemIndult', error.message]));
