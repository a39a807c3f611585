// olvasat.test.js — the playground page takes what it knows of the
// script's lines from the engine, in headless Chromium: after a run the
// editor shows every line as the engine read it (a header, a data row or an
// expression line), markers stand on the lines the engine numbered, with a
// byte-order mark and carriage returns in the text, and the editor
// highlights by whatever keyword lists it is given.
//
//   cd web && npm ci && node --test test/olvasat.test.js
//
// Every wait has a time limit and, when it runs out, names what it waited
// for. RELALG_PLAYGROUND names the built page's folder (default:
// build-web/playground), CHROMIUM the browser.
'use strict';

const {after, before, test} = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {pathToFileURL} = require('node:url');
const {WAIT_MS, START_MS, TEST_MS, within, launchChromium} = require('../bongeszo.js');

const repo = path.resolve(__dirname, '..', '..');
const playground = process.env.RELALG_PLAYGROUND || path.join(repo, 'build-web', 'playground');
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'relalg-olvasat-'));

let browser;
let page;
const pageErrors = [];

function inPage(what, fn, arg) {
  return within(WAIT_MS, what, page.evaluate(fn, arg));
}

before(async () => {
  browser = await launchChromium(work);
  page = await browser.newPage();
  page.on('pageerror', (error) => pageErrors.push(error.message));
  page.setDefaultTimeout(WAIT_MS);
  await within(WAIT_MS, 'the page to load',
               page.goto(pathToFileURL(path.join(playground, 'index.html')).href, {waitUntil: 'load'}));
  await within(WAIT_MS, 'the engine to be ready',
               page.waitForFunction(() => document.body.dataset.state === 'ready', {timeout: 0}));
}, {timeout: START_MS});

after(async () => {
  if (browser) await browser.close();
  fs.rmSync(work, {recursive: true, force: true});
  assert.deepEqual(pageErrors, []);
}, {timeout: START_MS});

async function runEditorText(text) {
  await inPage('the text to go into the editor', (t) => window.relalg.editor.beallit(t), text);
  const runs = await page.$eval('body', (body) => Number(body.dataset.runs));
  await page.click('#run');
  await within(WAIT_MS, `run ${runs + 1} to finish`, page.waitForFunction(
      (n) => Number(document.body.dataset.runs) > n, {timeout: 0}, runs));
}

// Per editor line, the highlighting class of each word: 'tabla' for
// a table's name in a header, 'nev' for a name in an expression, and so on.
function wordClasses() {
  return inPage('the highlighted words', () => Array.from(
      document.querySelectorAll('#script .cm-line'),
      (line) => Array.from(line.querySelectorAll('[class^="relalg-"]:not(.relalg-irasjel)'),
                           (word) => `${word.textContent}:${word.className.replace('relalg-', '')}`).join(' ')));
}

async function chord(modifier, key) {
  await page.keyboard.down(modifier);
  await page.keyboard.press(key);
  await page.keyboard.up(modifier);
}

test('after a run the editor shows the lines as the engine read them, until an edit touches them',
     {timeout: TEST_MS}, async () => {
  // Rows on both sides of "S(b)" go to one block under it, so "R(a)" is an
  // expression line, although it stands above a row.
  const text = 'R(a)\n1\nS(b)\n2\n\nR';
  await inPage('the text to go into the editor', (t) => window.relalg.editor.beallit(t), text);
  assert.deepEqual((await wordClasses()).slice(0, 3), ['R:tabla a:attributum', '1:literal', 'S:tabla b:attributum']);
  await runEditorText(text);
  assert.deepEqual((await wordClasses()).slice(0, 3), ['R:nev a:nev', '1:literal', 'S:tabla b:attributum']);
  // A line typed at the end leaves the others as the engine read them.
  await inPage('the editor to take the focus', () => window.relalg.editor.fokusz());
  await chord('Control', 'End');
  await page.keyboard.press('Enter');
  await page.keyboard.type('S');
  assert.equal(await inPage('the editor text', () => window.relalg.editor.szoveg()), `${text}\nS`);
  assert.deepEqual((await wordClasses())[0], 'R:nev a:nev');
  // An edit of the row below "R(a)" sends both back to how they look.
  await chord('Control', 'Home');
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('End');
  await page.keyboard.type('2');
  assert.deepEqual((await wordClasses()).slice(0, 2), ['R:tabla a:attributum', '12:literal']);
});

test('markers stand on the lines the engine numbered, past a byte-order mark and carriage returns',
     {timeout: TEST_MS}, async () => {
  // "ď»ż" is the byte-order mark's bytes in Windows-1250.
  const text = 'ď»żR(a)\r\n1\r\n\r\nproject(R,b)\r\nR(a)\rX\r\nselect(R,EQ(c,1))\r\nunion(R,Y)';
  await runEditorText(text);
  const markers = await page.$$eval('#script .relalg-jeloles', (ms) => ms.map((m) => [m.dataset.sor, m.title]));
  assert.deepEqual(markers.map(([line, title]) => [line, title.slice(0, 20)]), [
    ['1', 'Tipp: A szkript UTF-'],  // the byte-order mark
    ['4', 'Nincs ilyen attribút'],
    ['5', 'Nincs ilyen tábla: b'],
    ['6', 'Tipp: A(z) „c” se ne'],
    ['7', 'Nincs ilyen tábla: Y'],
  ]);
});

test('the editor highlights by the keyword lists it is given', {timeout: TEST_MS}, async () => {
  const kinds = () => inPage('the highlighted keywords', () => ['muvelet', 'feltetel'].map((c) => Array.from(
      document.querySelectorAll(`#script .relalg-${c}`), (word) => word.textContent)));
  await inPage('the text to go into the editor',
               (t) => window.relalg.editor.beallit(t), 'select(join(A,B),AND(LIKE(a,1),EQ(b,2)))');
  assert.deepEqual(await kinds(), [['select'], ['AND', 'EQ']]);
  await inPage('other keyword lists', () => window.relalg.editor.kulcsszavak({
    operators: [{keyword: 'select'}, {keyword: 'join'}],
    conditions: [{keyword: 'LIKE'}, {keyword: 'EQ'}],
  }));
  assert.deepEqual(await kinds(), [['select', 'join'], ['LIKE', 'EQ']]);
});
