// lapmod.test.js — the page's sheet mode in headless Chromium: a sheet
// opens from the examples, a file or a link; tasks are filled by keyboard,
// checked in the engine and marked; the work survives a reload and moves
// to a new version; the downloaded submission gets the same marks from
// relalg-grade; a sheet from a link runs nothing of its prose; a teacher's
// sheet from a link warns; changed data turn the check off; Stop ends a
// runaway check; axe-core finds no violation; the prose's allowlist leaves
// nothing of hostile markup. In node, without a browser: the filled sheet
// puts every answer into its block, whatever container the block stands
// in.
//
//   cd web && npm ci && node --test test/lapmod.test.js
//
// Every wait has a time limit and, when it runs out, names what it waited
// for. RELALG_PLAYGROUND names the built page's folder (default:
// build-web/playground), RELALG_GRADE the command-line grader (default:
// build/relalg-grade; the tests that compare with it need it built).
'use strict';

const {after, before, test} = require('node:test');
const assert = require('node:assert/strict');
const {spawnSync} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {pathToFileURL} = require('node:url');
const {WAIT_MS, START_MS, TEST_MS, within, launchChromium} = require('../bongeszo.js');
const {startWorker} = require('../munkas_nodeban.js');

const repo = path.resolve(__dirname, '..', '..');
const playground = process.env.RELALG_PLAYGROUND || path.join(repo, 'build-web', 'playground');
const grader = process.env.RELALG_GRADE || path.join(repo, 'build', 'relalg-grade');
const pageUrl = pathToFileURL(path.join(playground, 'index.html')).href;
const axeSource = require.resolve('axe-core/axe.min.js');
const teacherSheet = path.join(repo, 'examples', 'grading', 'company.md');
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'relalg-lapmod-'));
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

// Loads `url` afresh, also when only its fragment differs from the page's.
async function load(page, url) {
  await within(WAIT_MS, 'a blank page to load', page.goto('about:blank'));
  await within(WAIT_MS, `the page ${url} to load`, page.goto(url, {waitUntil: 'load'}));
  await waitInPage(page, 'the engine to be ready', () => document.body.dataset.state === 'ready');
}

// A fresh page with its own storage; `failures` collects its errors, and
// `pwned` in the page would be set by any script a sheet's prose ran.
async function openPage({language = 'en', url = pageUrl} = {}) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  page.failures = [];
  page.on('pageerror', (error) => page.failures.push(error.message));
  page.on('dialog', (dialog) => {
    page.failures.push(`a dialog: ${dialog.message()}`);
    return dialog.dismiss();
  });
  page.setDefaultTimeout(WAIT_MS);
  await page.setViewport({width: 1280, height: 900});
  await load(page, pageUrl);
  await page.select('#language', language);
  if (url !== pageUrl) await load(page, url);
  return page;
}

const closePage = async (page) => {
  assert.deepEqual(page.failures, []);
  await page.browserContext().close();
};

const sheetOpen = (page, what) => waitInPage(page, what, () => document.body.dataset.mode === 'lap' &&
    document.querySelectorAll('.lap-feladat').length > 0);

async function openExample(page, name) {
  const value = await page.$$eval('#examples option', (options, n) =>
    options.find((o) => o.textContent === n && o.value.startsWith('lap:')).value, name);
  await page.select('#examples', value);
  await sheetOpen(page, `the shipped sheet ${name} to open`);
}

async function openFile(page, file) {
  await (await page.$('#file')).uploadFile(file);
  await sheetOpen(page, `the sheet ${path.basename(file)} to open`);
}

// Types `text` into task `id`'s editor, as a student would.
async function answer(page, id, text) {
  await page.click(`.lap-feladat[data-feladat="${id}"] .cm-content`);
  await page.keyboard.type(text);
}

// Checks the sheet with Ctrl+Enter in the last editor typed in, and gives
// each task's mark: id → {mark, text, reasons}.
async function check(page) {
  const checks = await page.$eval('body', (body) => Number(body.dataset.lapChecks ?? 0));
  await page.keyboard.down('Control');
  await page.keyboard.press('Enter');
  await page.keyboard.up('Control');
  await waitInPage(page, `check ${checks + 1} to finish`, (n) => Number(document.body.dataset.lapChecks) > n, checks);
  return marks(page);
}

const marks = (page) => page.$$eval('.lap-feladat', (tasks) => Object.fromEntries(tasks.map((task) => [
  task.dataset.feladat, {
    mark: task.querySelector('.lap-jegy').dataset.jegy,
    text: task.querySelector('.lap-jegy').textContent,
    reasons: Array.from(task.querySelectorAll('.lap-okok li'), (li) => li.textContent),
  }])));

const statusOf = (page) => page.$eval('#lap-allapot', (s) => s.textContent);

const submissionOf = (page) => page.evaluate(async () =>
  (await fetch(document.getElementById('lap-letoltes').href)).text());

// relalg-grade's marks for a submission: id → {passed, points}.
function gradedByCli(sheet, submissionText) {
  assert.ok(fs.existsSync(grader), `the command-line grader is not built: ${grader}`);
  const submission = path.join(work, 'submission.md');
  fs.writeFileSync(submission, submissionText);
  const {stdout} = spawnSync(grader, [sheet, submission], {encoding: 'utf8'});
  const found = {};
  for (const [, sign, id, points] of stdout.matchAll(/^([✓✗]) (\S+): .*\s(\S+)\/\S+$/gmu)) {
    found[id] = {passed: sign === '✓', points: Number(points)};
  }
  return found;
}

// The page's marks as relalg-grade gives them; the points of a teacher's
// sheet stand after the mark.
function asCli(pageMarks) {
  return Object.fromEntries(Object.entries(pageMarks).map(([id, {mark, text}]) =>
    [id, {passed: mark === 'jo', points: Number(/ (\S+)\/\S+$/.exec(text)?.[1] ?? NaN)}]));
}

const RIGHT_C4 = 'rename(project(Employees,eid,salary),Boss(beid,bsalary))\n' +
                 'project(select(product(Employees,Boss),AND(EQ(boss,beid),GT(salary,bsalary))),name)';
const WRONG_C3 = 'project(product(Employees,Departments),name,city)';

test('a shipped sheet opens as its student copy: a right and a wrong task are marked by the digest, ' +
     'the work survives a reload, and relalg-grade marks the download the same', {timeout: TEST_MS}, async () => {
  const page = await openPage();
  await openExample(page, 'company.md');
  assert.equal(await page.$eval('#lap-cim', (h) => h.textContent), 'Exercise sheet: company, version 1');
  assert.deepEqual(await page.$$eval('#lap-tartalom :is(pre, .lap-adat .cm-content)', (blocks) =>
    blocks.filter((b) => b.textContent.includes("1,'Ada','D1',9000,0")).map((b) => b.localName)), ['div'],
                   'the data are in an editor, not in the prose');
  assert.equal(await page.$eval('#lap-tartalom h3', (h) => h.textContent), 'A small company',
               'the sheet\'s headings stand below the page\'s');
  await answer(page, 'c4', RIGHT_C4);
  await answer(page, 'c3', WRONG_C3);
  assert.match(await page.$eval('.lap-feladat[data-feladat="c4"] .lap-valaszsor', (n) => n.textContent),
               /^Line 2 counts as the answer/);
  assert.deepEqual(await page.$$eval('.lap-feladat[data-feladat="c4"] .relalg-valaszsor', (l) => l.map((x) => x.textContent)),
                   [RIGHT_C4.split('\n')[1]]);
  const shown = await check(page);
  assert.equal(shown.c4.mark, 'jo');
  assert.equal(shown.c4.text, '✓ right on the shown data');
  assert.equal(shown.c3.mark, 'rossz');
  assert.equal(shown.c3.text, '✗ not right on the shown data');
  assert.match(shown.c1.reasons.join(), /no answer/);
  assert.equal(await statusOf(page), 'Checked: 1 of 9 tasks right on the shown data.');
  assert.ok(await page.$('.lap-feladat[data-feladat="c4"] .lap-eredmenyek .result table'), 'c4\'s result is shown');
  assert.ok(await page.$('.lap-pelda .lap-eredmenyek .result'), 'the example block ran too');

  const submission = await submissionOf(page);
  const copy = path.join(work, 'company-student.md');
  assert.ok(fs.existsSync(grader), `the command-line grader is not built: ${grader}`);
  fs.writeFileSync(copy, spawnSync(grader, ['--student-copy', teacherSheet], {encoding: 'utf8'}).stdout);
  const byCli = gradedByCli(copy, submission);
  assert.equal(Object.keys(byCli).length, 9);
  for (const [id, {mark}] of Object.entries(shown)) assert.equal(byCli[id].passed, mark === 'jo', id);

  await load(page, pageUrl);
  await sheetOpen(page, 'the sheet to open again after the reload');
  assert.equal(await submissionOf(page), submission);
  assert.equal(await page.$eval('.lap-feladat[data-feladat="c3"] .cm-content', (c) => c.textContent), WRONG_C3);
  await closePage(page);
});

test('a teacher\'s sheet from a file gets ✓ and ✗ with the reasons, and relalg-grade gives the download the ' +
     'same marks and points', {timeout: TEST_MS}, async () => {
  const page = await openPage();
  await openFile(page, teacherSheet);
  assert.equal(await page.$eval('#lap-tanari', (b) => b.hidden), true, 'no warning for the teacher\'s own file');
  assert.equal(await page.$eval('#lap-tartalom', (c) => c.textContent.includes('hidden set')), false,
               'the teacher\'s notes stay hidden');
  await answer(page, 'c3', WRONG_C3);
  await answer(page, 'c1', 'project(Employees,eid)\nselect(Employees,GTE(salary,5000))');
  await answer(page, 'c4', RIGHT_C4);
  const shown = await check(page);
  assert.deepEqual(shown.c1.reasons, ['line 1 (a helper line) applies project, which this task does not allow ' +
                                      '(allowed: select)'], 'the line is the editor\'s');
  assert.equal(shown.c4.text, '✓ right 2/2');
  assert.equal(shown.c3.text, '✗ wrong 0/2');
  assert.match(shown.c3.reasons[0], /^on the shown data: \d+ rows? missing, \d+ rows? extra/);
  assert.match(await statusOf(page), /^Checked: 1 of 9 tasks right, 2\/\d+ points\.$/);
  assert.deepEqual(asCli(shown), gradedByCli(teacherSheet, await submissionOf(page)));
  await page.select('#language', 'hu');
  const again = await marks(page);
  assert.equal(again.c4.text, '✓ jó 2/2');
  assert.equal(again.c3.text, '✗ nem jó 0/2');
  assert.match(await statusOf(page), /^Ellenőrizve: 9 feladatból 1 jó, 2\/\d+ pont\.$/);
  assert.equal(await page.$eval('#lap-ellenorzes', (b) => b.textContent), 'Ellenőrzés');
  await closePage(page);
});

// A sheet with everything a page must not run in its prose.
const HOSTILE = [
  '# <script>window.pwned = "script"</script> Trap',
  '',
  '<img src="x" onerror="window.pwned = \'onerror\'">',
  '',
  '[a link](javascript:window.pwned=\'link\') and <a href="javascript:window.pwned=1">raw</a>',
  '[fine](https://example.org/) ![img](x.png)',
  '',
  '```relalg data sheet=trap version=1',
  "T(a)",
  "1",
  '```',
  '',
  '## Task',
  '',
  '```relalg answer id=t1',
  '```',
  '',
].join('\n');

test('a sheet from a link runs nothing of its prose: scripts, handlers and javascript: links stay text',
     {timeout: TEST_MS}, async () => {
  const page = await openPage();
  const link = await page.evaluate((s) => window.relalgMegosztas.lapLink(s, location.href), HOSTILE);
  await load(page, link);
  await sheetOpen(page, 'the sheet from the link to open');
  const found = await page.evaluate(() => {
    const content = document.getElementById('lap-tartalom');
    return {
      pwned: window.pwned ?? null,
      elements: Array.from(content.querySelectorAll('script, img, iframe, [onerror]'), (e) => e.outerHTML),
      links: Array.from(content.querySelectorAll('a'), (a) => a.getAttribute('href')),
      text: content.textContent,
    };
  });
  assert.equal(found.pwned, null);
  assert.deepEqual(found.elements, []);
  assert.deepEqual(found.links, ['https://example.org/', 'x.png'], 'an image is only a link to it: nothing is fetched');
  assert.match(found.text, /<script>window\.pwned = "script"<\/script> Trap/);
  assert.match(found.text, /<img src="x" onerror=/);
  assert.equal(await page.$eval('#lap-tanari', (b) => b.hidden), true);
  await closePage(page);
});

test('a teacher\'s sheet from a link warns, its student copy does not', {timeout: TEST_MS}, async () => {
  const page = await openPage({language: 'hu'});
  const teacher = fs.readFileSync(teacherSheet, 'utf8');
  const teacherLink = await page.evaluate((s) => window.relalgMegosztas.lapLink(s, location.href), teacher);
  await load(page, teacherLink);
  await sheetOpen(page, 'the teacher\'s sheet from the link to open');
  const banner = await page.$eval('#lap-tanari', (b) => ({hidden: b.hidden, text: b.textContent}));
  assert.equal(banner.hidden, false);
  assert.match(banner.text, /mintamegoldásokkal/);
  // The page's own link holds the student copy.
  await page.click('#lap-link');
  await waitInPage(page, 'the link to be made', () => location.hash.startsWith('#l=') &&
      /diákpéldánya/.test(document.getElementById('lap-allapot').textContent));
  const copyLink = await page.evaluate(() => location.href);
  assert.notEqual(copyLink, teacherLink);
  await load(page, copyLink);
  await sheetOpen(page, 'the student copy from the link to open');
  assert.equal(await page.$eval('#lap-tanari', (b) => b.hidden), true);
  await closePage(page);
});

test('changed data turn the check off with a notice, show the results on them, and restoring turns it on',
     {timeout: TEST_MS}, async () => {
  const page = await openPage();
  await openExample(page, 'company.md');
  await answer(page, 'c2', 'project(Departments,city)');
  assert.equal((await check(page)).c2.mark, 'jo');
  assert.equal(await page.$eval('#lap-adatjegyzet', (n) => n.hidden), true);
  await page.click('.lap-adat .cm-content');
  await page.keyboard.down('Control');
  await page.keyboard.press('End');
  await page.keyboard.up('Control');
  await page.keyboard.type("\n\nCities(city)\n'Szeged'");
  assert.equal(await page.$eval('#lap-adatjegyzet', (n) => n.hidden), false);
  assert.match(await page.$eval('#lap-adatjegyzet', (n) => n.textContent), /the check is off/);
  await answer(page, 'c2', '\nunion(project(Departments,city),Cities)');
  const off = await check(page);
  assert.equal(off.c2.mark, 'ki');
  assert.match(await statusOf(page), /the check is off/);
  assert.match(await page.$eval('.lap-feladat[data-feladat="c2"] .lap-eredmenyek', (r) => r.textContent), /Szeged/);
  await page.click('#lap-adat-vissza');
  assert.equal(await page.$eval('#lap-adatjegyzet', (n) => n.hidden), true);
  await page.click('.lap-feladat[data-feladat="c2"] .cm-content');
  assert.equal((await check(page)).c2.mark, 'rossz', 'the last line counts: it names a table the sheet lacks');
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyA');
  await page.keyboard.up('Control');
  await page.keyboard.type('project(Departments,city)');
  assert.equal((await check(page)).c2.mark, 'jo');
  await closePage(page);
});

test('the work moves by task id to a new version of the sheet', {timeout: TEST_MS}, async () => {
  const page = await openPage();
  await openExample(page, 'company.md');
  await answer(page, 'c2', 'project(Departments,city)');
  await check(page);
  const copy = await page.evaluate(() => localStorage.getItem('relalg.lap'));
  const version2 = path.join(work, 'company-v2.md');
  fs.writeFileSync(version2, JSON.parse(copy).szoveg.replace('version=1', 'version=2'));
  await openFile(page, version2);
  // The sheet of version 1 is open already: wait for the new one's title.
  await waitInPage(page, 'version 2 of the sheet to replace version 1',
                   () => document.querySelector('#lap-cim').textContent.endsWith('version 2'));
  assert.equal(await page.$eval('#lap-cim', (h) => h.textContent), 'Exercise sheet: company, version 2');
  assert.match(await statusOf(page), /came over from version 1/);
  assert.equal(await page.$eval('.lap-feladat[data-feladat="c2"] .cm-content', (c) => c.textContent),
               'project(Departments,city)');
  await page.click('#lap-bezaras');
  assert.equal(await page.$eval('body', (b) => b.dataset.mode ?? null), null);
  assert.equal(await page.$eval('#script', (s) => s.offsetParent !== null), true, 'the script\'s editor is back');
  assert.equal(await page.$eval('#examples', (list) => list.value.startsWith('lap:')), false,
               'the example list no longer shows the sheet');
  await closePage(page);
});

// Files that open no sheet, and what the status line says of each.
const NOT_SHEETS = [
  ['unclosed.md', '```relalg data sheet=a version=1\nT(a)\n1\n\n```relalg answer id=q\n```\n',
   /^The exercise sheet \(unclosed\.md\) cannot be opened: line \d+: \S/],
  ['prose.md', '# Notes\n\nNo blocks here.\n', /^The exercise sheet \(prose\.md\) cannot be opened: it holds no task/],
  ['bad-option.md', '```relalg data sheet=a version=1\nT(a)\n1\n```\n\n```relalg answer id=q point=2\n```\n',
   /^The exercise sheet \(bad-option\.md\) cannot be opened: line 6: /],
];

test('a file that is no sheet to work on does not open, and the status line says why', {timeout: TEST_MS},
     async () => {
  const page = await openPage();
  for (const [name, text, status] of NOT_SHEETS) {
    const file = path.join(work, name);
    fs.writeFileSync(file, text);
    await (await page.$('#file')).uploadFile(file);
    await waitInPage(page, `the status line to speak of ${name}`, (n) =>
      document.getElementById('status').textContent.includes(n), name);
    assert.match(await page.$eval('#status', (s) => s.textContent), status, name);
    assert.equal(await page.$eval('body', (b) => b.dataset.mode ?? null), null, name);
  }
  await closePage(page);
});

// A product of ten copies: 60 million rows, which the result below the
// task would take long to make.
const RUNAWAY = `project(${Array(9).fill('product(').join('')}WorksOn${',WorksOn)'.repeat(9)},eid)`;

test('Stop ends a runaway check, and the next check starts the engine again', {timeout: TEST_MS}, async () => {
  const page = await openPage();
  await openExample(page, 'company.md');
  await answer(page, 'c1', RUNAWAY);
  const checks = await page.$eval('body', (body) => Number(body.dataset.lapChecks ?? 0));
  await page.keyboard.down('Control');
  await page.keyboard.press('Enter');
  await page.keyboard.up('Control');
  await waitInPage(page, 'the Stop button to show', () => !document.getElementById('lap-leallitas').hidden);
  await page.click('#lap-leallitas');
  await waitInPage(page, 'the stopped check to end', (n) => Number(document.body.dataset.lapChecks) > n, checks);
  assert.equal(await statusOf(page), 'The check was stopped; the next check starts the engine again.');
  await page.click('.lap-feladat[data-feladat="c1"] .cm-content');
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyA');
  await page.keyboard.up('Control');
  await page.keyboard.type('select(Employees,GTE(salary,5000))');
  assert.equal((await check(page)).c1.mark, 'jo');
  await closePage(page);
});

test('a sheet is worked on by keyboard alone: Tab reaches a task\'s editor, Ctrl+Enter checks it',
     {timeout: TEST_MS}, async () => {
  const page = await openPage();
  await openExample(page, 'company.md');
  await page.evaluate(() => {
    window.mouseEvents = 0;
    for (const kind of ['mousedown', 'mouseup', 'pointerdown', 'pointerup', 'mousemove']) {
      document.addEventListener(kind, () => ++window.mouseEvents, true);
    }
  });
  await page.focus('#lap-ellenorzes');
  const reached = [];
  for (let k = 0; k < 30 && !reached.includes('task'); ++k) {
    await page.keyboard.press('Tab');
    reached.push(await page.evaluate(() => {
      const focused = document.activeElement;
      if (focused.closest('.lap-feladat')) return 'task';
      if (focused.closest('.lap-adat')) return 'data';
      return focused.id;
    }));
  }
  assert.deepEqual(reached, ['lap-letoltes', 'lap-link', 'lap-bezaras', 'data', 'task']);
  await page.keyboard.type('select(Employees,GTE(salary,5000))');
  const shown = await check(page);
  assert.equal(shown.c1.mark, 'jo');
  assert.equal(await page.evaluate(() => window.mouseEvents), 0);
  await closePage(page);
});

for (const language of ['hu', 'en']) {
  test(`axe-core finds no violation in the sheet mode in ${language}`, {timeout: TEST_MS}, async () => {
    const page = await openPage({language});
    await openExample(page, 'students-courses.md');
    const id = await page.$eval('.lap-feladat', (task) => task.dataset.feladat);
    await answer(page, id, 'project(Students,name)');
    await check(page);
    await page.addScriptTag({path: axeSource});
    const found = await within(WAIT_MS, 'axe-core to check the page', page.evaluate(async () => {
      const {violations} = await window.axe.run(document);
      return violations.map(({id: rule, nodes}) => `${rule}: ${nodes.map((n) => n.target.join(' ')).join(', ')}`);
    }));
    assert.deepEqual(found, []);
    await closePage(page);
  });
}

// Markup the renderer never makes, and what the allowlist leaves of it.
const MARKUP = [
  ['<p>a<script>window.pwned = 1</script>b</p>', '<p>ab</p>'],
  ['<img src="x" onerror="window.pwned = 2">text', 'text'],
  ['<svg onload="window.pwned = 3"><circle/></svg><iframe srcdoc="x"></iframe>', ''],
  ['<a href="javascript:window.pwned = 4">x</a>', '<a rel="noopener noreferrer">x</a>'],
  ['<a href=" JaVaScRiPt:window.pwned = 5">x</a>', '<a rel="noopener noreferrer">x</a>'],
  ['<a href="java&#10;script:window.pwned = 6">x</a>', '<a rel="noopener noreferrer">x</a>'],
  ['<a href="data:text/html,x">x</a>', '<a rel="noopener noreferrer">x</a>'],
  ['<a href="https://example.org/" onclick="window.pwned = 7" target="_top">x</a>',
   '<a href="https://example.org/" rel="noopener noreferrer">x</a>'],
  ['<a href="mailto:a@b.c">m</a> <a href="../tasks.md#q3">r</a>',
   '<a href="mailto:a@b.c" rel="noopener noreferrer">m</a> <a href="../tasks.md#q3" rel="noopener noreferrer">r</a>'],
  ['<div data-lap-blokk="3" onclick="window.pwned = 8" style="x">', '<div data-lap-blokk="3"></div>'],
  ['<div data-lap-blokk="3;x"><b>bold</b></div>', '<div>bold</div>'],
  ['<pre><code class="language-sql" style="x">select 1</code></pre>',
   '<pre><code class="language-sql">select 1</code></pre>'],
  ['<ol start="3" type="i"><li>c</li></ol>', '<ol start="3"><li>c</li></ol>'],
  ['<form action="https://example.org/"><input name="q"><button>go</button></form>', 'go'],
];

test('the prose\'s markup keeps only allowed elements, attributes and links', {timeout: TEST_MS}, async () => {
  const {outputFiles} = await require('esbuild').build({
    entryPoints: [path.join(__dirname, '..', 'lap', 'tisztito.js')],
    bundle: true, write: false, format: 'iife', globalName: 'tisztito',
  });
  const page = await openPage();
  await page.addScriptTag({content: outputFiles[0].text});
  const cleaned = await page.evaluate((cases) => cases.map(([html]) => {
    const box = document.createElement('div');
    box.append(window.tisztito.tisztit(html));
    return box.innerHTML;
  }), MARKUP);
  assert.deepEqual(cleaned, MARKUP.map(([, expected]) => expected));
  assert.equal(await page.evaluate(() => window.pwned ?? null), null);
  await closePage(page);
});

// A block in each kind of container, and the answer the filled sheet must
// carry into it.
const CONTAINERS = [
  ['plain', '```relalg answer id=q\n```\n'],
  ['tildes, longer fence', '~~~~relalg answer id=q\n~~~~\n'],
  ['indented', '   ```relalg answer id=q\n   ```\n'],
  ['block quote', '> ```relalg answer id=q\n> ```\n'],
  ['list item', '- ```relalg answer id=q\n  ```\n'],
  ['line ends CRLF', '```relalg answer id=q\r\n```\r\n'],
  ['an old answer replaced', '```relalg answer id=q\nselect(T,EQ(a,2))\n```\n'],
];

test('the filled sheet carries every answer into its block, whatever the block stands in', {timeout: TEST_MS},
     async () => {
  const worker = startWorker(path.join(playground, 'relalg_motor.js'));
  await within(WAIT_MS, 'the engine in node to be ready', worker.ready);
  const {kitoltve} = await import('../lap/lapmunka.js');
  const lines = ['rename(T,U(b))', 'project(U,b)'];
  for (const [container, block] of CONTAINERS) {
    const sheet = `\`\`\`relalg data sheet=s version=1\nT(a)\n1\n\`\`\`\n\n${block}\nafter\n`;
    const read = await worker.sheet('read', sheet);
    assert.deepEqual(read.errors, [], container);
    const base = read.copy?.text ?? sheet;
    const blocks = read.copy?.blocks ?? read.blocks;
    const filled = kitoltve(base, blocks, {q: `${lines.join('\n')}\n\n`});
    const again = await worker.sheet('read', filled);
    assert.deepEqual(again.errors, [], container);
    assert.deepEqual(again.blocks.find(({role}) => role === 'answer').lines, lines, container);
    assert.ok(filled.endsWith('\nafter\n'), container);
    const emptied = await worker.sheet('read', kitoltve(base, blocks, {}));
    assert.deepEqual(emptied.blocks.find(({role}) => role === 'answer').lines, [], container);
  }
});
