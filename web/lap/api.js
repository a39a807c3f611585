// api.js — the page's interface for scripts and tests, on window:
//
// relalg.run(text) runs a script as the Run button does (text: a string,
// or the script file's bytes as a Uint8Array) and gives a promise of the
// output file's bytes as a Uint8Array; the editor is left as it is.
// relalg.tree(text) gives a promise of every expression line's tree of
// reductions, in script order: {line, root}, a node being {op, name, rows,
// message, plan, children}, `plan` in words of the page's language.
// relalg.hints(text) gives a promise of the hints for the script, the
// engine's diagnostics in the page's language (tippek.js): {line, column,
// kind, text}.
// relalg.notation(text) gives a promise of every expression line's
// notation, in script order, as relalg-tex writes it: {line, latex,
// markdown}, `line` its number among the script's lines, `latex` its
// formula (null for a line that is no well-formed expression), `markdown`
// its result table with its first 50 rows (null where the line has a
// message). relalg.editor is the editor (szerkeszto.js).
//
// relalgMegosztas is the link packing (megosztas.js), as its own classic
// build defines it.
import * as cp1250 from './cp1250.js';
import * as megosztas from './megosztas.js';
import {tippek} from './tippek.js';
import {terv} from './nyelv.js';

// A node without the rows the page keeps, its plan in words.
function publicFields({op, name, rows, message, plan}) {
  return {op, name, rows, message, plan: plan === null ? null : terv(plan), children: []};
}

// A tree without the rows the page keeps, copied without recursion: a line
// may nest deeper than the script engine's stack.
function publicTree(root) {
  const copy = publicFields(root);
  const pending = [[root, copy]];
  while (pending.length > 0) {
    const [node, copied] = pending.pop();
    for (const child of node.children) {
      const childCopy = publicFields(child);
      copied.children.push(childCopy);
      pending.push([child, childCopy]);
    }
  }
  return copy;
}

// Asks the engine for the notation of every line.
const ALL_LINES = 0xffffffff;

const bytesOf = (text) => (typeof text === 'string' ? cp1250.encode(text).bytes : new Uint8Array(text));

// `runAndShow(bytes, replaced, trees)` runs a script as the Run button does
// and gives the run (motor.js).
export function publish(engine, runAndShow, editor) {
  window.relalg = {
    async run(text) {
      const {bytes, replaced} = typeof text === 'string' ? cp1250.encode(text) : {bytes: bytesOf(text), replaced: 0};
      // With the trees, as the Run button runs, so that the trees shown stay.
      return (await runAndShow(bytes, replaced, true)).output;
    },
    async tree(text) {
      const run = await engine.run(bytesOf(text), true);
      document.body.dataset.engineMs = run.ms.toFixed(1);
      return run.results.map(({line, tree}) => ({line, root: publicTree(tree)}));
    },
    async hints(text) {
      return tippek(await engine.run(bytesOf(text), true));
    },
    async notation(text) {
      const run = await engine.run(bytesOf(text), false, ALL_LINES);
      return run.results.map(({lineNumber, notation}) => (
        {line: lineNumber, latex: notation.formula, markdown: notation.markdownTable}));
    },
    editor,
  };
  window.relalgMegosztas = megosztas;
}
