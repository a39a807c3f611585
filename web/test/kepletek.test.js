// kepletek.test.js — the page's formulas, in headless Chromium: every
// example script's formulas are typeset by KaTeX with no KaTeX error, a
// line that is no expression says so, and one too long to typeset stands as
// its LaTeX text; window.relalg.notation gives for each line exactly the
// formula and the Markdown table that relalg-tex writes; the trees show
// each operator's sign with its name for screen readers; the copy buttons,
// pressed from the keyboard, put the engine's texts on the clipboard and
// say so in the status line, and a tree node's copies its table as
// relalg-tex writes its expression's; axe-core finds no violation among the
// typeset formulas.
//
//   cd web && npm ci && node --test test/kepletek.test.js
//
// Every wait has a time limit and, when it runs out, names what it waited
// for. RELALG_PLAYGROUND names the built page's folder (default:
// build-web/playground), RELALG_BUILD the native build with relalg-tex
// (default: build); RELALG_SCREENSHOT where the screenshot of the example
// with its formulas goes (default: build-web/screenshot-kepletek.png).
'use strict';

const {after, before, test} = require('node:test');
const assert = require('node:assert/strict');
const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {WAIT_MS, START_MS, TEST_MS, within, launchChromium, startServer} = require('../bongeszo.js');

const repo = path.resolve(__dirname, '..', '..');
const playground = process.env.RELALG_PLAYGROUND || path.join(repo, 'build-web', 'playground');
const relalgTex = path.join(process.env.RELALG_BUILD || path.join(repo, 'build'), 'relalg-tex');
const screenshot = process.env.RELALG_SCREENSHOT || path.join(repo, 'build-web', 'screenshot-kepletek.png');
const RUN_MS = 30_000;  // relalg-tex's run on one script
const axeSource = require.resolve('axe-core/axe.min.js');

// The shipped examples, and a script of names and cells that LaTeX and
// Markdown treat specially.
const scripts = [path.join(repo, 'examples', 'pelda.txt'), path.join(repo, 'tests', 'tex', 'kulonleges.txt'),
  ...fs.readdirSync(path.join(repo, 'examples', 'readme'))
      .filter((f) => f.endsWith('.txt'))
      .map((f) => path.join(repo, 'examples', 'readme', f))];

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'relalg-kepletek-'));
let browser;
let server;
let pageUrl;

before(async () => {
  assert.ok(fs.existsSync(path.join(playground, 'index.html')), `no page built in ${playground}`);
  // The clipboard is granted to an origin, and a page opened from disk has none.
  let root;
  ({server, root} = await within(START_MS, 'python3 -m http.server to listen', startServer(playground)));
  pageUrl = `${root}index.html`;
  browser = await launchChromium(work);
}, {timeout: START_MS});

after(async () => {
  if (browser) await browser.close();
  if (server) server.kill();
  fs.rmSync(work, {recursive: true, force: true});
}, {timeout: START_MS});

function waitInPage(page, what, predicate, arg) {
  return within(WAIT_MS, what, page.waitForFunction(predicate, {timeout: 0}, arg));
}

// A fresh page in `language`, allowed to use the clipboard.
async function openPage(language) {
  const context = await browser.createBrowserContext();
  await context.overridePermissions(new URL(pageUrl).origin,
                                    ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
  const page = await context.newPage();
  page.failures = [];
  page.on('pageerror', (error) => page.failures.push(error.message));
  page.setDefaultTimeout(WAIT_MS);
  await page.setViewport({width: 1280, height: 900});
  await within(WAIT_MS, 'the page to load', page.goto(pageUrl, {waitUntil: 'load'}));
  await waitInPage(page, 'the engine to be ready', () => document.body.dataset.state === 'ready');
  await page.select('#language', language);
  return page;
}

const closePage = async (page) => {
  assert.deepEqual(page.failures, []);
  await page.browserContext().close();
};

// Runs the script's bytes with the Run button, the editor holding them.
async function runBytes(page, bytes) {
  const runs = await page.$eval('body', (body) => Number(body.dataset.runs));
  await page.evaluate((b) => window.relalg.editor.beallit(new TextDecoder('windows-1250').decode(new Uint8Array(b))),
                      Array.from(bytes));
  await page.click('#run');
  await waitInPage(page, `run ${runs + 1} to finish`, (n) => Number(document.body.dataset.runs) > n, runs);
}

// Every result's formula brought into view in turn, and once KaTeX has set
// it, what it shows: its text, whether KaTeX failed, or the page's note.
async function typesetFormulas(page) {
  const count = await page.$$eval('.result', (results) => results.length);
  const shown = [];
  for (let k = 0; k < count; ++k) {
    await page.evaluate((n) => document.querySelectorAll('.result')[n].scrollIntoView(), k);
    await waitInPage(page, `the formula of result ${k + 1} to be typeset`, (n) => {
      const formula = document.querySelectorAll('.result')[n].querySelector('.notation .formula');
      return formula === null || formula.querySelector('.katex') !== null;
    }, k);
    shown.push(await page.evaluate((n) => {
      const notation = document.querySelectorAll('.result')[n].querySelector('.notation');
      return {
        katex: notation.querySelector('.katex-html')?.textContent ?? null,
        mathml: notation.querySelector('annotation')?.textContent ?? null,
        error: notation.querySelector('.katex-error') !== null,
        note: notation.querySelector('.note')?.textContent ?? null,
      };
    }, k));
  }
  return shown;
}

// relalg-tex's Markdown document cut into its lines' notation, as
// window.relalg.notation gives it.
function notationOfDocument(markdown) {
  return markdown.split(/^### Line /m).slice(1).map((section) => {
    const line = Number(/^\d+/.exec(section)[0]);
    const formula = /\n```math\n([^]*?)\n```\n/.exec(section);
    const table = /\n(Table `[^]*)$/.exec(section);
    return {line, latex: formula ? formula[1] : null, markdown: table ? table[1].replace(/\n\n$/, '\n') : null};
  });
}

// axe-core's violations on the page as it is, each with the elements.
async function violations(page) {
  await page.addScriptTag({path: axeSource});
  return within(WAIT_MS, 'axe-core to check the page', page.evaluate(async () => {
    const {violations: list} = await window.axe.run(document);
    return list.map(({id, nodes}) => `${id}: ${nodes.map((n) => n.target.join(' ')).join(', ')}`);
  }));
}

// The example's results with their formulas, the first line's tree with a
// node open, for the README.
async function saveScreenshot(page) {
  await page.evaluate(() => {
    document.querySelectorAll('.result .tree .node')[1].click();
    window.scrollTo(0, 0);
    document.getElementById('results').scrollTop = 0;
  });
  fs.mkdirSync(path.dirname(screenshot), {recursive: true});
  await page.setViewport({width: 1280, height: 1100});
  await page.screenshot({path: screenshot});
  await page.setViewport({width: 1280, height: 900});
}

const relalgTexMarkdown = (script) => execFileSync(relalgTex, [script, '--markdown'],
                                                    {encoding: 'utf8', timeout: RUN_MS});

test('window.relalg.notation gives what relalg-tex writes, for every example', {timeout: TEST_MS}, async () => {
  assert.ok(fs.existsSync(relalgTex), `no relalg-tex built at ${relalgTex}`);
  const page = await openPage('hu');
  for (const script of scripts) {
    const bytes = fs.readFileSync(script);
    const notation = await within(WAIT_MS, `notation() of ${script}`,
                                  page.evaluate((b) => window.relalg.notation(new Uint8Array(b)), Array.from(bytes)));
    const expected = notationOfDocument(relalgTexMarkdown(script));
    assert.ok(expected.length > 0, script);
    assert.deepEqual(notation, expected, script);
  }
  await closePage(page);
});

test('every example\'s formulas are typeset, and a line with none says so', {timeout: TEST_MS}, async () => {
  const page = await openPage('en');
  for (const script of scripts) {
    const bytes = fs.readFileSync(script);
    const notation = await page.evaluate((b) => window.relalg.notation(new Uint8Array(b)), Array.from(bytes));
    await runBytes(page, bytes);
    const shown = await typesetFormulas(page);
    if (script === scripts[0]) {
      assert.deepEqual(await violations(page), [], 'axe-core with the formulas typeset');
      await saveScreenshot(page);
    }
    assert.equal(shown.length, notation.length, script);
    shown.forEach((formula, k) => {
      const where = `${path.basename(script)}, line ${notation[k].line}`;
      assert.equal(formula.error, false, where);
      if (notation[k].latex === null) {
        assert.equal(formula.note, 'No formula: this line is not a well-formed expression.', where);
      } else {
        // KaTeX keeps the LaTeX it set in the MathML for screen readers.
        assert.equal(formula.mathml, notation[k].latex, where);
        assert.ok(formula.katex.length > 0, where);
      }
    });
  }
  await closePage(page);
});

test('a formula too long to typeset stands as its LaTeX text', {timeout: TEST_MS}, async () => {
  const deep = `${'project('.repeat(150)}R${',a)'.repeat(150)}`;
  const script = Buffer.from(`R(a,b)\n1,'x'\n\nselect(R,EQ(a,1))\n${deep}\n`);
  const page = await openPage('en');
  const notation = await page.evaluate((b) => window.relalg.notation(new Uint8Array(b)), Array.from(script));
  await runBytes(page, script);
  const shown = await typesetFormulas(page);
  assert.equal(shown[0].mathml, notation[0].latex);
  assert.ok(notation[1].latex.length > 2000, `${notation[1].latex.length} characters`);
  assert.equal(await page.$eval('.result:nth-of-type(2) .formula-source', (code) => code.textContent), notation[1].latex);
  assert.match(shown[1].note, /^The formula is too long to typeset here \(\d+,\d+ characters\)/);
  await closePage(page);
});

// Every operator with its sign as KaTeX sets it and its name in each language.
const SIGNS = {
  select: ['σ', 'kiválasztás', 'selection'],
  project: ['π', 'vetítés', 'projection'],
  rename: ['ρ', 'átnevezés', 'rename'],
  union: ['∪', 'unió', 'union'],
  minus: ['−', 'különbség', 'difference'],
  product: ['×', 'szorzat', 'product'],
  table: [null, 'tábla', 'table'],
};
const EVERY_OPERATOR = "R(a,b)\n1,'x'\n2,'y'\n\n" +
    'project(select(product(R,rename(minus(R,union(R,R)),S(c,d))),EQ(a,c)),a)';

test('the tree shows each operator\'s sign, and its name to screen readers', {timeout: TEST_MS}, async () => {
  for (const [language, column] of [['hu', 1], ['en', 2]]) {
    const page = await openPage(language);
    await runBytes(page, Buffer.from(EVERY_OPERATOR));
    const ops = await page.$$eval('.tree .node', (nodes) => nodes.map((node) => {
      const op = node.querySelector('.op');
      return {
        keyword: node.dataset.op,
        sign: op.querySelector('.katex[aria-hidden=true]')?.textContent ?? null,
        name: op.querySelector('.visually-hidden')?.textContent ?? op.textContent,
      };
    }));
    assert.deepEqual(new Set(ops.map(({keyword}) => keyword)), new Set(Object.keys(SIGNS)));
    for (const {keyword, sign, name} of ops) {
      assert.deepEqual([sign, name], [SIGNS[keyword][0], SIGNS[keyword][column]], `${language}: ${keyword}`);
    }
    await closePage(page);
  }
});

// Each copy button of a line: its label and what it copies, from the line's notation.
const COPIES = [
  ['Copy formula as LaTeX', 'latex', 'The formula is on the clipboard as LaTeX.'],
  ['Copy table as LaTeX', 'latexTable', 'The table is on the clipboard as LaTeX.'],
  ['Copy table as Markdown', 'markdown', 'The table is on the clipboard as Markdown.'],
];

test('the copy buttons put the formula and the table on the clipboard, by keyboard', {timeout: TEST_MS}, async () => {
  const script = path.join(repo, 'tests', 'tex', 'kulonleges.txt');
  const latexTables = execFileSync(relalgTex, [script, '--fragment'], {encoding: 'utf8', timeout: RUN_MS})
                          .split(/^\\subsection\*\{Line /m).slice(1)
                          .map((section) => /\n(\\begin\{table\}[^]*\\end\{table\}\n)/.exec(section)?.[1] ?? null);
  const page = await openPage('en');
  const bytes = fs.readFileSync(script);
  const notation = await page.evaluate((b) => window.relalg.notation(new Uint8Array(b)), Array.from(bytes));
  await runBytes(page, bytes);
  const k = notation.findIndex(({latex, markdown}) => latex !== null && markdown !== null);
  assert.ok(k >= 0, 'a line with a formula and a table');
  const expected = {...notation[k], latexTable: latexTables[k]};
  for (const [label, field, said] of COPIES) {
    await page.evaluate(() => navigator.clipboard.writeText(''));
    await page.evaluate((n, text) => Array.from(document.querySelectorAll('.result')[n].querySelectorAll('.copy button'))
        .find((button) => button.textContent === text).focus(), k, label);
    await page.keyboard.press('Enter');
    await waitInPage(page, `the status line to say "${said}"`, (text) => (
      document.getElementById('status').textContent === text), said);
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), expected[field], label);
  }
  await closePage(page);
});

test('a tree node\'s table copies as relalg-tex writes the line of its expression', {timeout: TEST_MS}, async () => {
  const tables = fs.readFileSync(path.join(repo, 'examples', 'pelda.txt'), 'latin1').split(/\n\n(?=[a-z])/)[0];
  // The line's nodes in the tree's order, each with its expression.
  const expressions = ["project(select(Hallgato,EQ(szak,'info')),nev,evfolyam)", "select(Hallgato,EQ(szak,'info'))",
    'Hallgato'];
  const page = await openPage('en');
  const expected = await page.evaluate((text) => window.relalg.notation(text), `${tables}\n\n${expressions.join('\n')}\n`);
  await runBytes(page, Buffer.from(`${tables}\n\n${expressions[0]}\n`, 'latin1'));
  for (const [k, {markdown}] of expected.entries()) {
    await page.evaluate((n) => document.querySelectorAll('.tree .node')[n].click(), k);
    await page.evaluate(() => navigator.clipboard.writeText(''));
    await page.evaluate(() => Array.from(document.querySelectorAll('.node-view .copy button'))
        .find((button) => button.textContent === 'Copy table as Markdown').click());
    await waitInPage(page, `the clipboard to hold node ${k + 1}'s table`,
                     async () => (await navigator.clipboard.readText()) !== '');
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), markdown, expressions[k]);
    assert.equal(await page.$eval('#status', (status) => status.textContent),
                 'The table is on the clipboard as Markdown.');
  }
  await closePage(page);
});
