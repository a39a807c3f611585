// motor.test.js — the engine's replies as the page reads them, without a
// browser: the worker of the built relalg_motor.js runs in node
// (munkas_nodeban.js) and the page's engine client reads its replies
// (lap/motor.js's readRun). Every expression line and header comes with its
// number in the script, counted as the editor counts lines; tables, messages
// and trees come through the wire whole; and the keyword lists of the ready
// message are the ones the engine goes by.
//
//   cd web && npm ci && node --test test/motor.test.js
//
// RELALG_PLAYGROUND names the built page's folder (default:
// build-web/playground).
'use strict';

const {before, describe, test} = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const {WAIT_MS, START_MS, TEST_MS, within} = require('../bongeszo.js');
const {startWorker} = require('../munkas_nodeban.js');

const repo = path.resolve(__dirname, '..', '..');
const playground = process.env.RELALG_PLAYGROUND || path.join(repo, 'build-web', 'playground');

let worker;
let ready;
let readRun;

before(async () => {
  ({readRun} = await import('../lap/motor.js'));
  worker = startWorker(path.join(playground, 'relalg_motor.js'));
  ready = await within(START_MS, 'the worker\'s ready message', worker.ready);
}, {timeout: START_MS});

// The run of a script (Windows-1250 bytes of a text whose characters are
// all below 256), read as the page reads it.
async function run(script, trees = true) {
  const reply = await within(WAIT_MS, 'the engine\'s reply', worker.run(Buffer.from(script, 'latin1'), trees));
  return readRun(ready.wire, reply);
}

describe('line numbers', () => {
  const CASES = [
    {
      what: 'blocks, expression lines and a last line without its line feed',
      script: "R(a,b)\n1,'x'\n\nR\nproject(R,b)",
      expressions: [[4, 'R'], [5, 'project(R,b)']],
      headers: [[1, 'R']],
    },
    {
      what: 'a byte-order mark and carriage returns before line feeds, which the engine drops',
      script: '\xEF\xBB\xBFR(a)\r\n1\r\n\r\n\r\nR\r\nunion(R,X)\r\n',
      expressions: [[5, 'R'], [6, 'union(R,X)']],
      headers: [[1, 'R']],
    },
    {
      what: 'a carriage return that ends no line',
      script: 'R(a)\r1\n2\n\nR(a)\r1\nS',
      expressions: [[4, 'R(a)\r1'], [5, 'S']],
      headers: [[1, 'R']],
    },
    {
      what: 'rows on both sides of a line, and a header far above its rows',
      script: 'R(a)\n1\nS(b)\n2\n\nU(c)\n\n\n3\n\nR\nS\nU',
      expressions: [[1, 'R(a)'], [11, 'R'], [12, 'S'], [13, 'U']],
      headers: [[3, 'S'], [6, 'U']],
    },
  ];
  for (const {what, script, expressions, headers} of CASES) {
    test(`${what}: every expression line and header by its number`, {timeout: TEST_MS}, async () => {
      const {results, headers: read} = await run(script);
      assert.deepEqual(results.map(({lineNumber, line}) => [lineNumber, line]), expressions);
      assert.deepEqual(read.map(({lineNumber, name}) => [lineNumber, name]), headers);
    });
  }
});

test('a table, a message and a tree come through the wire whole', {timeout: TEST_MS}, async () => {
  const script = "A(x,y)\n1,'a'\n2,'b'\n\nselect(A,EQ(x,2))\nunion(A,X)";
  const {output, results} = await run(script);
  const [table, message] = results;
  assert.deepEqual(table.table, {rows: 1, nameLength: 'kivalasztasAEQ[x,2]'.length, attributeLengths: [1, 1]});
  const textOf = ({start, end}) => Buffer.from(output.subarray(start, end)).toString('latin1');
  assert.equal(textOf(table), "kivalasztasAEQ[x,2]x,y\n2,'b'\n");
  assert.equal(message.table, null);
  assert.equal(textOf(message), 'Nincs ilyen t\xE1bla: X\n');
  assert.equal(message.end, output.length);

  const {op, name, rows, plan, children: [operand]} = table.tree;
  assert.deepEqual({op, name, rows}, {op: 'select', name: 'kivalasztasAEQ[x,2]', rows: 1});
  assert.notEqual(plan, null);
  assert.deepEqual({op: operand.op, name: operand.name, rows: operand.rows, children: operand.children},
                   {op: 'table', name: 'A', rows: 2, children: []});
  assert.deepEqual(operand.preview, {attributes: ['x', 'y'], shownRows: 2, rows: "1,'a'\n2,'b'\n"});
  const [, missing] = message.tree.children;
  assert.equal(message.tree.message, 'Nincs ilyen tábla: X');
  assert.deepEqual({name: missing.name, rows: missing.rows, preview: missing.preview},
                   {name: 'X', rows: null, preview: null});

  assert.deepEqual((await run(script, false)).results.map(({tree}) => tree), [null, null]);
});

describe('the keyword lists of the ready message', () => {
  const T = "T(a,b)\n1,'x'\n2,'y'\n\n";
  // A second argument for an operator that reads one table.
  const SECOND = {project: 'a', select: 'EQ(a,1)', rename: 'S(c,d)'};

  test('name every operator as the engine reads it: its keyword, what it recognises, its prefix and its tables',
       {timeout: TEST_MS}, async () => {
    const {operators} = ready.keywords;
    assert.ok(operators.length > 0);
    for (const {keyword, recognised, prefix, tableOperands} of operators) {
      const second = tableOperands === 2 ? 'T' : SECOND[keyword];
      assert.notEqual(second, undefined, `no second argument known for ${keyword}`);
      // Written out, and with only the letters it is recognised by.
      for (const written of [keyword, recognised.padEnd(keyword.length, 'z')]) {
        const [{tree}] = (await run(`${T}${written}(T,${second})`)).results;
        assert.equal(tree.op, keyword, written);
        assert.equal(tree.children.length, tableOperands, written);
        assert.ok(tree.name.startsWith(prefix), `${written}: ${tree.name}`);
        assert.equal(tree.message, null, `${written}: ${tree.message}`);
      }
    }
  });

  test('give every operator, and nothing else, its sign in a formula', {timeout: TEST_MS}, async () => {
    const keywords = Array.from(ready.keywords.operators, ({keyword}) => keyword);
    assert.deepEqual(Object.keys(ready.signs).sort(), keywords.sort());
    assert.ok(Object.values(ready.signs).every((sign) => sign.length > 0), JSON.stringify(ready.signs));
  });

  test('name every condition keyword the engine takes, with its kind and its number of arguments',
       {timeout: TEST_MS}, async () => {
    const {conditions} = ready.keywords;
    assert.ok(conditions.length > 0);
    for (const {keyword, kind, arguments: count} of conditions) {
      assert.ok(kind === 'comparison' || kind === 'connective', `${keyword}: ${kind}`);
      const argument = kind === 'comparison' ? 'a' : 'EQ(a,1)';
      const condition = `${keyword}(${Array(count).fill(argument).join(',')})`;
      const [{table, tree}] = (await run(`${T}select(T,${condition})`)).results;
      assert.notEqual(table, null, `${condition}: ${tree.message}`);
    }
    const [{table}] = (await run(`${T}select(T,XOR(EQ(a,1),EQ(a,2)))`)).results;
    assert.equal(table, null, 'a word the lists lack is no condition keyword');
  });
});
