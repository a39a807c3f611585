// fajlok.js — the scripts that come into the page and the output that goes
// out: the shipped examples, script files opened from disk, scripts shared
// by link (megosztas.js), and the output file offered for download.
//
// A script file that the editor cannot hold (too big to edit smoothly, or
// with carriage returns that are not line ends) runs from its bytes as they
// are, and the editor only shows it.
import * as cp1250 from './cp1250.js';
import * as megosztas from './megosztas.js';
import {number} from './megjelenites.js';

const EDITED_BYTES = 1024 * 1024;
const SHOWN_FILE_BYTES = 64 * 1024;

function bytesOfHex(hex) {
  const bytes = new Uint8Array(hex.length / 2);
  for (let i = 0; i < bytes.length; ++i) bytes[i] = parseInt(hex.substr(2 * i, 2), 16);
  return bytes;
}

const element = (id) => document.getElementById(id);

// The page's file controls, wired to `editor`; `say(text)` puts a text into
// the status line, `examples` are the shipped scripts, {name, hex}.
export class FileControls {
  constructor(editor, examples, say) {
    this.editor = editor;
    this.examples = examples;
    this.say = say;
    // The script file that runs instead of the editor's text, or null.
    this.openedFile = null;
    const exampleList = element('examples');
    const fileInput = element('file');
    examples.forEach(({name}, k) => exampleList.append(new Option(name, k)));
    exampleList.addEventListener('change', () => this.loadExample(exampleList.value));
    fileInput.addEventListener('change', () => {
      if (fileInput.files.length > 0) this.openFile(fileInput.files[0]);
      fileInput.value = '';
    });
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

  // Puts a script shared in the page's address into the editor (it runs
  // only when the user runs it), else the first example; true for a shared
  // one.
  async loadShared() {
    try {
      const text = await megosztas.beolvas(location.hash);
      if (text !== null) {
        this.edit(text);
        return true;
      }
    } catch (error) {
      this.say(error.message);
    }
    if (this.examples.length > 0) this.loadExample(0);
    return false;
  }

  offerDownload(output) {
    const link = element('download');
    if (link.href) URL.revokeObjectURL(link.href);
    link.href = URL.createObjectURL(new Blob([output], {type: 'application/octet-stream'}));
    link.setAttribute('aria-disabled', 'false');
  }

  edit(text) {
    this.openedFile = null;
    element('file-note').hidden = true;
    this.editor.csakOlvashato(false);
    this.editor.beallit(text);
  }

  loadExample(k) {
    this.edit(cp1250.decode(bytesOfHex(this.examples[k].hex)));
  }

  showFile(name, bytes) {
    this.openedFile = bytes;
    this.editor.beallit(cp1250.decode(bytes.subarray(0, SHOWN_FILE_BYTES)));
    this.editor.csakOlvashato(true);
    const shown = bytes.length > SHOWN_FILE_BYTES ? 'az eleje látszik, ' : '';
    const note = element('file-note');
    note.firstChild.textContent =
        `${name} (${number(bytes.length)} bájt) fut, bájtra pontosan úgy, ahogy a parancssori program olvassa; ` +
        `${shown}szerkeszteni a Szerkesztés gombbal lehet.`;
    note.hidden = false;
  }

  // The editor takes a small file whose bytes its text gives back exactly;
  // any other file runs from its bytes and is only shown.
  async openFile(file) {
    const bytes = new Uint8Array(await file.arrayBuffer());
    if (bytes.length <= EDITED_BYTES) {
      const text = cp1250.decode(bytes);
      const again = cp1250.encode(text).bytes;
      if (again.length === bytes.length && again.every((b, i) => b === bytes[i])) return this.edit(text);
    }
    return this.showFile(file.name, bytes);
  }

  // Puts the editor's script into the page's address, for a link to share.
  async share() {
    try {
      const link = await megosztas.link(this.editor.szoveg(), location.href);
      history.replaceState(null, '', link);
      this.say('A szkript a lap címében van: a cím linkként megosztható.');
    } catch (error) {
      this.say(error.message);
    }
  }
}
