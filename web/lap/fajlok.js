// fajlok.js — the scripts that come into the page and the output that goes
// out: the shipped examples, script files opened from disk, scripts shared
// by link (megosztas.js), the work kept in the browser, and the output file
// offered for download.
//
// A script file is read as UTF-8 when it is valid UTF-8 with a byte-order
// mark or with any byte above 127, else as Windows-1250, and the status
// line says which. A Windows-1250 file that the editor cannot hold (too big
// to edit smoothly, or with carriage returns that are not line ends) runs
// from its bytes as they are, and the editor only shows it.
//
// An exercise sheet (a .md file, or a shipped sheet in the examples' list)
// goes to the sheet mode instead, through the hooks `lapok` (feladatlap.js).
//
// The editor's script is kept in localStorage as it is edited and comes
// back after a reload; "New" clears it. A script from an example, a file
// or a link replaces the user's own edits only when the user says so.
import * as cp1250 from './cp1250.js';
import * as megosztas from './megosztas.js';
import {szam, t} from './nyelv.js';

const EDITED_BYTES = 1024 * 1024;
const SHOWN_FILE_BYTES = 64 * 1024;
const KEPT = 'relalg.szkript';
const SAVE_DELAY_MS = 300;
const BOM = [0xef, 0xbb, 0xbf];

function bytesOfHex(hex) {
  const bytes = new Uint8Array(hex.length / 2);
  for (let i = 0; i < bytes.length; ++i) bytes[i] = parseInt(hex.substr(2 * i, 2), 16);
  return bytes;
}

// The text of a script file and the encoding it was read as: 'utf-8' or
// 'windows-1250'. A byte-order mark is no part of the text.
export function readScriptFile(bytes) {
  const bom = BOM.every((b, i) => bytes[i] === b);
  if (bom || bytes.some((b) => b > 127)) {
    try {
      const text = new TextDecoder('utf-8', {fatal: true}).decode(bytes);
      return {text, encoding: 'utf-8'};
    } catch {
      // not UTF-8: Windows-1250 below
    }
  }
  return {text: cp1250.decode(bytes), encoding: 'windows-1250'};
}

// The kept work: {szoveg, modositott}, or null.
function keptWork() {
  try {
    const kept = JSON.parse(localStorage.getItem(KEPT));
    return typeof kept?.szoveg === 'string' ? kept : null;
  } catch {
    return null;
  }
}

const element = (id) => document.getElementById(id);

// The page's file controls, wired to `editor`; `say([key, ...args]...)`
// puts texts into the status line, `examples` are the shipped scripts,
// {name, hex}.
export class FileControls {
  constructor(editor, examples, say) {
    this.editor = editor;
    this.examples = examples;
    this.say = say;
    // The script file that runs instead of the editor's text, or null.
    this.openedFile = null;
    // Whether the editor's text holds edits of the user's own, and the
    // text last put in by the page (edits are changes from it).
    this.modified = false;
    this.loaded = '';
    this.saveTimer = null;
    // The sheet mode's hooks: fajl(name, text) and pelda(value) take a
    // sheet (true) or leave the sheet mode (false).
    this.lapok = null;
    const exampleList = element('examples');
    const fileInput = element('file');
    examples.forEach(({name}, k) => exampleList.append(new Option(name, k)));
    // The examples' texts, for the list to show which one the editor holds.
    this.exampleTexts = examples.map(({hex}) => cp1250.decode(bytesOfHex(hex)));
    exampleList.addEventListener('change', () => {
      if (this.lapok?.pelda(exampleList.value)) return;
      this.replaceWith(() => this.loadExample(exampleList.value));
      this.markExample();
    });
    fileInput.addEventListener('change', () => {
      if (fileInput.files.length > 0) this.openFile(fileInput.files[0]);
      fileInput.value = '';
    });
    element('open').addEventListener('click', () => fileInput.click());
    element('new').addEventListener('click', () => this.replaceWith(() => this.clear()));
    element('edit').addEventListener('click', () => this.edit(cp1250.decode(this.openedFile)));
    element('share').addEventListener('click', () => this.share());
  }

  // The script to run: an opened file's bytes, or the editor's text as
  // Windows-1250 with the number of characters that became "?"; `text` is
  // the editor's text, null for a file.
  script() {
    if (this.openedFile !== null) return {bytes: this.openedFile.slice(), replaced: 0, text: null};
    const text = this.editor.szoveg();
    return {...cp1250.encode(text), text};
  }

  // The example list shows the example the editor holds, and nothing chosen
  // once it holds anything else.
  markExample() {
    const held = this.openedFile === null ? this.exampleTexts.indexOf(this.editor.szoveg()) : -1;
    element('examples').selectedIndex = held;
  }

  // Called on every change of the editor's text: keeps it, soon.
  changed() {
    this.markExample();
    if (this.openedFile !== null) return;
    this.modified = this.editor.szoveg() !== this.loaded;
    clearTimeout(this.saveTimer);
    this.saveTimer = setTimeout(() => this.keep(), SAVE_DELAY_MS);
  }

  keep() {
    clearTimeout(this.saveTimer);
    try {
      localStorage.setItem(KEPT, JSON.stringify({szoveg: this.editor.szoveg(), modositott: this.modified}));
    } catch {
      // storage denied or full: the work is not kept
    }
  }

  // Runs `replace` unless the editor has edits the user would keep.
  replaceWith(replace) {
    if (this.modified && this.openedFile === null && !window.confirm(t('felulirja'))) {
      this.say(['megtartva']);
      return false;
    }
    replace();
    return true;
  }

  // What the editor starts with: a script shared in the page's address
  // (it runs only when the user runs it), else the kept work, else the
  // first example. Gives the status line's key for it.
  async loadStart() {
    const kept = keptWork();
    if (kept !== null) {
      this.edit(kept.szoveg);
      this.modified = kept.modositott === true;
    }
    try {
      const text = await megosztas.beolvas(location.hash);
      if (text !== null && (text === kept?.szoveg || this.replaceWith(() => this.edit(text)))) {
        return 'megosztottKesz';
      }
    } catch (error) {
      this.say([error.kulcs ?? 'linkHibasKodolas', ...(error.args ?? [])]);
    }
    if (kept !== null) return 'visszaallitva';
    if (this.examples.length > 0) this.loadExample(0);
    return 'futtatasraKesz';
  }

  offerDownload(output) {
    const link = element('download');
    if (link.href) URL.revokeObjectURL(link.href);
    link.href = URL.createObjectURL(new Blob([output], {type: 'application/octet-stream'}));
    link.removeAttribute('aria-disabled');
  }

  // Puts a text into the editor as the page's own: no edits yet.
  edit(text) {
    this.openedFile = null;
    element('file-note').hidden = true;
    this.editor.csakOlvashato(false);
    this.loaded = text;
    this.editor.beallit(text);
    this.modified = false;
    this.keep();
    this.markExample();
  }

  clear() {
    this.edit('');
    this.say(['ujSzkript']);
    this.editor.fokusz();
  }

  loadExample(k) {
    this.edit(this.exampleTexts[k]);
  }

  showFile(name, bytes) {
    this.openedFile = bytes;
    this.editor.beallit(cp1250.decode(bytes.subarray(0, SHOWN_FILE_BYTES)));
    this.editor.csakOlvashato(true);
    const note = element('file-note');
    note.firstChild.textContent = t('fajlFut', name, szam(bytes.length), bytes.length > SHOWN_FILE_BYTES);
    note.hidden = false;
    this.markExample();
  }

  // A UTF-8 file goes into the editor as text; a Windows-1250 one when it
  // is small and its bytes are what the editor's text gives back; any
  // other file runs from its bytes and is only shown.
  async openFile(file) {
    const bytes = new Uint8Array(await file.arrayBuffer());
    const {text, encoding} = readScriptFile(bytes);
    if (this.lapok?.fajl(file.name, text)) return;
    const {bytes: again, replaced} = cp1250.encode(text);
    const status = [['fajlOlvasva', file.name, encoding]];
    if (replaced > 0) status.push(['fajlCsere', replaced]);
    const exact = again.length === bytes.length && again.every((b, i) => b === bytes[i]);
    const editable = bytes.length <= EDITED_BYTES && (encoding === 'utf-8' || exact);
    const runs = encoding === 'utf-8' ? again : bytes;
    if (!this.replaceWith(() => (editable ? this.edit(text) : this.showFile(file.name, runs)))) return;
    this.say(...status);
  }

  // Puts the editor's script into the page's address, for a link to share.
  async share() {
    try {
      const link = await megosztas.link(this.editor.szoveg(), location.href);
      history.replaceState(null, '', link);
      this.say(['linkKesz']);
    } catch (error) {
      this.say([error.kulcs ?? 'linkHibasKodolas', ...(error.args ?? [])]);
    }
  }
}
