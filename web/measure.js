// measure.js — times one script in the playground and in the native program,
// by hand (never in CI): the wall time from the Run button to the shown
// results, the engine's own time in the worker, the worker's WebAssembly
// memory and the peak memory of all Chromium processes, against the native
// program's wall time and peak memory (/usr/bin/time). The page's download
// must equal the native output.
//
//   node web/measure.js SCRIPT [PLAYGROUND_FOLDER] [NATIVE_RELALG]
// e.g. python3 -c "import sys; sys.path.insert(0, 'bench'); import workloads; workloads.gen_w1('/tmp/w1', 1)"
//      node web/measure.js /tmp/w1/script.txt build-web/playground build/relalg
'use strict';

const {spawnSync} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {pathToFileURL} = require('node:url');
const puppeteer = require('puppeteer-core');

const repo = path.resolve(__dirname, '..');
const [scriptFile, playground = path.join(repo, 'build-web', 'playground'),
       native = path.join(repo, 'build', 'relalg')] = process.argv.slice(2);
const MiB = 1024 * 1024;

// A process and all its descendants.
function processTree(pid) {
  const children = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const parent = Number(/PPid:\s+(\d+)/.exec(fs.readFileSync(`/proc/${entry}/status`, 'utf8'))[1]);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(entry));
    } catch {
      // the process ended meanwhile
    }
  }
  const tree = [];
  for (const stack = [pid]; stack.length > 0;) {
    const p = stack.pop();
    tree.push(p);
    stack.push(...(children.get(p) || []));
  }
  return tree;
}

// The resident memory of these processes, in bytes.
function rss(pids) {
  let total = 0;
  for (const pid of pids) {
    try {
      total += Number(/VmRSS:\s+(\d+)/.exec(fs.readFileSync(`/proc/${pid}/status`, 'utf8'))[1]) * 1024;
    } catch {
      // the process ended meanwhile
    }
  }
  return total;
}

function runNative(work) {
  const out = path.join(work, 'native.out');
  const timed = spawnSync('/usr/bin/time', ['-f', '%e %M', native, scriptFile, out], {encoding: 'utf8'});
  if (timed.status !== 0) throw new Error(`${native} failed: ${timed.stderr}`);
  const [seconds, kib] = timed.stderr.trim().split(/\s+/).slice(-2).map(Number);
  return {seconds, bytes: kib * 1024, output: fs.readFileSync(out)};
}

async function runPage(work) {
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: path.join(work, 'profile'),
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
  try {
    const session = await browser.target().createCDPSession();
    await session.send('Browser.setDownloadBehavior', {behavior: 'allowAndName', downloadPath: work, eventsEnabled: true});
    const page = await browser.newPage();
    await page.goto(pathToFileURL(path.join(playground, 'index.html')).href);
    await page.waitForFunction(() => document.body.dataset.state === 'ready', {timeout: 0});
    // A small script goes into the editor, a big one runs from the file.
    const example = await page.evaluate(() => window.relalg.editor.szoveg());
    await (await page.$('#file')).uploadFile(scriptFile);
    await page.waitForFunction((old) => !document.getElementById('file-note').hidden ||
                                        window.relalg.editor.szoveg() !== old, {timeout: 0}, example);
    // The run starts no process: the worker lives in the page's renderer.
    const pids = processTree(browser.process().pid);
    const before = rss(pids);
    let peak = before;
    const sampler = setInterval(() => (peak = Math.max(peak, rss(pids))), 20);
    const started = Date.now();
    await page.click('#run');
    await page.waitForFunction(() => document.body.dataset.runs === '1', {timeout: 0, polling: 10});
    const seconds = (Date.now() - started) / 1000;
    clearInterval(sampler);
    const state = await page.$eval('body', (b) => ({...b.dataset}));
    if (state.state !== 'done') throw new Error(await page.$eval('#status', (s) => s.textContent));

    const downloaded = new Promise((resolve) => session.on('Browser.downloadProgress', (e) => {
      if (e.state === 'completed') resolve(e.guid);
    }));
    await page.click('#download');
    const output = fs.readFileSync(path.join(work, await downloaded));
    return {seconds, engineSeconds: Number(state.engineMs) / 1000, wasmBytes: Number(state.memory),
            browserBefore: before, browserPeak: peak, output};
  } finally {
    await browser.close();
  }
}

(async () => {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'relalg-measure-'));
  try {
    const nativeRun = runNative(work);
    const pageRun = await runPage(work);
    const mib = (bytes) => (bytes / MiB).toFixed(1);
    console.log(`script: ${scriptFile}, ${mib(fs.statSync(scriptFile).size)} MiB; output ${mib(nativeRun.output.length)} MiB`);
    console.log(`native:  ${nativeRun.seconds.toFixed(2)} s, peak ${mib(nativeRun.bytes)} MiB`);
    console.log(`page:    ${pageRun.seconds.toFixed(2)} s from Run to results (engine ${pageRun.engineSeconds.toFixed(2)} s), ` +
                `WebAssembly memory ${mib(pageRun.wasmBytes)} MiB, Chromium ${mib(pageRun.browserBefore)} -> ` +
                `peak ${mib(pageRun.browserPeak)} MiB`);
    console.log(`download equals the native output: ${pageRun.output.equals(nativeRun.output)}`);
  } finally {
    fs.rmSync(work, {recursive: true, force: true});
  }
})();
