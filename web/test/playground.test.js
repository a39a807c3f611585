// playground.test.js — the playground page in headless Chromium, opened from
// disk and from a local web server: every golden script run in the page gives
// its golden output byte for byte; results render as tables and messages;
// accented letters reach the engine as Windows-1250; huge results are shown
// in part while the download keeps every byte; the example runs with
// Ctrl+Enter, and its screenshot is saved.
//
//   cd web && npm ci && node --test test/
//
// Every wait has a time limit and, when it runs out, names what it waited
// for. The output offered for download is read from the link's own bytes;
// only a few tests click it and take a real download, since Chromium drops
// downloads that follow each other quickly.
//
// RELALG_PLAYGROUND names the built page's folder (default:
// build-web/playground), RELALG_SCREENSHOT where the screenshot goes
// (default: build-web/screenshot.png), CHROMIUM the browser.
'use strict';

const {after, before, describe, test} = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {pathToFileURL} = require('node:url');
const {WAIT_MS, START_MS, TEST_MS, within, launchChromium, startServer} = require('../bongeszo.js');

const repo = path.resolve(__dirname, '..', '..');
const playground = process.env.RELALG_PLAYGROUND || path.join(repo, 'build-web', 'playground');
const screenshot = process.env.RELALG_SCREENSHOT || path.join(repo, 'build-web', 'screenshot.png');
const goldenDir = path.join(repo, 'tests', 'golden');
const goldenCases = fs.readdirSync(goldenDir).filter((f) => f.endsWith('.in')).map((f) => f.slice(0, -3)).sort();

const windows1250 = new TextDecoder('windows-1250');

// Waits until `predicate(arg)` holds in the page.
function waitInPage(page, what, predicate, arg) {
  return within(WAIT_MS, what, page.waitForFunction(predicate, {timeout: 0}, arg));
}

// The Windows-1250 bytes of a text, written out for the letters the tests
// use, so that the page's own encoder is checked against an independent one.
const ACCENTED = {á: 0xe1, é: 0xe9, ó: 0xf3, ö: 0xf6, ő: 0xf5, ű: 0xfb, É: 0xc9, Ö: 0xd6};
function bytes1250(text) {
  return Buffer.from([...text].map((c) => (c.charCodeAt(0) < 0x80 ? c.charCodeAt(0) : ACCENTED[c])));
}

let browser;
let server;
let httpRoot;
let downloads;
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'relalg-playground-'));

// Chromium saves downloads under a name of its own, told by the event.
class Downloads {
  constructor(session) {
    this.session = session;
    this.folder = fs.mkdtempSync(path.join(work, 'downloads-'));
  }
  async allow() {
    await this.session.send('Browser.setDownloadBehavior',
                            {behavior: 'allowAndName', downloadPath: this.folder, eventsEnabled: true});
  }
  // The bytes of the download that `start` begins.
  async take(start) {
    let listener;
    const done = new Promise((resolve, reject) => {
      listener = (event) => {
        if (event.state === 'inProgress') return;
        this.session.off('Browser.downloadProgress', listener);
        if (event.state === 'completed') resolve(event.guid);
        else reject(new Error(`download ${event.state}`));
      };
      this.session.on('Browser.downloadProgress', listener);
    });
    await start();
    const guid = await within(WAIT_MS, 'the download to complete', done)
                     .finally(() => this.session.off('Browser.downloadProgress', listener));
    const file = path.join(this.folder, guid);
    const bytes = fs.readFileSync(file);
    fs.rmSync(file);
    return bytes;
  }
}

before(async () => {
  assert.ok(fs.existsSync(path.join(playground, 'index.html')), `no page built in ${playground}`);
  ({server, root: httpRoot} = await within(START_MS, 'python3 -m http.server to listen', startServer(playground)));
  browser = await launchChromium(work);
  downloads = new Downloads(await browser.target().createCDPSession());
  await downloads.allow();
}, {timeout: START_MS});

after(async () => {
  if (browser) await browser.close();
  if (server) server.kill();
  fs.rmSync(work, {recursive: true, force: true});
}, {timeout: START_MS});

// A page of `url`, in the browser's shared profile unless `context` is
// given (a fresh one has no work kept from the pages before it).
async function openPage(url, context = browser) {
  const page = await context.newPage();
  const failures = [];
  page.on('pageerror', (error) => failures.push(error.message));
  // The tests put scripts into the editor one after another: a file that
  // replaces one is taken.
  page.on('dialog', (dialog) => dialog.accept());
  page.failures = failures;
  page.setDefaultTimeout(WAIT_MS);
  await page.setViewport({width: 1280, height: 900});
  await within(WAIT_MS, `the page ${url} to load`, page.goto(url, {waitUntil: 'load'}));
  await waitInPage(page, 'the engine to be ready', () => document.body.dataset.state === 'ready');
  return page;
}

// Puts the text into the editor, leaving an opened file first; false when
// the editor does not hold it exactly.
function typeScript(page, text) {
  return page.evaluate((t) => {
    if (!document.getElementById('file-note').hidden) document.getElementById('edit').click();
    window.relalg.editor.beallit(t);
    return window.relalg.editor.szoveg() === t;
  }, text);
}

const editorText = (page) => page.evaluate(() => window.relalg.editor.szoveg());
const editorReadOnly = (page) => page.evaluate(() => document.querySelector('#script .relalg-csak-olvashato') !== null);

async function waitForRun(page, startRun) {
  const runs = await page.$eval('body', (body) => Number(body.dataset.runs));
  await startRun();
  await waitInPage(page, `run ${runs + 1} to finish`, (n) => Number(document.body.dataset.runs) > n, runs);
  assert.equal(await page.$eval('body', (body) => body.dataset.state), 'done',
               await page.$eval('#status', (s) => s.textContent));
}

// Runs the editor's script with the Run button and gives the output that the
// download link offers.
async function runEditor(page) {
  await waitForRun(page, () => page.click('#run'));
  return offeredOutput(page);
}

// The bytes behind the download link, read in the page.
async function offeredOutput(page) {
  const bytes = await within(WAIT_MS, 'the bytes behind the download link', page.evaluate(async () => {
    const response = await fetch(document.getElementById('download').href);
    return Array.from(new Uint8Array(await response.arrayBuffer()));
  }));
  return Buffer.from(bytes);
}

// The file that a click on the download link saves.
function downloadOutput(page) {
  return downloads.take(() => page.click('#download'));
}

// Opens a script file that the editor cannot hold; the page then runs the
// file's bytes and the editor only shows them.
async function openFile(page, file) {
  const input = await page.$('#file');
  await input.uploadFile(file);
  await waitInPage(page, `the page to open ${path.basename(file)}`,
                   () => !document.getElementById('file-note').hidden);
  assert.equal(await editorReadOnly(page), true);
}

async function runBytes(page, bytes) {
  const output = await within(
      WAIT_MS, 'window.relalg.run',
      page.evaluate(async (b) => Array.from(await window.relalg.run(new Uint8Array(b))), Array.from(bytes)));
  return Buffer.from(output);
}

// The results shown beside the output: per expression line its text, and a
// message or a table (name, attribute names, rows of cells).
function shownResults(page) {
  return page.$$eval('#results .result', (blocks) => blocks.map((block) => {
    const texts = (selector) => Array.from(block.querySelectorAll(selector), (node) => node.textContent);
    const message = block.querySelector('.message');
    if (message) return {line: block.querySelector('.line').textContent, message: message.textContent};
    return {
      line: block.querySelector('.line').textContent,
      name: block.querySelector('.table-name .name').textContent,
      attributes: texts('th'),
      rows: Array.from(block.querySelectorAll('tbody tr'), (row) => Array.from(row.cells, (c) => c.textContent)),
    };
  }));
}

// What the shown results say the output holds after the script's echo.
function renderingOf(results) {
  return results.map((r) => (r.message !== undefined ?
      `${r.message}\n` :
      [r.name + r.attributes.join(','), ...r.rows.map((cells) => cells.join(','))].join('\n') + '\n')).join('');
}

async function treesOf(page, bytes) {
  return within(WAIT_MS, 'window.relalg.tree',
                page.evaluate((b) => window.relalg.tree(new Uint8Array(b)), Array.from(bytes)));
}

const ARITY = {union: 2, minus: 2, product: 2, project: 1, select: 1, rename: 1, table: 0};

// The tree of every line agrees with what the page shows for it: the root's
// name and rows are the table's, a message has no rows; on a line that is
// well formed, every operator has as many children as it reads tables.
function assertTreesAgree(trees, shown) {
  assert.equal(trees.length, shown.length);
  trees.forEach(({line, root}, k) => {
    assert.equal(line, shown[k].line);
    if (shown[k].message === undefined) {
      assert.equal(root.name, shown[k].name, line);
      assert.equal(root.rows, shown[k].rows.length, line);
    } else {
      assert.equal(root.rows, null, line);
    }
    const wellFormed = root.op !== 'malformed' && !(root.op === 'table' && root.message !== null) &&
                       !root.name.includes('\n');
    const pending = wellFormed ? [root] : [];
    while (pending.length > 0) {
      const node = pending.pop();
      assert.equal(node.children.length, ARITY[node.op], `${line}: ${node.op} ${node.name}`);
      pending.push(...node.children);
    }
  });
}

// A script's echo in the output: without a byte-order mark at the start
// (its bytes decoded as Windows-1250) and without the carriage returns
// that stand before line feeds.
function echoOf(text) {
  return text.replace(/^\u010F\u00BB\u017C/, '').replaceAll('\r\n', '\n');
}

function assertSameBytes(actual, expected) {
  if (actual.equals(expected)) return;
  assert.equal(windows1250.decode(actual), windows1250.decode(expected), 'output differs');
  assert.fail('output differs in bytes that decode alike');
}

const origins = {
  'opened from disk': () => pathToFileURL(path.join(playground, 'index.html')).href,
  'served over HTTP': () => httpRoot,
};

for (const [origin, pageUrl] of Object.entries(origins)) {
  describe(`the playground ${origin}`, () => {
    let page;
    before(async () => {
      page = await openPage(pageUrl());
    }, {timeout: TEST_MS});
    after(async () => {
      assert.deepEqual(page.failures, []);
      await page.close();
    }, {timeout: TEST_MS});

    // A script the editor holds is typed into it, run with the Run button
    // and downloaded; the shown results must then add up to the output after
    // the echo. Any other script is opened as a file. Either way, its bytes
    // through window.relalg.run give the same output.
    for (const name of goldenCases) {
      test(`golden ${name}`, {timeout: TEST_MS}, async (t) => {
        const scriptFile = path.join(goldenDir, `${name}.in`);
        const script = fs.readFileSync(scriptFile);
        const expected = fs.readFileSync(path.join(goldenDir, `${name}.out`));
        const text = windows1250.decode(script);
        if (await typeScript(page, text)) {
          assertSameBytes(await runEditor(page), expected);
          assert.equal(echoOf(text) + '\n' + renderingOf(await shownResults(page)), windows1250.decode(expected));
        } else {
          t.diagnostic('the editor cannot hold this script: opened as a file');
          await openFile(page, scriptFile);
          assertSameBytes(await runEditor(page), expected);
        }
        assertSameBytes(await runBytes(page, script), expected);
        assertTreesAgree(await treesOf(page, script), await shownResults(page));
      });
    }

    test('a table shows its rows cut into cells and a failure shows as a message', {timeout: TEST_MS}, async () => {
      const script = "R(a,b)\n1,'x,y'\n2,'z'\n\nR\nproject(R,b)\nproject(R,c)\nunion(R,X)";
      assert.ok(await typeScript(page, script));
      const offered = await runEditor(page);
      assertSameBytes(await downloadOutput(page), offered);
      assert.deepEqual(await shownResults(page), [
        {line: 'R', name: 'R', attributes: ['a', 'b'], rows: [['1', "'x,y'"], ['2', "'z'"]]},
        {line: 'project(R,b)', name: 'vetitRb', attributes: ['b'], rows: [["'x,y'"], ["'z'"]]},
        {line: 'project(R,c)', message: 'Nincs ilyen attribútum: c'},
        {line: 'union(R,X)', message: 'Nincs ilyen tábla: X'},
      ]);
    });

    test('a line shows its tree of sub-results, and a click on a node shows that node\'s table',
         {timeout: TEST_MS}, async () => {
      const script = "A(x,y)\n1,'a'\n2,'b'\n\nB(x,y)\n2,'b'\n\nC(z)\n2\n\n" +
                     'minus(project(A,x),project(B,x))\nselect(product(A,C),EQ(x,z))';
      assert.ok(await typeScript(page, script));
      await runEditor(page);
      const nodes = await page.$$eval('.result .tree', (trees) => trees.map((tree) => Array.from(
          tree.querySelectorAll('.node'), (n) => [n.dataset.op, n.querySelector('.name').textContent])));
      assert.deepEqual(nodes, [
        [['minus', 'kivonvetitAxvetitBx'], ['project', 'vetitAx'], ['table', 'A'], ['project', 'vetitBx'],
         ['table', 'B']],
        [['select', 'kivalasztasszorozACEQ[x,z]'], ['product', 'szorozAC'], ['table', 'A'], ['table', 'C']],
      ]);
      const nodeView = async (line, k) => {
        await page.evaluate((l, n) => document.querySelectorAll('.result')[l].querySelectorAll('.tree .node')[n].click(),
                            line, k);
        return page.evaluate((l) => {
          const view = document.querySelectorAll('.result')[l].querySelector('.node-view');
          return {
            name: view.querySelector('.node-name .name').textContent,
            plan: view.querySelector('.plan')?.textContent ?? null,
            rows: Array.from(view.querySelectorAll('tbody tr'), (row) => Array.from(row.cells, (c) => c.textContent)),
          };
        }, line);
      };
      assert.deepEqual(await nodeView(0, 1), {name: 'vetitAx', plan: null, rows: [['1'], ['2']]});
      assert.deepEqual(await nodeView(0, 4), {name: 'B', plan: null, rows: [['2', "'b'"]]});
      const selection = await nodeView(1, 0);
      assert.deepEqual(selection.rows, [['2', "'b'", '2']]);
      assert.match(selection.plan, /hasítással keresi: z = x \(1\. tényező\)/);
    });

    test('accented letters reach the engine as Windows-1250, and others as "?"', {timeout: TEST_MS}, async () => {
      const script = "Diák(név,kód)\n'Ödön','ű1'\n'Éva','ő2'\n\nproject(Diák,név)\nselect(Diák,EQ(kód,'ő2'))\nJóska✓";
      assert.ok(await typeScript(page, script));
      const output = await runEditor(page);
      assertSameBytes(output, bytes1250(script.replace('✓', '?') + '\n' +
                                        "vetitDiáknévnév\n'Ödön'\n'Éva'\n" +
                                        "kivalasztasDiákEQ[kód,'ő2']név,kód\n'Éva','ő2'\n" +
                                        'Nincs ilyen tábla: Jóska?\n'));
      const results = await shownResults(page);
      assert.equal(results[0].name, 'vetitDiáknév');
      assert.deepEqual(results[1].rows, [["'Éva'", "'ő2'"]]);
      assert.match(await page.$eval('#status', (s) => s.textContent), /1 karakter helyére \? került/);
    });

    test('a script file too big to edit runs whole, and its huge table is shown in part', {timeout: TEST_MS},
         async () => {
      const rows = Array.from({length: 40000}, (_, r) => `${r},'${'x'.repeat(20)}'`).join('\n') + '\n';
      const script = `T(a,b)\n${rows}\nT`;
      const scriptFile = path.join(work, 'huge.txt');
      fs.writeFileSync(scriptFile, script);
      await openFile(page, scriptFile);
      await runEditor(page);
      assertSameBytes(await downloadOutput(page), Buffer.from(`${script}\nTa,b\n${rows}`, 'latin1'));
      const [table] = await shownResults(page);
      assert.equal(table.rows.length, 1000);
      assert.deepEqual(table.rows[999], ['999', `'${'x'.repeat(20)}'`]);
      assert.match(await page.$eval('#results', (r) => r.textContent), /40\s000 sor/);
      assert.equal(await page.$eval('#output-note', (n) => n.hidden), false);
    });

    test('an opened file with carriage returns goes into the editor exactly, and runs as its bytes',
         {timeout: TEST_MS}, async () => {
      const script = "R(a)\r1\r\n'x'\n\nR";
      const scriptFile = path.join(work, 'kocsivissza.txt');
      fs.writeFileSync(scriptFile, script);
      await (await page.$('#file')).uploadFile(scriptFile);
      await waitInPage(page, 'the editor to hold the opened file',
                       (t) => window.relalg.editor.szoveg() === t, script);
      assert.equal(await editorReadOnly(page), false);
      assertSameBytes(await runEditor(page), await runBytes(page, Buffer.from(script, 'latin1')));
    });

    test('a line whose result is a message is marked in the editor, with the message', {timeout: TEST_MS},
         async () => {
      assert.ok(await typeScript(page, "R(a,b)\n1,2\n\nR\nproject(R,c)\n\nunion(R,X)\nR"));
      await runEditor(page);
      const markers = await page.$$eval('#script .relalg-jeloles', (ms) => ms.map((m) => [m.dataset.sor, m.title]));
      assert.deepEqual(markers, [['5', 'Nincs ilyen attribútum: c'], ['7', 'Nincs ilyen tábla: X']]);
    });
  });
}

// One script per kind of hint, and the kinds it must give: exactly those.
// The scripts of tests/tippek/esetek.json, which relalg-hints is tested on
// too: the page must give exactly the same [line, column, kind] for each.
const CASES = JSON.parse(fs.readFileSync(path.join(repo, 'tests', 'tippek', 'esetek.json'), 'utf8'));
const windows1250Encoder = {
  encode: (text) => Buffer.from([...text].map((c) => {
    const code = c.charCodeAt(0);
    if (code < 0x80) return code;
    for (let b = 0x80; b < 0x100; ++b) if (windows1250.decode(Uint8Array.of(b)) === c) return b;
    throw new Error(`no Windows-1250 byte for ${c}`);
  })),
};
// A case's script as the bytes relalg-hints reads: UTF-8 where the case says
// so or starts with a byte-order mark, else Windows-1250.
function caseBytes({script, utf8}) {
  const text = `${script.join('\n')}\n`;
  return [...(utf8 || text.startsWith('\ufeff') ? Buffer.from(text, 'utf8') : windows1250Encoder.encode(text))];
}
const T = "T(a,b)\n1,'x'\n2,'y'\n\n";

describe('hints: the engine\'s diagnostics, as relalg-hints gives them', () => {
  let page;
  before(async () => {
    page = await openPage(httpRoot);
  }, {timeout: TEST_MS});
  after(async () => {
    assert.deepEqual(page.failures, []);
    await page.close();
  }, {timeout: TEST_MS});

  const hintsOf = (bytes) => within(WAIT_MS, 'window.relalg.hints',
                                    page.evaluate((b) => window.relalg.hints(Uint8Array.from(b)), bytes));

  for (const group of ['kinds', 'traps']) {
    CASES[group].forEach((c) => {
      test(`${group}: ${JSON.stringify(c.script.join(' | '))}`, {timeout: TEST_MS}, async () => {
        const hints = await hintsOf(caseBytes(c));
        const got = hints.map(({line, column, kind}) => [line, column, kind]);
        const order = (x, y) => x[0] - y[0] || x[1] - y[1] || x[2].localeCompare(y[2]);
        assert.deepEqual(got.sort(order), [...c.expect].sort(order), JSON.stringify(hints));
        for (const h of hints) assert.ok(h.text.length > 20, JSON.stringify(h));
      });
    });
  }

  test('the example and the README\'s correct examples get no hint', {timeout: TEST_MS}, async () => {
    for (const example of ['pelda.txt', path.join('readme', 'operatorok.txt')]) {
      assert.deepEqual(await hintsOf([...fs.readFileSync(path.join(repo, 'examples', example))]), [], example);
    }
  });

  test('a table that does not exist is a failed node with the line\'s message, and a line that is no ' +
       'expression is no table node', {timeout: TEST_MS}, async () => {
    const trees = await treesOf(page, Buffer.from(`${T}project(X,a)\nproject(T,a\nY`));
    const nodes = trees.map(({root}) => [root.op, root.name, root.message, root.children.map((c) => [c.op, c.message])]);
    assert.deepEqual(nodes, [
      ['project', 'vetitXa', 'Nincs ilyen tábla: X', [['table', 'Nincs ilyen tábla: X']]],
      ['malformed', 'project(T,a', 'Hibás kifejezés: project(T,a', []],
      ['table', 'Y', 'Nincs ilyen tábla: Y', []],
    ]);
    assert.ok(await typeScript(page, `${T}project(X,a)`));
    await runEditor(page);
    assert.deepEqual(await page.$$eval('.result .tree .node.failed', (ns) => ns.map((n) => [n.dataset.op, n.title])),
                     [['project', 'Nincs ilyen tábla: X'], ['table', 'Nincs ilyen tábla: X']]);
  });

  test('window.relalg.run leaves the trees the page shows in place', {timeout: TEST_MS}, async () => {
    assert.ok(await typeScript(page, `${T}project(T,a)`));
    await runEditor(page);
    await within(WAIT_MS, 'window.relalg.run', page.evaluate((t) => window.relalg.run(t), `${T}project(T,b)`));
    assert.deepEqual(await page.$$eval('.result .tree .node', (ns) => ns.map((n) => n.dataset.op)), ['project', 'table']);
  });

  test('the example list shows nothing chosen once the editor holds something else', {timeout: TEST_MS},
       async () => {
         const chosen = () => page.$eval('#examples', (list) => list.selectedIndex);
         await page.select('#examples', '0');
         assert.equal(await chosen(), 0);
         assert.ok(await typeScript(page, `${T}T`));
         assert.equal(await chosen(), -1);
         const example = windows1250.decode(fs.readFileSync(path.join(repo, 'examples', 'pelda.txt')));
         assert.ok(await typeScript(page, example));
         assert.equal(await chosen(), 0);
       });

  test('a hint shows on its line in the editor, and again in the other language after a switch',
       {timeout: TEST_MS}, async () => {
         const tipp = () => page.$$eval('#script .relalg-jeloles-tipp', (ms) => ms.map((m) => [m.dataset.sor, m.title]));
         await page.select('#language', 'hu');
         assert.ok(await typeScript(page, `${T}select(T,EQ(c,1))`));
         await runEditor(page);
         let markers = await tipp();
         assert.equal(markers.length, 1);
         assert.equal(markers[0][0], '5');
         assert.match(markers[0][1], /^Tipp: A\(z\) „c” se nem attribútum/);
         await page.select('#language', 'en');
         await waitInPage(page, 'the hint in English',
                          () => [...document.querySelectorAll('#script .relalg-jeloles-tipp')]
                                    .some((m) => m.title.includes('is neither an attribute')));
         markers = await tipp();
         assert.equal(markers.length, 1);
         assert.match(markers[0][1], /"c" is neither an attribute \(a,b\)/);
         await page.select('#language', 'hu');
       });
});

describe('a script shared by link', () => {
  let page;
  before(async () => {
    page = await openPage(httpRoot);
  }, {timeout: TEST_MS});
  after(async () => {
    await page.close();
  }, {timeout: TEST_MS});

  async function linkTo(script) {
    return within(WAIT_MS, 'the share link', page.evaluate((s) => relalgMegosztas.link(s, location.href), script));
  }

  test('round-trips a script with accented letters, and does not run it', {timeout: TEST_MS}, async () => {
    const script = "Diák(név)\n'Ödön'\n'Éva'\n\nproject(Diák,név)";
    assert.ok(await typeScript(page, script));
    await page.click('#share');
    await waitInPage(page, 'the link in the address', () => location.hash.startsWith('#s='));
    const shared = await openPage(await page.evaluate(() => location.href));
    assert.equal(await editorText(shared), script);
    assert.equal(await shared.$eval('body', (body) => body.dataset.runs), '0');
    await shared.close();
  });

  test('shows markup from a link as text and runs nothing', {timeout: TEST_MS}, async () => {
    const markup = '<img/src=x/onerror=window.megtortent=1>';
    const script = `T${markup}(a)\n'${markup}'\n\nselect(T${markup},EQ(a,'${markup}'))`;
    const shared = await openPage(await linkTo(script));
    assert.equal(await editorText(shared), script);
    assert.equal(await shared.$eval('body', (body) => body.dataset.runs), '0');
    await runEditor(shared);
    const results = await shownResults(shared);
    assert.equal(results[0].name, `kivalasztasT${markup}EQ[a,'${markup}']`);
    assert.deepEqual(results[0].rows, [[`'${markup}'`]]);
    assert.equal(await shared.evaluate(() => document.querySelectorAll('img').length + (window.megtortent ?? 0)), 0);
    await shared.close();
  });

  test('a malformed or oversized link gives a message, not a broken page', {timeout: TEST_MS}, async () => {
    for (const fragment of ['#s=@@@', '#s=AAAA']) {
      const broken = await openPage(`${httpRoot}${fragment}`);
      assert.match(await broken.$eval('#status', (s) => s.textContent), /link hibás/i);
      await broken.close();
    }
    await assert.rejects(linkTo('x'.repeat(100) + Array.from({length: 40000}, (_, k) => k * 7919 % 10007).join(',')),
                         /túl hosszú/);
  });
});

test('the example runs with Ctrl+Enter', {timeout: TEST_MS}, async () => {
  const context = await browser.createBrowserContext();
  const page = await openPage(httpRoot, context);
  const example = windows1250.decode(fs.readFileSync(path.join(repo, 'examples', 'pelda.txt')));
  assert.equal(await editorText(page), example);
  await page.click('#script .cm-content');
  await waitForRun(page, async () => {
    await page.keyboard.down('Control');
    await page.keyboard.press('Enter');
    await page.keyboard.up('Control');
  });
  const results = await shownResults(page);
  assert.equal(results.length, 5);
  assert.deepEqual(results[0].rows, [["'Anna'", '2'], ["'Cili'", '1']]);
  assert.ok((await page.$eval('#output', (o) => o.textContent)).startsWith(example));
  // The screenshot shows the first line's tree with its first sub-result open.
  await page.evaluate(() => document.querySelectorAll('.result .tree .node')[1].click());
  fs.mkdirSync(path.dirname(screenshot), {recursive: true});
  await page.screenshot({path: screenshot});
  assert.deepEqual(page.failures, []);
  await context.close();
});
