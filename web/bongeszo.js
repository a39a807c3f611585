// bongeszo.js — what the browser tests share: their time limits, a wait
// that names what it waited for when it gives up, Debian's Chromium
// started headless the way this machine allows (no sandbox as root, no
// background connections to the closed network), and a local web server.
'use strict';

const {spawn} = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

// Time limits: of one wait in the page, of starting the browser (or a
// server), and of one test as a whole.
const WAIT_MS = 30_000;
const START_MS = 60_000;
const TEST_MS = 120_000;

// `promise`, or a failure that names what was awaited once `ms` have passed.
function within(ms, what, promise) {
  let timer;
  const timeout = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`gave up after ${ms / 1000} s waiting for ${what}`)), ms);
  });
  return Promise.race([promise, timeout]).finally(() => clearTimeout(timer));
}

// Chromium (CHROMIUM, else /usr/bin/chromium) with a fresh profile in `work`,
// its language Hungarian, the page's default for it (the tests of English
// switch the page's language themselves).
function launchChromium(work) {
  return puppeteer.launch({
    timeout: START_MS,
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: fs.mkdtempSync(path.join(work, 'profile-')),
    args: ['--headless', '--accept-lang=hu-HU', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
}

// python3's static file server for `folder` on a free port of the loopback
// address: a promise of {server, root}, the process and the address of the
// folder, once it listens.
function startServer(folder) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', folder],
                         {stdio: ['ignore', 'pipe', 'ignore']});
    server.on('error', reject);
    let said = '';
    server.stdout.on('data', (chunk) => {
      said += chunk;
      const port = /port (\d+)/.exec(said);
      if (port) resolve({server, root: `http://127.0.0.1:${port[1]}/`});
    });
  });
}

module.exports = {WAIT_MS, START_MS, TEST_MS, within, launchChromium, startServer};
