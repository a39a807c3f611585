// szerkeszto.js — the playground's script editor: CodeMirror 6 with line
// numbers, undo, bracket matching, highlighting of the relalg language and
// markers on lines. An ES module, which esbuild also bundles alone into the
// classic script szerkeszto.bundle.js, defining window.relalgSzerkeszto with
// the same export:
//
//   letrehoz(elem, beallitasok) → editor
//
// puts a new editor into `elem`. beallitasok (all optional):
//   szoveg     the text to start with (no undo step);
//   futtat()   called on Ctrl+Enter or Cmd+Enter in the editor;
//   valtozott() called after every change of the text, beallit's included;
//   cimke      the editor's accessible name (aria-label);
//   valaszsor  marks the last line that holds anything as the answer line
//              (an exercise's answer), with this text after it.
// The editor: szoveg(), beallit(szoveg) (which drops the markers and the
// engine's reading of the lines), csakOlvashato(bool), fokusz(), cimke(szoveg)
// (a new accessible name), valaszsor(szoveg) (the answer line's new text),
// kulcsszavak(listak), which gives it the engine's keyword lists
// ({operators: [{keyword}...], conditions: [{keyword}...]}), sorfajtak({
// fejlecek, kifejezesek}), which gives it the engine's reading of its text
// (the numbers of the header lines and of the expression lines; every other
// line is a data row or empty), and jelolesek([{sor, uzenet, fajta}]),
// which replaces the markers: `sor` a line number from 1 (a line the text
// lacks gets none), `fajta` 'hiba' or 'tipp' (anything else is a
// TypeError). A marker underlines its line, shows `uzenet` on hover, and
// stands in the gutter as <div class="relalg-jeloles relalg-jeloles-FAJTA"
// data-sor=N title=UZENET>, one per line (an error outranks a hint; the
// messages are joined by line feeds); it moves with its line as the text is
// edited.
//
// The editor keeps its text exactly as given: only a line feed ends a line
// (a carriage return stays in its line), and Enter inserts a bare line feed,
// neither indenting the new line nor trimming the old one.
import {
  EditorState, Compartment, Prec, RangeSet, RangeSetBuilder, RangeValue, StateEffect, StateField,
} from '@codemirror/state';
import {
  EditorView, Decoration, ViewPlugin, GutterMarker, gutter, keymap, lineNumbers,
  highlightActiveLine, highlightActiveLineGutter, highlightSpecialChars,
} from '@codemirror/view';
import {bracketMatching} from '@codemirror/language';
import {defaultKeymap, history, historyKeymap, insertNewline} from '@codemirror/commands';
import {forEachDiagnostic, setDiagnostics, setDiagnosticsEffect} from '@codemirror/lint';
// The engine's keyword lists as its worker gave them when the playground
// was built (see kulcsszavak.js): the editor highlights by them until it is
// given the lists of the engine it works with.
import epitesKulcsszavai from 'relalg-kulcsszavak';

// ---- Highlighting -------------------------------------------------------

const PUNCTUATION = '(),';

const mark = (className) => Decoration.mark({class: className});
const MARKS = {
  operator: mark('relalg-muvelet'),
  condition: mark('relalg-feltetel'),
  literal: mark('relalg-literal'),
  name: mark('relalg-nev'),
  table: mark('relalg-tabla'),
  attribute: mark('relalg-attributum'),
  punctuation: mark('relalg-irasjel'),
};

// The words that the highlighter takes for operators and condition keywords.
function keywordSets({operators, conditions}) {
  return {
    operators: new Set(operators.map(({keyword}) => keyword)),
    conditions: new Set(conditions.map(({keyword}) => keyword)),
  };
}

const setKeywords = StateEffect.define();
const keywords = StateField.define({
  create: () => keywordSets(epitesKulcsszavai),
  update: (sets, tr) => tr.effects.reduce((last, e) => (e.is(setKeywords) ? e.value : last), sets),
});

// The engine's reading of the lines, as a marker at the start of every line
// it read: 'header', 'expression' or 'row' (a data row, or a line the
// engine found empty). An edit drops the markers of the lines it touches
// and of the line above each (a header is known by the rows below it);
// those lines are shown by how they look until the engine reads them again.
class LineKind extends RangeValue {
  constructor(kind) {
    super();
    this.kind = kind;
  }
  eq(other) {
    return other.kind === this.kind;
  }
}
const LINE_KINDS = {header: new LineKind('header'), expression: new LineKind('expression'), row: new LineKind('row')};

const setLineKinds = StateEffect.define();
const lineKinds = StateField.define({
  create: () => RangeSet.empty,
  update(kinds, tr) {
    const set = tr.effects.find((e) => e.is(setLineKinds));
    if (set) return set.value;
    if (!tr.docChanged) return kinds;
    const touched = [];
    tr.changes.iterChangedRanges((_fromA, _toA, fromB, toB) => {
      const above = Math.max(tr.newDoc.lineAt(fromB).number - 1, 1);
      touched.push([tr.newDoc.line(above).from, tr.newDoc.lineAt(toB).to]);
    });
    return kinds.map(tr.changes).update({filter: (from) => !touched.some(([a, b]) => from >= a && from <= b)});
  },
});

// The markers of `doc` for the engine's reading: the numbers of its header
// and expression lines.
function lineKindsOf(doc, {fejlecek, kifejezesek}) {
  const headers = new Set(fejlecek);
  const expressions = new Set(kifejezesek);
  const builder = new RangeSetBuilder();
  for (let n = 1; n <= doc.lines; n++) {
    const kind = headers.has(n) ? 'header' : expressions.has(n) ? 'expression' : 'row';
    builder.add(doc.line(n).from, doc.line(n).from, LINE_KINDS[kind]);
  }
  return builder.finish();
}

function engineKindAt(state, position) {
  let kind = null;
  state.field(lineKinds).between(position, position, (from, _to, value) => {
    if (from !== position) return undefined;
    kind = value.kind;
    return false;
  });
  return kind;
}

// How a line the engine has not read looks: a data row begins with a digit
// or an apostrophe, and a line just above one is a header.
const looksLikeRow = (text) => /^[0-9']/.test(text);
function lookedKind(text, nextText) {
  if (looksLikeRow(text)) return 'row';
  return nextText !== null && looksLikeRow(nextText) ? 'header' : 'expression';
}

// Where a word that begins at `start` ends: at a blank, a punctuation mark or
// an apostrophe.
function wordEnd(text, start) {
  let end = start;
  while (end < text.length && !/[\s(),']/.test(text[end])) end++;
  return end;
}

// A literal from an apostrophe runs to the next apostrophe or the line's end.
function quotedEnd(text, start) {
  const close = text.indexOf("'", start + 1);
  return close < 0 ? text.length : close + 1;
}

function expressionWords({operators, conditions}) {
  return (word) => {
    if (operators.has(word)) return 'operator';
    if (conditions.has(word)) return 'condition';
    return /^[0-9]/.test(word) ? 'literal' : 'name';
  };
}

// A header's words: the table's name before the first parenthesis, its
// attribute names after it.
function headerWords() {
  let inList = false;
  return (_word, lastPunctuation) => {
    if (lastPunctuation === '(') inList = true;
    return inList ? 'attribute' : 'table';
  };
}

// The tokens [from, to, kind] of an expression or header line, `kindOfWord`
// naming a word's kind given the punctuation last seen.
function lineTokens(text, kindOfWord) {
  const tokens = [];
  let lastPunctuation = '';
  for (let at = 0; at < text.length;) {
    const c = text[at];
    if (/\s/.test(c)) {
      at++;
    } else if (PUNCTUATION.includes(c)) {
      tokens.push([at, at + 1, 'punctuation']);
      lastPunctuation = c;
      at++;
    } else if (c === "'") {
      const end = quotedEnd(text, at);
      tokens.push([at, end, 'literal']);
      at = end;
    } else {
      const end = wordEnd(text, at);
      tokens.push([at, end, kindOfWord(text.slice(at, end), lastPunctuation)]);
      at = end;
    }
  }
  return tokens;
}

// A data row's cells are literals, split by their commas.
function dataRowTokens(text) {
  const tokens = [];
  let cellStart = 0;
  for (let comma = text.indexOf(','); comma >= 0; comma = text.indexOf(',', cellStart)) {
    if (comma > cellStart) tokens.push([cellStart, comma, 'literal']);
    tokens.push([comma, comma + 1, 'punctuation']);
    cellStart = comma + 1;
  }
  if (cellStart < text.length) tokens.push([cellStart, text.length, 'literal']);
  return tokens;
}

// The tokens of line `n`, by the engine's reading or else by its look.
function tokensOf(state, n) {
  const {doc} = state;
  const line = doc.line(n);
  const kind = engineKindAt(state, line.from) ?? lookedKind(line.text, n < doc.lines ? doc.line(n + 1).text : null);
  if (kind === 'row') return dataRowTokens(line.text);
  if (kind === 'header') return lineTokens(line.text, headerWords());
  return lineTokens(line.text, expressionWords(state.field(keywords)));
}

// Marks the tokens of the lines on screen.
function highlightVisible(view) {
  const {doc} = view.state;
  const builder = new RangeSetBuilder();
  let lastLine = 0;
  for (const {from, to} of view.visibleRanges) {
    for (let n = Math.max(doc.lineAt(from).number, lastLine + 1); n <= doc.lineAt(to).number; n++) {
      const lineStart = doc.line(n).from;
      for (const [start, end, kind] of tokensOf(view.state, n)) {
        builder.add(lineStart + start, lineStart + end, MARKS[kind]);
      }
      lastLine = n;
    }
  }
  return builder.finish();
}

const highlighter = ViewPlugin.fromClass(class {
  constructor(view) {
    this.decorations = highlightVisible(view);
  }
  update(update) {
    const changed = (field) => update.startState.field(field) !== update.state.field(field);
    if (update.docChanged || update.viewportChanged || changed(keywords) || changed(lineKinds)) {
      this.decorations = highlightVisible(update.view);
    }
  }
}, {decorations: (plugin) => plugin.decorations});

// ---- Markers --------------------------------------------------------------

// The markers are lint diagnostics over their whole lines, which give the
// underline and the hover tooltip and move with the text; the gutter shows
// them again with their line numbers for the page and its tests.
const SEVERITY = {hiba: 'error', tipp: 'hint'};
const KIND = {error: 'hiba', hint: 'tipp'};

class LineMarker extends GutterMarker {
  constructor(line, kind, message) {
    super();
    this.line = line;
    this.kind = kind;
    this.message = message;
  }
  eq(other) {
    return other.line === this.line && other.kind === this.kind && other.message === this.message;
  }
  toDOM() {
    const element = document.createElement('div');
    element.className = `relalg-jeloles relalg-jeloles-${this.kind}`;
    element.dataset.sor = String(this.line);
    element.title = this.message;
    return element;
  }
}

// Per editor state: line number → its gutter marker, an error outranking a
// hint and the messages joined line by line.
const markersByState = new WeakMap();
function markersOf(state) {
  let byLine = markersByState.get(state);
  if (byLine) return byLine;
  const found = new Map();
  forEachDiagnostic(state, (diagnostic, from) => {
    const line = state.doc.lineAt(from).number;
    const kind = KIND[diagnostic.severity];
    const earlier = found.get(line);
    found.set(line, earlier ?
      {kind: earlier.kind === 'hiba' ? 'hiba' : kind, messages: [...earlier.messages, diagnostic.message]} :
      {kind, messages: [diagnostic.message]});
  });
  byLine = new Map([...found].map(([line, {kind, messages}]) =>
    [line, new LineMarker(line, kind, messages.join('\n'))]));
  markersByState.set(state, byLine);
  return byLine;
}

const markerGutter = gutter({
  class: 'relalg-jelolesek',
  lineMarker: (view, block) => markersOf(view.state).get(view.state.doc.lineAt(block.from).number) || null,
  lineMarkerChange: (update) => update.transactions.some((tr) => tr.effects.some((e) => e.is(setDiagnosticsEffect))),
});

// A diagnostic over line `sor` of `doc`; null for a line the text lacks.
function diagnosticOf(doc, {sor, uzenet, fajta}) {
  if (!Object.hasOwn(SEVERITY, fajta)) throw new TypeError(`ismeretlen jelölésfajta: ${fajta}`);
  if (!Number.isInteger(sor) || sor < 1 || sor > doc.lines) return null;
  const line = doc.line(sor);
  return {from: line.from, to: line.to, severity: SEVERITY[fajta], message: String(uzenet)};
}

// ---- The answer line --------------------------------------------------------

// The last line that holds anything, as a line decoration of class
// relalg-valaszsor whose data-valasz attribute holds `cimke` (the page's
// style shows it after the line).
function answerLine(cimke) {
  const mark = Decoration.line({class: 'relalg-valaszsor', attributes: {'data-valasz': cimke}});
  return EditorView.decorations.compute(['doc'], ({doc}) => {
    for (let n = doc.lines; n >= 1; n--) {
      if (doc.line(n).text.trim() !== '') return Decoration.set([mark.range(doc.line(n).from)]);
    }
    return Decoration.none;
  });
}

// ---- The editor -----------------------------------------------------------

// A line feed alone, where the default Enter would indent and trim; nothing
// when read-only (insertNewline itself does not check).
const plainNewline = (view) => view.state.readOnly || insertNewline(view);

function runKeys(run) {
  const command = () => {
    run();
    return true;
  };
  // Stopped here, so that a Ctrl+Enter handler of the page does not run the
  // script a second time.
  return [
    {key: 'Ctrl-Enter', run: command, preventDefault: true, stopPropagation: true},
    {key: 'Meta-Enter', run: command, preventDefault: true, stopPropagation: true},
  ];
}

const labelOf = (cimke) => EditorView.contentAttributes.of(cimke ? {'aria-label': cimke} : {});

function extensionsFor(beallitasok, readOnly, label, answer) {
  const extensions = [
    EditorState.lineSeparator.of('\n'),
    lineNumbers(),
    markerGutter,
    highlightActiveLineGutter(),
    highlightSpecialChars(),
    history(),
    highlightActiveLine(),
    bracketMatching(),
    keywords,
    lineKinds,
    highlighter,
    Prec.high(keymap.of([{key: 'Enter', run: plainNewline, shift: plainNewline}])),
    keymap.of([...defaultKeymap, ...historyKeymap]),
    readOnly.of(EditorState.readOnly.of(false)),
    EditorView.editorAttributes.of({class: 'relalg-szerkeszto'}),
  ];
  if (beallitasok.futtat) extensions.push(Prec.highest(keymap.of(runKeys(beallitasok.futtat))));
  if (beallitasok.valtozott) {
    extensions.push(EditorView.updateListener.of((update) => {
      if (update.docChanged) beallitasok.valtozott();
    }));
  }
  extensions.push(label.of(labelOf(beallitasok.cimke)));
  extensions.push(answer.of(beallitasok.valaszsor === undefined ? [] : answerLine(beallitasok.valaszsor)));
  // In the tab order in its own right, so that its scrolling frame can be
  // reached from the keyboard.
  extensions.push(EditorView.contentAttributes.of({tabindex: '0'}));
  return extensions;
}

export function letrehoz(elem, beallitasok = {}) {
  const readOnly = new Compartment();
  const label = new Compartment();
  const answer = new Compartment();
  const view = new EditorView({
    parent: elem,
    state: EditorState.create({
      doc: beallitasok.szoveg || '',
      extensions: extensionsFor(beallitasok, readOnly, label, answer),
    }),
  });

  return {
    szoveg: () => view.state.doc.toString(),
    beallit(szoveg) {
      view.dispatch({
        changes: {from: 0, to: view.state.doc.length, insert: String(szoveg)},
        selection: {anchor: 0},
        effects: [...setDiagnostics(view.state, []).effects, EditorView.scrollIntoView(0)],
      });
    },
    csakOlvashato(igen) {
      view.dispatch({
        effects: readOnly.reconfigure([
          EditorState.readOnly.of(Boolean(igen)),
          EditorView.editorAttributes.of({class: igen ? 'relalg-csak-olvashato' : ''}),
        ]),
      });
    },
    kulcsszavak(listak) {
      view.dispatch({effects: setKeywords.of(keywordSets(listak))});
    },
    sorfajtak(olvasat) {
      view.dispatch({effects: setLineKinds.of(lineKindsOf(view.state.doc, olvasat))});
    },
    jelolesek(lista) {
      const {doc} = view.state;
      const diagnostics = lista.map((jeloles) => diagnosticOf(doc, jeloles)).filter((d) => d !== null);
      view.dispatch(setDiagnostics(view.state, diagnostics));
    },
    fokusz: () => view.focus(),
    cimke(szoveg) {
      view.dispatch({effects: label.reconfigure(labelOf(szoveg))});
    },
    valaszsor(szoveg) {
      view.dispatch({effects: answer.reconfigure(answerLine(szoveg))});
    },
  };
}
