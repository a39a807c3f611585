// szerkeszto.test.js — the script editor (szerkeszto.bundle.js) and link
// sharing (megosztas.js) as built into the playground folder, in headless
// Chromium on a small page of the test's own, opened from disk: the editor
// keeps texts exactly, runs on Ctrl+Enter, obeys read-only, shows markers on
// their lines and highlights the language; a shared link gives its script
// back, and bad or oversized links give errors.
//
//   cd web && npm ci && node --test test/szerkeszto.test.js
//
// Every wait has a time limit and, when it runs out, names what it waited
// for. RELALG_PLAYGROUND names the built page's folder (default:
// build-web/playground), CHROMIUM the browser.
'use strict';

const {after, before, describe, test} = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {pathToFileURL} = require('node:url');
const {WAIT_MS, START_MS, TEST_MS, within, launchChromium} = require('../bongeszo.js');

const repo = path.resolve(__dirname, '..', '..');
const playground = process.env.RELALG_PLAYGROUND || path.join(repo, 'build-web', 'playground');

// Runs `fn(arg)` in the page.
function inPage(page, what, fn, arg) {
  return within(WAIT_MS, what, page.evaluate(fn, arg));
}

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'relalg-szerkeszto-'));
const built = (file) => pathToFileURL(path.join(playground, file)).href;

// The test page: one editor at a time in #hely, made by uj(szoveg), with
// counters of its callbacks and of Ctrl+Enter presses that reach the page.
const TEST_PAGE = `<!DOCTYPE html>
<html lang="hu"><head><meta charset="utf-8">
<link rel="stylesheet" href="${built('style.css')}">
</head><body>
<div id="hely"></div>
<script src="${built('szerkeszto.bundle.js')}"></script>
<script src="${built('megosztas.js')}"></script>
<script>
  window.szamlalo = {futtat: 0, valtozott: 0, oldal: 0};
  document.addEventListener('keydown', (e) => {
    if (e.key === 'Enter' && (e.ctrlKey || e.metaKey)) szamlalo.oldal++;
  });
  window.uj = (szoveg) => {
    const hely = document.getElementById('hely');
    hely.replaceChildren();
    szamlalo.futtat = szamlalo.valtozott = szamlalo.oldal = 0;
    window.szerkeszto = relalgSzerkeszto.letrehoz(hely, {
      szoveg,
      futtat: () => szamlalo.futtat++,
      valtozott: () => szamlalo.valtozott++,
      cimke: 'Szkript',
    });
  };
</script>
</body></html>
`;

let browser;
let page;
const pageErrors = [];

before(async () => {
  for (const file of ['szerkeszto.bundle.js', 'megosztas.js', 'style.css']) {
    assert.ok(fs.existsSync(path.join(playground, file)), `no ${file} built in ${playground}`);
  }
  const pageFile = path.join(work, 'proba.html');
  fs.writeFileSync(pageFile, TEST_PAGE);
  browser = await launchChromium(work);
  page = await browser.newPage();
  page.on('pageerror', (error) => pageErrors.push(error.message));
  page.setDefaultTimeout(WAIT_MS);
  await page.setViewport({width: 1000, height: 700});
  await within(WAIT_MS, 'the test page to load', page.goto(pathToFileURL(pageFile).href, {waitUntil: 'load'}));
}, {timeout: START_MS});

after(async () => {
  if (browser) await browser.close();
  fs.rmSync(work, {recursive: true, force: true});
  assert.deepEqual(pageErrors, []);
}, {timeout: START_MS});

function newEditor(text = '') {
  return inPage(page, 'a new editor', (t) => window.uj(t), text);
}

const editorText = () => inPage(page, 'the editor text', () => window.szerkeszto.szoveg());
const counters = () => inPage(page, 'the callback counters', () => ({...window.szamlalo}));

// Presses `key` with `modifier` held.
async function chord(modifier, key) {
  await page.keyboard.down(modifier);
  await page.keyboard.press(key);
  await page.keyboard.up(modifier);
}

async function focusAtEnd() {
  await inPage(page, 'the editor to take the focus', () => window.szerkeszto.fokusz());
  await chord('Control', 'End');
}

describe('the editor', () => {
  test('gives back exactly the text it was given', {timeout: TEST_MS}, async () => {
    const texts = [
      "Diák(név,kód)\n'Ödön','ű1'\n'Éva','ő2'\n\n\n\tproject(Diák,név)\t \nselect(Diák,EQ(kód,'ő2'))",
      "R(a)\n1\n  \n\n'x'  \n",
      "R(a)\r\n1\r\n'\rx'\r\n\r\nR",
      '\uFEFFR(a)\n\t1\t\n\n\n',
      '',
    ];
    await newEditor(texts[0]);
    assert.equal(await editorText(), texts[0]);
    assert.equal(await page.$eval('.cm-content', (content) => content.getAttribute('aria-label')), 'Szkript');
    for (const text of texts) {
      const back = await inPage(page, 'beallit and szoveg', (t) => {
        window.szerkeszto.beallit(t);
        return window.szerkeszto.szoveg();
      }, text);
      assert.equal(back, text);
    }
  });

  test('typing edits the text as typed, undo takes it back, Ctrl+Enter runs', {timeout: TEST_MS}, async () => {
    const text = 'R(a)\n1\n\n\tproject(R,a)  ';
    await newEditor(text);
    await focusAtEnd();
    await page.keyboard.press('Enter');
    await page.keyboard.type('R x');
    // Enter neither indents the new line nor trims the old one.
    assert.equal(await editorText(), `${text}\nR x`);
    assert.ok((await counters()).valtozott >= 4);

    await chord('Control', 'Enter');
    await chord('Meta', 'Enter');
    const {futtat, oldal} = await counters();
    assert.deepEqual({futtat, oldal}, {futtat: 2, oldal: 0});
    assert.equal(await editorText(), `${text}\nR x`);

    // The edits make one undo step or more, as fast as they came; the
    // starting text is no step.
    for (let step = 0; step < 5; step++) await chord('Control', 'z');
    assert.equal(await editorText(), text);
  });

  test('read-only blocks typing but not Ctrl+Enter, and can be lifted', {timeout: TEST_MS}, async () => {
    await newEditor('R(a)\n1');
    await inPage(page, 'read-only on', () => window.szerkeszto.csakOlvashato(true));
    await focusAtEnd();
    await page.keyboard.type('x');
    await page.keyboard.press('Backspace');
    await page.keyboard.press('Enter');
    assert.equal(await editorText(), 'R(a)\n1');
    await chord('Control', 'Enter');
    assert.equal((await counters()).futtat, 1);

    await inPage(page, 'read-only off', () => window.szerkeszto.csakOlvashato(false));
    await focusAtEnd();
    await page.keyboard.type('2');
    assert.equal(await editorText(), 'R(a)\n12');
  });

  // The markers shown: per gutter marker its classes, data-sor and title,
  // once every marker stands level with line data-sor of the text (the
  // editor lays out its gutter a frame after a change).
  async function shownMarkers() {
    await within(WAIT_MS, 'the markers to stand level with their lines', page.waitForFunction(() => {
      const lines = document.querySelectorAll('.cm-content .cm-line');
      return Array.from(document.querySelectorAll('.relalg-jeloles')).every((marker) => {
        const line = lines[Number(marker.dataset.sor) - 1];
        const markerTop = marker.closest('.cm-gutterElement').getBoundingClientRect().top;
        return line !== undefined && Math.abs(markerTop - line.getBoundingClientRect().top) < 2;
      });
    }, {timeout: 0}));
    return page.$$eval('.relalg-jeloles', (markers) => markers.map((marker) => ({
      hiba: marker.classList.contains('relalg-jeloles-hiba'),
      tipp: marker.classList.contains('relalg-jeloles-tipp'),
      sor: marker.dataset.sor,
      title: marker.title,
    })));
  }

  test('markers sit on their lines, with their messages, and replace each other', {timeout: TEST_MS}, async () => {
    await newEditor("R(a)\n1\n\nproject(R,b)\nunion(R,X)\nR");
    await inPage(page, 'markers to be set', () => window.szerkeszto.jelolesek([
      {sor: 4, uzenet: 'Nincs ilyen attribútum: b', fajta: 'hiba'},
      {sor: 6, uzenet: 'Ez csak egy tábla neve.', fajta: 'tipp'},
      {sor: 5, uzenet: 'Nincs ilyen tábla: X', fajta: 'tipp'},
      {sor: 5, uzenet: 'X hiányzik.', fajta: 'hiba'},
      {sor: 99, uzenet: 'nincs ilyen sor', fajta: 'hiba'},
    ]));
    assert.deepEqual(await shownMarkers(), [
      {hiba: true, tipp: false, sor: '4', title: 'Nincs ilyen attribútum: b'},
      {hiba: true, tipp: false, sor: '5', title: 'Nincs ilyen tábla: X\nX hiányzik.'},
      {hiba: false, tipp: true, sor: '6', title: 'Ez csak egy tábla neve.'},
    ]);
    assert.deepEqual(await page.$$eval('.cm-lintRange-error', (marks) => marks.map((m) => m.textContent)),
                     ['project(R,b)', 'union(R,X)']);

    await page.hover('.cm-lintRange-error');
    await within(WAIT_MS, 'the lint tooltip of line 4', page.waitForFunction(() =>
      document.querySelector('.cm-tooltip-lint')?.textContent.includes('Nincs ilyen attribútum: b'), {timeout: 0}));

    await inPage(page, 'markers to be replaced', () => window.szerkeszto.jelolesek([
      {sor: 2, uzenet: 'Egy sor.', fajta: 'tipp'},
    ]));
    assert.deepEqual(await shownMarkers(), [
      {hiba: false, tipp: true, sor: '2', title: 'Egy sor.'},
    ]);
    await inPage(page, 'a new text', () => window.szerkeszto.beallit('S(b)\n2'));
    assert.deepEqual(await shownMarkers(), []);
    assert.equal(await page.$$eval('.cm-lintRange', (marks) => marks.length), 0);
  });

  test('highlights keywords, conditions, literals, names and headers', {timeout: TEST_MS}, async () => {
    await newEditor("Diák(név,kód)\n'Ödön',12\n\nselect(Diák,AND(EQ(kód,'x,y'),GTE(név,10)))\nR(a,b)\nunion(R,S)");
    const byClass = await inPage(page, 'the highlighted tokens', () => {
      const classes = ['muvelet', 'feltetel', 'literal', 'nev', 'tabla', 'attributum', 'irasjel'];
      return Object.fromEntries(classes.map((c) =>
        [c, Array.from(document.querySelectorAll(`.cm-content .relalg-${c}`), (s) => s.textContent)]));
    });
    assert.deepEqual(byClass.muvelet, ['select', 'union']);
    assert.deepEqual(byClass.feltetel, ['AND', 'EQ', 'GTE']);
    assert.deepEqual(byClass.literal, ["'Ödön'", '12', "'x,y'", '10']);
    assert.deepEqual(byClass.tabla, ['Diák']);
    assert.deepEqual(byClass.attributum, ['név', 'kód']);
    assert.deepEqual(byClass.nev, ['Diák', 'kód', 'név', 'R', 'a', 'b', 'R', 'S']);
    assert.ok(byClass.irasjel.length > 10);
  });
});

describe('sharing by link', () => {
  // The outcome of beolvas(hash): its text, or the message of its Error.
  const readLink = (hash) => inPage(page, `beolvas(${hash.slice(0, 20)}…)`, async (h) => {
    try {
      return {szoveg: await window.relalgMegosztas.beolvas(h)};
    } catch (error) {
      return {hiba: error instanceof Error ? error.message : `not an Error: ${error}`};
    }
  }, hash);

  // The fragment '#s=' + base64url of `bytes` packed with raw deflate.
  const packedFragment = (bytes) => inPage(page, 'raw deflate in the page', async (b) => {
    const stream = new Blob([new Uint8Array(b)]).stream().pipeThrough(new CompressionStream('deflate-raw'));
    const packed = new Uint8Array(await new Response(stream).arrayBuffer());
    return '#s=' + btoa(String.fromCharCode(...packed)).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }, Array.from(bytes));

  test('a link gives its script back', {timeout: TEST_MS}, async () => {
    const script = "Diák(név,kód)\n'Ödön','ű1'\n\n\tselect(Diák,EQ(kód,'ő2'))\r\n\n";
    const {link, base} = await inPage(page, 'a link', async (s) => ({
      link: await window.relalgMegosztas.link(s, location.href + '#regi'),
      base: location.href,
    }), script);
    assert.ok(link.startsWith(`${base}#s=`), link);
    assert.match(new URL(link).hash, /^#s=[A-Za-z0-9_-]+$/);
    assert.deepEqual(await readLink(new URL(link).hash), {szoveg: script});
  });

  test('a script too long for a link is refused', {timeout: TEST_MS}, async () => {
    const refused = await inPage(page, 'a link of an incompressible script', async () => {
      const letters = 'abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789áő';
      const script = Array.from(crypto.getRandomValues(new Uint8Array(20000)), (r) => letters[r % 64]).join('');
      try {
        return `made ${(await window.relalgMegosztas.link(script, location.href)).length} characters`;
      } catch (error) {
        return error.message;
      }
    });
    assert.match(refused, /túl hosszú/);
    assert.equal(await inPage(page, 'MAX_LINK', () => window.relalgMegosztas.MAX_LINK), 16000);
  });

  test('a page address without a script gives null', {timeout: TEST_MS}, async () => {
    assert.deepEqual(await readLink('#x=1'), {szoveg: null});
    assert.deepEqual(await readLink(''), {szoveg: null});
  });

  test('a malformed or oversized link gives an Error', {timeout: TEST_MS}, async () => {
    assert.match((await readLink('#s=@@@')).hiba, /hibás/);
    assert.match((await readLink('#s=Z2FyYmFnZSwgbm90IGRlZmxhdGU')).hiba, /hibás/);
    assert.match((await readLink(await packedFragment([0x52, 0xff, 0xfe, 0x0a]))).hiba, /UTF-8/);
    const mebibyte = 1024 * 1024;
    assert.match((await readLink(await packedFragment(Buffer.alloc(mebibyte + 1, 0x61)))).hiba, /1 MiB/);
    const full = await readLink(await packedFragment(Buffer.alloc(mebibyte, 0x61)));
    assert.equal(full.szoveg?.length, mebibyte);
  });
});
