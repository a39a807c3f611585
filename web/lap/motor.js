// motor.js — the engine client: runs scripts in the engine's worker
// (worker.js) and reads its replies, the index and the trees that the
// engine's entry writes (see relalg_web.cpp).
//
//   const engine = new Engine(relalgMunkas)
//   await engine.run(bytes, trees) → a run: {output, results, ms, memory}
//
// `output` is the output file's bytes; `results` every expression line in
// script order, {line, start, end, table, tree}: its text, where its result
// starts and ends in the output, for a table {rows, nameLength,
// attributeLengths} (else null), and with `trees` the root of its tree
// (else null), a node being {op, name, rows, message, plan, children,
// preview}, `preview` {attributes, shownRows, rows} of the first rows kept
// (or null).
import * as cp1250 from './cp1250.js';

// Every expression line's result, read from the index: the line's bytes,
// where the result starts and ends in the output, and for a table its row
// count, name length and attribute name lengths.
function readResults({output, lines, index}) {
  const results = [];
  for (let i = 0; i < index.length;) {
    const result = {line: lines.subarray(index[i], index[i] + index[i + 1]), start: index[i + 2], table: null};
    const isTable = index[i + 3] === 1;
    i += 4;
    if (isTable) {
      const columnCount = index[i + 2];
      result.table = {
        rows: index[i],
        nameLength: index[i + 1],
        attributeLengths: Array.from(index.subarray(i + 3, i + 3 + columnCount)),
      };
      i += 3 + columnCount;
    }
    results.push(result);
  }
  results.forEach((result, k) => {
    result.end = k + 1 < results.length ? results[k + 1].start : output.length;
  });
  return results;
}

// The trees of the lines' reductions, from the words and texts that the
// engine's entry writes. A node keeps the first rows of its table.
const OPERATORS = ['table', 'union', 'minus', 'product', 'project', 'select', 'rename'];
const NONE = 0xffffffff;

function readTrees({trees, texts}, count) {
  let i = 0;
  const word = () => trees[i++];
  const text = () => {
    const start = word();
    const length = word();
    return length === NONE ? null : cp1250.decode(texts.subarray(start, start + length));
  };
  function readNode() {
    const op = OPERATORS[word()];
    const name = text();
    const low = word();
    const high = word();
    const rows = low === NONE && high === NONE ? null : high * 2 ** 32 + low;
    const message = text();
    const plan = text();
    const children = Array.from({length: word()}, word);
    const attributeCount = word();
    let preview = null;
    if (attributeCount !== NONE) {
      const attributes = Array.from({length: attributeCount}, text);
      const shownRows = word();
      preview = {attributes, shownRows, rows: text()};
    }
    return {op, name, rows, message, plan, children, preview};
  }
  return Array.from({length: count}, () => {
    const nodes = Array.from({length: word()}, readNode);
    for (const node of nodes) node.children = node.children.map((k) => nodes[k]);
    return nodes[0];
  });
}

function readRun(reply) {
  const results = readResults(reply);
  const trees = reply.trees.length > 0 ? readTrees(reply, results.length) : null;
  results.forEach((result, k) => {
    result.line = cp1250.decode(result.line);
    result.tree = trees === null ? null : trees[k];
  });
  return {output: reply.output, results, ms: reply.ms, memory: reply.memory};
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
    this.start();
  }

  // Takes over `script` (its buffer is handed to the worker); with `trees`,
  // the run holds the trees of the lines' reductions too.
  run(script, trees = false) {
    if (this.worker === null) this.start();
    const id = this.nextId++;
    return new Promise((resolve, reject) => {
      this.pending.set(id, {resolve, reject});
      this.worker.postMessage({id, script, trees}, [script.buffer]);
    });
  }

  start() {
    this.worker = new Worker(this.sourceUrl);
    this.worker.onmessage = ({data}) => this.answer(data);
    this.worker.onerror = (event) => this.failAll(event.message || 'a motor nem indult el');
  }

  answer(data) {
    if (data.error !== undefined) return this.failAll(data.error);
    const request = this.pending.get(data.id);
    this.pending.delete(data.id);
    return request.resolve(readRun(data));
  }

  failAll(message) {
    for (const {reject} of this.pending.values()) reject(new Error(message));
    this.pending.clear();
    this.worker.terminate();
    this.worker = null;
  }
}
