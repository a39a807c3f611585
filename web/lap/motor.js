// motor.js — the engine client: runs scripts in the engine's worker
// (worker.js) and reads its replies by the wire format's description, which
// the worker hands over when the engine is ready (web/drot.h). Nothing here
// knows a field's place: records are read by the names the description
// gives, and every field comes out, by its kind, as a number, a text, a
// list or null.
//
//   const engine = new Engine(relalgMunkas)
//   await engine.ready → {keywords, wire, signs}: the engine's keyword
//       lists, the description, and the operators' signs (LaTeX by keyword)
//   await engine.run(bytes, trees, notation) → a run:
//       {output, results, headers, diagnoses, ms, memory}
//
// `output` is the output file's bytes; `results` every expression line in
// script order, {line, lineNumber, start, end, table, tree, notation}: its
// text, its number in the script, where its result starts and ends in the
// output, for a table {rows, nameLength, attributeLengths} (else null),
// with `trees` the root of its tree (else null), a node being {op, name,
// rows, message, plan, children, preview, tables}, `op` the operator's
// keyword, 'table', or 'malformed' for the root of a line that is no
// expression, `preview` {attributes, shownRows, rows} of the first rows
// kept (or null),
// `tables` in the first `notation` lines {formula: null, latexTable,
// markdownTable}, its table as relalg-tex writes a line's (or null); and
// for the first `notation` lines {formula, latexTable, markdownTable}, the
// texts relalg-tex writes of the line (formula null for a line that is no
// expression, the tables null for a message), else null. `headers` is
// every block's header, {lineNumber, name}; `diagnoses`, with `trees`, the
// engine's diagnostics (src/diagnozis.h), {line, column, kind, hu, en}, the
// text in each language.
//
//   await engine.sheet(op, ...texts) → what the engine says of an exercise
//       sheet (worker.js, lap_web.cpp), parsed from its JSON: op 'read'
//       with the sheet, 'grade' with the sheet, a task's id and its lines
//   engine.stop() ends the worker and what it was doing; the next request
//       starts a new one
//
// readRun(wire, reply) is that reading of a worker's reply by the
// description `wire`, for the tests too.
import * as cp1250 from './cp1250.js';
import {t} from './nyelv.js';

const NONE = 0xffffffff;

// How each kind of field is read: from its words at `at` in `words`, the
// reply's `buffers` and the readers of its records.
const KINDS = {
  number: {width: 1, read: (words, at) => words[at]},
  count: {width: 2, read: (words, at) => (words[at + 1] === NONE ? null : words[at + 1] * 2 ** 32 + words[at])},
  text: {width: 2, read: (words, at, {texts}) => textAt(texts, words[at], words[at + 1])},
  utf8: {width: 2, read: (words, at, {texts}) => utf8At(texts, words[at], words[at + 1])},
  numbers: {
    width: 2,
    read: (words, at, {lists}) => (words[at + 1] === NONE ? null : Array.from(lists.subarray(words[at], words[at] + words[at + 1]))),
  },
  texts: {
    width: 2,
    read: (words, at, {lists, texts}) => (words[at + 1] === NONE ? null : Array.from(
        {length: words[at + 1]}, (_, k) => textAt(texts, lists[words[at] + 2 * k], lists[words[at] + 2 * k + 1]))),
  },
  records: {
    width: 2,
    read: (words, at, _buffers, record) => (words[at + 1] === NONE ? null : Array.from(
        {length: words[at + 1]}, (_, k) => record(words[at] + k))),
  },
};

function textAt(texts, start, length) {
  return length === NONE ? null : cp1250.decode(texts.subarray(start, start + length));
}

const utf8 = new TextDecoder();
function utf8At(texts, start, length) {
  return length === NONE ? null : utf8.decode(texts.subarray(start, start + length));
}

// Per record kind of the description, its number of records in the reply
// and a function that reads record k as an object of its fields.
function recordReaders({records}, buffers) {
  const readers = {};
  for (const [kind, fields] of Object.entries(records)) {
    let width = 0;
    const parts = fields.map(({name, kind: fieldKind, of}) => {
      const part = {name, at: width, read: KINDS[fieldKind].read, of};
      width += KINDS[fieldKind].width;
      return part;
    });
    const words = buffers[kind];
    const read = (k) => {
      const record = {};
      for (const {name, at, read: readField, of} of parts) {
        record[name] = readField(words, k * width + at, buffers, of && ((n) => readers[of].read(n)));
      }
      return record;
    };
    readers[kind] = {count: words.length / width, read};
  }
  return readers;
}

const allOf = ({count, read}) => Array.from({length: count}, (_, k) => read(k));

// A line's tree from its nodes, root first, and the tables of some
// (nodeTables, or null); children and tables are given by the nodes'
// places among the line's nodes.
function treeOf(nodes, nodeTables) {
  const tree = nodes.map((node) => ({
    op: node.malformed === 1 ? 'malformed' : node.operator ?? 'table',
    name: node.name,
    rows: node.rows,
    message: node.message,
    plan: node.plan,
    children: node.children,
    preview: node.attributes === null ? null :
        {attributes: node.attributes, shownRows: node.shownRows, rows: node.firstRows},
    tables: null,
  }));
  for (const node of tree) node.children = node.children.map((k) => tree[k]);
  for (const {node, latexTable, markdownTable} of nodeTables ?? []) {
    tree[node].tables = {formula: null, latexTable, markdownTable};
  }
  return tree[0];
}

// The worker's message about a sheet: the texts' UTF-8 bytes one after the
// other, and the lengths of all but the last.
function sheetMessage(op, texts) {
  const encoder = new TextEncoder();
  const lengths = texts.slice(0, -1).map((text) => encoder.encode(text).length);
  return {op, text: encoder.encode(texts.join('')), lengths};
}

export function readRun(wire, {buffers, ms, memory, notation = 0}) {
  const readers = recordReaders(wire, buffers);
  const {output} = buffers;
  const results = allOf(readers.expression).map((expression, k) => ({
    line: expression.line,
    lineNumber: expression.lineNumber,
    start: expression.outputStart,
    table: expression.rows === null ? null : {
      rows: expression.rows,
      nameLength: expression.nameLength,
      attributeLengths: expression.attributeLengths,
    },
    tree: expression.nodes === null ? null : treeOf(expression.nodes, expression.nodeTables),
    notation: k >= notation ? null : {
      formula: expression.formula,
      latexTable: expression.latexTable,
      markdownTable: expression.markdownTable,
    },
  }));
  results.forEach((result, k) => {
    result.end = k + 1 < results.length ? results[k + 1].start : output.length;
  });
  return {output, results, headers: allOf(readers.header), diagnoses: allOf(readers.diagnosis), ms, memory};
}

// The worker, started from the source text of relalgMunkas (relalg_motor.js):
// a page opened from disk may not load a worker from a file. A worker whose
// engine failed is replaced.
export class Engine {
  constructor(relalgMunkas) {
    const source = `(${relalgMunkas.toString()})();`;
    this.sourceUrl = URL.createObjectURL(new Blob([source], {type: 'text/javascript'}));
    this.pending = new Map();
    this.worker = null;
    this.nextId = 0;
    this.ready = new Promise((resolve, reject) => {
      this.becameReady = resolve;
      this.failedToStart = reject;
    });
    this.start();
  }

  // Takes over `script` (its buffer is handed to the worker); with `trees`,
  // the run holds the trees of the lines' reductions too, and the notation
  // of its first `notation` expression lines.
  run(script, trees = false, notation = 0) {
    return this.post({script, trees, notation}, [script.buffer]);
  }

  sheet(op, ...texts) {
    return this.post({sheet: sheetMessage(op, texts)});
  }

  stop() {
    if (this.worker !== null) this.failAll(t('motorLeallitva'));
  }

  post(message, transfer = []) {
    if (this.worker === null) this.start();
    const id = this.nextId++;
    return new Promise((resolve, reject) => {
      this.pending.set(id, {resolve, reject});
      this.worker.postMessage({id, ...message}, transfer);
    });
  }

  start() {
    this.worker = new Worker(this.sourceUrl);
    this.worker.onmessage = ({data}) => this.answer(data);
    this.worker.onerror = (event) => this.failAll(event.message || t('motorLeallt'));
  }

  answer(data) {
    if (data.ready !== undefined) return this.becameReady(data.ready);
    if (data.error !== undefined) return this.failAll(data.error);
    const request = this.pending.get(data.id);
    this.pending.delete(data.id);
    if (data.json !== undefined) return request.resolve(JSON.parse(data.json));
    return this.ready.then(({wire}) => request.resolve(readRun(wire, data)));
  }

  failAll(message) {
    this.failedToStart(new Error(message));
    for (const {reject} of this.pending.values()) reject(new Error(message));
    this.pending.clear();
    this.worker.terminate();
    this.worker = null;
  }
}
