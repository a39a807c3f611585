// tippek.js — hints for the rules students trip over, found in a script and
// in the engine's run of it. A hint never changes what the program does; it
// says the rule in one sentence and what to write instead.
//
//   tippek(text, run, keywords) → [{line, column, kind, text}]
//
// `text` is the script as the editor holds it; `run` the engine client's
// reading of a run of it with trees (motor.js): its expression lines
// (`results`, each with its `lineNumber` and the `tree` of its reductions)
// and its blocks' `headers` (`lineNumber`, `name`); `keywords` the engine's
// keyword lists. Which line is a header, a data row or an expression line
// is the engine's word: every line that is neither a header nor an
// expression line is a data row or empty. Lines and columns count from 1.
// A hint's text is its kind's in the page's language tables (szovegek/),
// under the kind's name in camel case, given the hint's particulars.
import {t} from './nyelv.js';

const ORDERINGS = new Set(['LT', 'LTE', 'GT', 'GTE']);

const isLiteral = (operand) => /^['0-9]/.test(operand);

// What the hints need of the engine's keyword lists.
function wordsOf({operators, conditions}) {
  return {
    operators,
    conditions: new Set(conditions.map(({keyword}) => keyword)),
    selection: operators.find(({keyword}) => keyword === 'select'),
    // The operator whose keyword the engine recognises at the start of `word`.
    recognisedIn: (word) => operators.find(({recognised}) => word.startsWith(recognised)),
  };
}

// The script's lines by the engine's reading, each {number, text} with the
// text as the editor holds it.
function linesOf(text, {results, headers}) {
  const lines = text.split('\n');
  const lineOf = (number) => ({number, text: lines[number - 1] ?? ''});
  const expressions = results.map(({lineNumber}) => lineOf(lineNumber));
  const headerLines = headers.map(({lineNumber, name}) => ({...lineOf(lineNumber), name}));
  const read = new Set([...expressions, ...headerLines].map(({number}) => number));
  const rows = lines.map((_, k) => lineOf(k + 1)).filter(({number}) => !read.has(number));
  return {read, headers: headerLines, rows, expressions};
}

const keyOf = (kind) => kind.replace(/-([a-z])/g, (_, letter) => letter.toUpperCase());

function hint(line, column, kind, ...particulars) {
  return {line, column, kind, text: t('tippek')[keyOf(kind)](...particulars)};
}

function tableNameHints(headers, words) {
  const hints = [];
  const seen = new Set();
  for (const {number, name} of headers) {
    const keyword = words.recognisedIn(name)?.keyword;
    if (keyword !== undefined) {
      hints.push(hint(number, 1, 'keyword-prefix-name', name, keyword));
    }
    if (seen.has(name)) {
      hints.push(hint(number, 1, 'duplicate-table', name));
    }
    seen.add(name);
  }
  return hints;
}

function blankCellHints(rows) {
  const hints = [];
  for (const {number, text} of rows) {
    const blank = text.indexOf(', ');
    if (blank >= 0) {
      hints.push(hint(number, blank + 2, 'blank-in-cell'));
    }
  }
  return hints;
}

// Words followed by "(" where the program expects a keyword: a misspelt
// or capitalised keyword, or a header line that got no rows.
function keywordHints(expressions, read, words) {
  const keywords = words.operators.map(({keyword}) => keyword);
  const hints = [];
  for (const {number, text: written} of expressions) {
    // Literals may hold parentheses: they are blanked out first.
    const text = written.replace(/'[^']*'?/g, (literal) => ' '.repeat(literal.length));
    // A header that got no rows: a header's shape, followed by the end of
    // its block (or by rows that went to a later header).
    if (/^[^()]*[^()\s][^()]*\([^()]*\)\s*$/.test(text) && !read.has(number + 1) &&
        !words.operators.some(({recognised}) => text.includes(recognised))) {
      hints.push(hint(number, 1, 'header-without-rows'));
      continue;
    }
    const calls = [];  // the calls around the position: [word, arguments begun]
    const pattern = /([A-Za-z_][A-Za-z0-9_]*)\s*\(|,|\)/g;
    for (let m; (m = pattern.exec(text)) !== null;) {
      if (m[0] === ')') {
        calls.pop();
      } else if (m[0] === ',') {
        if (calls.length > 0) ++calls[calls.length - 1][1];
      } else {
        const word = m[1];
        const around = calls[calls.length - 1];
        const renameTarget = around !== undefined && around[0] === 'rename' && around[1] === 1;
        // A condition's keywords stand inside a selection, however it is spelt.
        const condition = words.conditions.has(word) &&
                          calls.some(([w]) => w.toLowerCase().startsWith(words.selection.recognised));
        if (!keywords.includes(word) && !renameTarget && !condition) {
          hints.push(hint(number, m.index + 1, 'unknown-keyword', word, keywords));
        }
        calls.push([word, 0]);
      }
    }
  }
  return hints;
}

// Every node of every line's tree, with its line's number and text.
function nodesOf(results, expressions) {
  const nodes = [];
  results.forEach(({tree}, k) => {
    const line = expressions[k];
    for (const pending = [tree]; pending.length > 0;) {
      const node = pending.pop();
      nodes.push({node, line, order: nodes.length});
      pending.push(...node.children);
    }
  });
  return nodes;
}

const columnOf = (line, text) => Math.max(line.text.indexOf(text), 0) + 1;
const attributesOf = (node) => (node.preview === null ? null : node.preview.attributes);

// The operands of a selection's condition, read from its result name: the
// selection's prefix, its operand's name, then the condition.
function conditionOf(node, {selection}) {
  const child = node.children[0];
  const before = child === undefined ? null : `${selection.prefix}${child.name}`;
  return before === null || !node.name.startsWith(before) ? null : node.name.slice(before.length);
}

function conditionHints({node, line}, words) {
  const hints = [];
  const attributes = node.children[0] && attributesOf(node.children[0]);
  const condition = conditionOf(node, words);
  if (attributes === null || attributes === undefined || condition === null) return hints;
  for (const operand of new Set(condition.split(/[[\],]/))) {
    if (operand === '' || words.conditions.has(operand) || isLiteral(operand)) continue;
    const count = attributes.filter((a) => a === operand).length;
    if (count === 0) {
      hints.push(hint(line.number, columnOf(line, operand), 'unknown-attribute', operand));
    } else if (count > 1) {
      hints.push(hint(line.number, columnOf(line, operand), 'ambiguous-attribute', operand));
    }
  }
  for (const [, op, left, right] of condition.matchAll(/([A-Z]+)\[([^[\],]*),([^[\],]*)\]/g)) {
    if (ORDERINGS.has(op) && [left, right].some((o) => /^'[0-9]/.test(o))) {
      hints.push(hint(line.number, columnOf(line, op), 'quoted-number-order'));
    }
  }
  return hints;
}

function columnCountHints({node, line}) {
  if (node.op !== 'union' && node.op !== 'minus') return [];
  const [a, b] = node.children.map(attributesOf);
  if (!a || !b || a.length === b.length) return [];
  return [hint(line.number, columnOf(line, node.op), 'column-count', a.length, b.length)];
}

function renameHints({node, line}, later) {
  if (node.op !== 'rename' || node.children.length === 0) return [];
  const hints = [];
  const old = node.children[0];
  const attributes = attributesOf(old);
  const list = new RegExp(`,${node.name.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')}\\(([^)]*)\\)`)
                   .exec(line.text.replaceAll(' ', ''));
  if (attributes && list !== null && list[1].split(',').length !== attributes.length) {
    hints.push(hint(line.number, columnOf(line, 'rename'), 'rename-column-count', list[1].split(',').length,
                    attributes.length));
  }
  if (old.op !== 'table') return hints;
  for (const use of later) {
    if (use.node.op === 'table' && use.node.name === old.name && use.node !== old) {
      hints.push(hint(use.line.number, columnOf(use.line, old.name), 'rename-in-place', old.name));
    }
  }
  return hints;
}

// An operand that names no table, cut at a comma of an earlier result's name.
function commaNameHints(nodes) {
  const hints = [];
  const names = [];
  for (const {node, line} of nodes) {
    if (node.op === 'table' && node.rows === null &&
        names.some((name) => name.startsWith(`${node.name},`))) {
      hints.push(hint(line.number, columnOf(line, node.name), 'comma-in-name'));
    }
    if (node.op !== 'table' && node.name.includes(',')) names.push(node.name);
  }
  return hints;
}

export function tippek(text, run, keywords) {
  const words = wordsOf(keywords);
  const {read, headers, rows, expressions} = linesOf(text, run);
  const nodes = nodesOf(run.results, expressions);
  // The nodes in evaluation order: a line's operands before its operators.
  const inOrder = nodes.slice().sort((x, y) => x.line.number - y.line.number || y.order - x.order);
  const hints = [...tableNameHints(headers, words), ...blankCellHints(rows),
                 ...keywordHints(expressions, read, words), ...commaNameHints(inOrder)];
  inOrder.forEach((entry, k) => {
    if (entry.node.op === words.selection.keyword) hints.push(...conditionHints(entry, words));
    hints.push(...columnCountHints(entry));
    // The uses after a rename are gathered for renames alone: for every
    // node they would make the hints quadratic in the script's nodes.
    if (entry.node.op !== 'rename') return;
    hints.push(...renameHints(entry, inOrder.filter((other, j) => j !== k && (
        other.line.number > entry.line.number || other.line === entry.line))));
  });
  return hints.sort((x, y) => x.line - y.line || x.column - y.column);
}
