// lap.test.js — the page for everyone, in headless Chromium: axe-core finds
// no violation in any state of the page in either language; the whole walk
// from loading to a sub-result's table works from the keyboard alone; both
// languages have the same texts; opened files are read as UTF-8 or
// Windows-1250 and say which; the script survives a reload; a line that
// needs more memory than the page has ends as on the command line.
//
//   cd web && npm ci && node --test test/
//
// Every wait has a time limit and, when it runs out, names what it waited
// for. RELALG_PLAYGROUND names the built page's folder (default:
// build-web/playground), RELALG_NATIVE the command-line program to compare
// with (default: build/relalg, when built).
'use strict';

const {after, before, describe, test} = require('node:test');
const assert = require('node:assert/strict');
const {spawnSync} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {pathToFileURL} = require('node:url');
const {WAIT_MS, START_MS, TEST_MS, within, launchChromium} = require('../bongeszo.js');

const repo = path.resolve(__dirname, '..', '..');
const playground = process.env.RELALG_PLAYGROUND || path.join(repo, 'build-web', 'playground');
const native = process.env.RELALG_NATIVE || path.join(repo, 'build', 'relalg');
const pageUrl = pathToFileURL(path.join(playground, 'index.html')).href;
const axeSource = require.resolve('axe-core/axe.min.js');
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'relalg-lap-'));
let browser;

before(async () => {
  assert.ok(fs.existsSync(path.join(playground, 'index.html')), `no page built in ${playground}`);
  browser = await launchChromium(work);
}, {timeout: START_MS});

after(async () => {
  if (browser) await browser.close();
  fs.rmSync(work, {recursive: true, force: true});
}, {timeout: START_MS});

function waitInPage(page, what, predicate, arg) {
  return within(WAIT_MS, what, page.waitForFunction(predicate, {timeout: 0}, arg));
}

// A fresh page (its own storage), in `language` when given; `dialogs`
// collects the confirmations it asks for, answered by `page.answer`.
async function openPage({language = null, answer = true} = {}) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  page.failures = [];
  page.dialogs = [];
  page.answer = answer;
  page.on('pageerror', (error) => page.failures.push(error.message));
  page.on('dialog', (dialog) => {
    page.dialogs.push(dialog.message());
    return page.answer ? dialog.accept() : dialog.dismiss();
  });
  page.setDefaultTimeout(WAIT_MS);
  await page.setViewport({width: 1280, height: 900});
  await load(page, pageUrl);
  if (language !== null) await page.select('#language', language);
  return page;
}

async function load(page, url) {
  await within(WAIT_MS, `the page ${url} to load`, page.goto(url, {waitUntil: 'load'}));
  await waitInPage(page, 'the engine to be ready', () => document.body.dataset.state === 'ready');
}

const closePage = async (page) => {
  assert.deepEqual(page.failures, []);
  await page.browserContext().close();
};

async function runScript(page, text) {
  await page.evaluate((t) => window.relalg.editor.beallit(t), text);
  const runs = await page.$eval('body', (body) => Number(body.dataset.runs));
  await page.click('#run');
  await waitInPage(page, `run ${runs + 1} to finish`, (n) => Number(document.body.dataset.runs) > n, runs);
}

const statusOf = (page) => page.$eval('#status', (s) => s.textContent);

// axe-core's violations on the page as it is, each with the elements.
async function violations(page) {
  if (!(await page.evaluate(() => typeof window.axe === 'object'))) await page.addScriptTag({path: axeSource});
  const found = await within(WAIT_MS, 'axe-core to check the page', page.evaluate(async () => {
    const {violations: list} = await window.axe.run(document);
    return list.map(({id, nodes}) => `${id}: ${nodes.map((n) => n.target.join(' ')).join(', ')}`);
  }));
  return found;
}

const T = "T(a,b)\n1,'x'\n2,'y'\n\n";
const STATES = [
  ['loaded', async () => {}],
  ['after a run', (page) => runScript(page, `${T}select(product(T,T),EQ(a,b))`)],
  ['with a tree node open', (page) => page.evaluate(() => document.querySelectorAll('.tree .node')[1].click())],
  ['with hints shown', (page) => runScript(page, `${T}select(T,EQ(c,1))\nselec(T,EQ(a,1))`)],
  ['after an error', (page) => runScript(page, `${T}union(T,X)\nproject(T,c)`)],
];

for (const language of ['hu', 'en']) {
  test(`axe-core finds no violation in any state of the page in ${language}`, {timeout: TEST_MS}, async () => {
    const page = await openPage({language});
    for (const [state, reach] of STATES) {
      await reach(page);
      assert.deepEqual(await violations(page), [], `${language}, ${state}`);
    }
    assert.equal(await page.evaluate(() => document.documentElement.lang), language);
    await closePage(page);
  });
}

test('in English a message carries its meaning, and the plan is in English words', {timeout: TEST_MS},
     async () => {
  const page = await openPage({language: 'en'});
  await runScript(page, `${T}union(T,X)\nselect(product(T,rename(project(T,a,b),U(c,d))),EQ(a,c))`);
  const message = await page.$eval('.result .message', (m) => [m.textContent, m.nextElementSibling.textContent]);
  assert.deepEqual(message, ['Nincs ilyen tábla: X', 'No such table: X']);
  await page.evaluate(() => document.querySelectorAll('.result')[1].querySelector('.tree .node').click());
  assert.match(await page.$eval('.node-view .plan', (p) => p.textContent), /rows looked up by hash on c = a of factor 1/);
  const editorLabel = () => page.$eval('#script .cm-content', (c) => c.getAttribute('aria-label'));
  assert.equal(await editorLabel(), 'Script');
  await page.select('#language', 'hu');
  assert.equal(await page.$('.result .gloss'), null);
  assert.equal(await page.$eval('#run', (b) => b.textContent), 'Futtatás');
  assert.equal(await editorLabel(), 'Szkript');
  await closePage(page);
});

// Load, run with Ctrl+Enter, tab to the first result's tree, move with the
// arrow keys, open a node with Enter and read its table: no mouse at all.
test('the walk from loading to a sub-result\'s table works by keyboard alone', {timeout: TEST_MS}, async () => {
  const page = await openPage({language: 'en'});
  await page.evaluate(() => {
    window.mouseEvents = 0;
    for (const kind of ['mousedown', 'mouseup', 'pointerdown', 'pointerup', 'mousemove']) {
      document.addEventListener(kind, () => ++window.mouseEvents, true);
    }
  });
  const tabTo = async (what, predicate) => {
    for (let k = 0; k < 30; ++k) {
      await page.keyboard.press('Tab');
      if (await page.evaluate(predicate)) return;
    }
    assert.fail(`30 presses of Tab never reached ${what}`);
  };
  await tabTo('the editor', () => document.activeElement.classList.contains('cm-content'));
  await page.keyboard.down('Control');
  await page.keyboard.press('Enter');
  await page.keyboard.up('Control');
  await waitInPage(page, 'the run by Ctrl+Enter to finish', () => document.body.dataset.state === 'done');
  await tabTo('the first result\'s tree', () => document.activeElement.getAttribute('role') === 'treeitem');
  assert.equal(await page.evaluate(() => document.activeElement === document.querySelector('[role=treeitem]')), true);
  await page.keyboard.press('ArrowDown');
  const focused = await page.evaluate(() => document.activeElement.querySelector('.name').textContent);
  await page.keyboard.press('ArrowLeft');
  assert.equal(await page.evaluate(() => document.activeElement.getAttribute('aria-expanded')), 'false');
  await page.keyboard.press('ArrowRight');
  assert.equal(await page.evaluate(() => document.activeElement.getAttribute('aria-expanded')), 'true');
  await page.keyboard.press('Enter');
  const view = await page.evaluate(() => {
    const shown = document.activeElement.closest('.tree').querySelector('.node-view');
    return {
      name: shown.querySelector('.node-name .name').textContent,
      caption: shown.querySelector('caption').textContent,
      scopes: Array.from(shown.querySelectorAll('th'), (th) => th.scope),
      rows: shown.querySelectorAll('tbody tr').length,
      selected: document.activeElement.getAttribute('aria-selected'),
    };
  });
  assert.equal(view.name, focused);
  assert.equal(view.caption, `Sub-result: ${focused}`);
  assert.ok(view.scopes.length > 0 && view.scopes.every((s) => s === 'col'), JSON.stringify(view.scopes));
  assert.ok(view.rows > 0);
  assert.equal(view.selected, 'true');
  assert.equal(await page.evaluate(() => window.mouseEvents), 0);
  await closePage(page);
});

test('both languages have the same texts', async () => {
  const {default: hu} = await import('../lap/szovegek/hu.js');
  const {default: en} = await import('../lap/szovegek/en.js');
  // Every key path with the number of arguments its function takes.
  const keys = (table) => {
    const found = [];
    for (const pending = [['', table]]; pending.length > 0;) {
      const [prefix, object] = pending.pop();
      for (const [key, value] of Object.entries(object)) {
        if (value !== null && typeof value === 'object') pending.push([`${prefix}${key}.`, value]);
        else found.push(`${prefix}${key}/${typeof value === 'function' ? value.length : typeof value}`);
      }
    }
    return found.sort();
  };
  assert.deepEqual(keys(en).filter((k) => !k.startsWith('magyarazat.')),
                   keys(hu).filter((k) => !k.startsWith('magyarazat.')));
  assert.deepEqual(Object.keys(en.magyarazat).sort(), Object.keys(hu.magyarazat).sort());
});

// Each file with the editor's text and the status line it must give.
const FILES = [
  ['utf8.txt', Buffer.from("Diák(név)\n'Ödön'\n\nDiák", 'utf8'), "Diák(név)\n'Ödön'\n\nDiák", /read as UTF-8\.$/],
  ['bom.txt', Buffer.concat([Buffer.from([0xef, 0xbb, 0xbf]), Buffer.from("Ár(x)\n'ő'\n\nÁr", 'utf8')]),
   "Ár(x)\n'ő'\n\nÁr", /read as UTF-8\.$/],
  ['cp1250.txt', Buffer.from([0x44, 0x69, 0xe1, 0x6b, 0x28, 0x78, 0x29, 0x0a, 0x27, 0xf5, 0x27, 0x0a, 0x0a, 0x44,
                              0x69, 0xe1, 0x6b]),
   "Diák(x)\n'ő'\n\nDiák", /read as Windows-1250\.$/],
  ['outside.txt', Buffer.from("R(x)\n'✓€→'\n\nR", 'utf8'), "R(x)\n'✓€→'\n\nR",
   /read as UTF-8\. 2 characters are not in Windows-1250: they show as \?\.$/],
];

test('an opened file is read as UTF-8 or Windows-1250, and the status line says which', {timeout: TEST_MS},
     async () => {
  const page = await openPage({language: 'en'});
  for (const [name, bytes, text, status] of FILES) {
    const file = path.join(work, name);
    fs.writeFileSync(file, bytes);
    await (await page.$('#file')).uploadFile(file);
    await waitInPage(page, `the editor to hold ${name}`, (t) => window.relalg.editor.szoveg() === t, text);
    assert.match(await statusOf(page), status, name);
  }
  const output = await within(WAIT_MS, 'the run of the last file', page.evaluate(
      async () => Array.from(await window.relalg.run(window.relalg.editor.szoveg()))));
  assert.equal(Buffer.from(output).toString('latin1'), "R(x)\n'?\x80?'\n\nR\nRx\n'?\x80?'\n");
  await closePage(page);
});

test('the script survives a reload, "New" clears it, and edits are replaced only when the user says so',
     {timeout: TEST_MS}, async () => {
  const page = await openPage({answer: false});
  const script = `${T}project(T,b)`;
  await page.evaluate((t) => window.relalg.editor.beallit(t), script);
  await waitInPage(page, 'the script to be kept', (t) => localStorage.getItem('relalg.szkript')?.includes(
      JSON.stringify(t)), script);
  await load(page, pageUrl);
  assert.equal(await page.evaluate(() => window.relalg.editor.szoveg()), script);
  const file = path.join(work, 'other.txt');
  fs.writeFileSync(file, 'X(a)\n1\n\nX');
  await (await page.$('#file')).uploadFile(file);
  await waitInPage(page, 'the status line to say the text is kept',
                   () => /maradt/.test(document.getElementById('status').textContent));
  assert.equal(page.dialogs.length, 1);
  assert.equal(await page.evaluate(() => window.relalg.editor.szoveg()), script);
  await page.click('#new');
  assert.equal(page.dialogs.length, 2);
  assert.equal(await page.evaluate(() => window.relalg.editor.szoveg()), script);
  page.answer = true;
  await page.click('#new');
  assert.equal(page.dialogs.length, 3);
  await load(page, pageUrl);
  assert.equal(await page.evaluate(() => window.relalg.editor.szoveg()), '');
  await closePage(page);
});

// The command line's bytes for the script: those of the native program under
// the page's 4 GB, when it is built; the test's own rendering otherwise.
function commandLineOutput(script, rowsR, rowsS) {
  const input = path.join(work, 'memoria.txt');
  fs.writeFileSync(input, script);
  if (fs.existsSync(native)) {
    const output = path.join(work, 'memoria.out');
    spawnSync('bash', ['-c', 'ulimit -v 4194304 && exec "$0" "$1" "$2"', native, input, output]);
    return fs.readFileSync(output);
  }
  const table = (header, rows) => `${header}\n${rows.join('\n')}\n`;
  return Buffer.from(`${script}\n${table('Ra,k', rowsR)}Nincs el\xe9g mem\xf3ria ehhez a kifejez\xe9shez\n` +
                     table('Sb,l', rowsS), 'latin1');
}

test('a line too big for the page\'s memory ends as on the command line, and the next run works',
     {timeout: 3 * TEST_MS}, async () => {
  const page = await openPage();
  // Every row has the same key, so all 576 million combinations are kept.
  const rows = Array.from({length: 24000}, (_, k) => `${k},0`);
  const script = `R(a,k)\n${rows.join('\n')}\n\nS(b,l)\n${rows.join('\n')}\n\nR\nselect(product(R,S),EQ(k,l))\nS`;
  const output = await within(2 * TEST_MS, 'the run that runs out of memory', page.evaluate(
      async (s) => Array.from(await window.relalg.run(s)), script));
  assert.ok(Buffer.from(output).equals(commandLineOutput(script, rows, rows)), 'not the command line\'s bytes');
  assert.equal(await page.$eval('body', (body) => body.dataset.state), 'done');
  assert.doesNotMatch(await statusOf(page), /RuntimeError|Aborted/);
  const next = await within(WAIT_MS, 'the next run', page.evaluate(
      async () => Array.from(await window.relalg.run('A(x)\n1\n\nA'))));
  assert.equal(Buffer.from(next).toString('latin1'), 'A(x)\n1\n\nA\nAx\n1\n');
  await closePage(page);
});
