// kulcsszavak.js — at build time, the keyword lists that the engine's worker
// gives in its ready message, written as JSON: the editor is bundled with
// them, to highlight by before the page's engine is ready and wherever it
// works without an engine.
//
//   node kulcsszavak.js RELALG_MOTOR_JS OUTPUT_JSON
'use strict';

const fs = require('node:fs');
const {startWorker} = require('./munkas_nodeban.js');

const [motor, output] = process.argv.slice(2);
const TIME_LIMIT_MS = 60_000;

const timer = setTimeout(() => {
  console.error(`${motor}: no ready message from the worker within ${TIME_LIMIT_MS / 1000} s`);
  process.exit(1);
}, TIME_LIMIT_MS);

startWorker(motor).ready.then(({keywords}) => {
  fs.writeFileSync(output, `${JSON.stringify(keywords, null, 1)}\n`);
  clearTimeout(timer);
});
