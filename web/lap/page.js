// page.js — the playground page: an editor for the script, the Run button
// (and Ctrl+Enter in the editor) that runs it in the engine (motor.js) and
// shows the output and every result (megjelenites.js), the markers of the
// lines whose result is a message and of the hints (tippek.js), and the
// status line. The files and links that bring scripts in and the download
// are fajlok.js's, the interface for scripts and tests api.js's.
//
// The keyword lists come from the engine when it is ready; the editor
// highlights by the engine's reading of its lines after every run.
import {letrehoz} from './szerkeszto.js';
import {Engine} from './motor.js';
import {messageOf, number, showOutput, showResults} from './megjelenites.js';
import {FileControls} from './fajlok.js';
import {tippek} from './tippek.js';
import {publish} from './api.js';

const element = (id) => document.getElementById(id);
const runButton = element('run');
const statusLine = element('status');

const engine = new Engine(relalgMunkas);
const say = (text) => {
  statusLine.textContent = text;
};

// Runs under way; the Run button waits for them all.
let pendingRuns = 0;

function setState(state, text) {
  document.body.dataset.state = state;
  say(text);
  runButton.disabled = pendingRuns > 0;
}

// The script's editor; Ctrl+Enter in it runs the script.
const editor = letrehoz(element('script'), {futtat: () => runEditor(), cimke: 'Szkript'});
const files = new FileControls(editor, relalgPeldak, say);

function doneText(run, seconds, replaced) {
  let text = `Kész: ${number(run.results.length)} kifejezés, ${seconds.toFixed(2).replace('.', ',')} s.`;
  if (replaced > 0) text += ` ${number(replaced)} karakter helyére ? került (nincs a Windows-1250-ben).`;
  return text;
}

// Runs a script's bytes, shows the results (with the lines' trees when
// `trees`) and gives the run.
async function runAndShow(script, replaced, trees) {
  ++pendingRuns;
  setState('running', 'Fut…');
  const started = performance.now();
  try {
    const run = await engine.run(script, trees).finally(() => --pendingRuns);
    showOutput(element('output'), element('output-note'), run.output);
    showResults(element('results'), run);
    files.offerDownload(run.output);
    document.body.dataset.engineMs = run.ms.toFixed(1);
    document.body.dataset.memory = run.memory;
    setState('done', doneText(run, (performance.now() - started) / 1000, replaced));
    return run;
  } catch (error) {
    setState('error', `A futtatás nem sikerült (${error.message}). A motor a böngészőben legfeljebb ` +
                      '4 GB memóriát kaphat; nagyobb feladathoz a parancssori program kell.');
    throw error;
  } finally {
    document.body.dataset.runs = Number(document.body.dataset.runs) + 1;
  }
}

// Gives the editor the engine's reading of its text `text`, and marks the
// lines whose result is a message, with the message, and the lines that a
// hint is about, with the hint.
async function markLines(run, text) {
  const markers = run.results.filter(({table}) => table === null).map((result) => (
    {sor: result.lineNumber, uzenet: messageOf(run.output, result), fajta: 'hiba'}));
  for (const {line, text: hint} of tippek(text, run, (await engine.ready).keywords)) {
    markers.push({sor: line, uzenet: `Tipp: ${hint}`, fajta: 'tipp'});
  }
  if (editor.szoveg() !== text) return;
  editor.sorfajtak({fejlecek: run.headers.map(({lineNumber}) => lineNumber),
                    kifejezesek: run.results.map(({lineNumber}) => lineNumber)});
  editor.jelolesek(markers);
}

function runEditor() {
  if (runButton.disabled) return;
  const {bytes, replaced, text} = files.script();
  runAndShow(bytes, replaced, true)
      .then((run) => {
        if (text !== null && editor.szoveg() === text) return markLines(run, text);
        return undefined;
      })
      .catch(() => {});  // the status line tells
}

runButton.addEventListener('click', runEditor);
publish(engine, runAndShow, editor);

Promise.all([engine.ready, files.loadShared()]).then(([{keywords}, shared]) => {
  editor.kulcsszavak(keywords);
  const note = statusLine.textContent;
  setState('ready', shared ? 'Megosztott szkript: a Futtatás gombbal fut.' : 'Futtatásra kész.');
  if (note !== 'A motor töltődik…') say(`${note} ${statusLine.textContent}`);
}, (error) => setState('error', `A motor nem indult el (${error.message}).`));
