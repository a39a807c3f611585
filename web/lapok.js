// lapok.js — at build time, the student copies of the shipped exercise
// sheets, made by the engine's worker (the same C++ as relalg-grade
// --student-copy), written as JSON for the page's bundle: a student who
// picks a shipped sheet gets no reference answers and no hidden data.
//
//   node lapok.js RELALG_MOTOR_JS OUTPUT_JSON SHEET.md...
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const {startWorker} = require('./munkas_nodeban.js');

const [motor, output, ...sheets] = process.argv.slice(2);
const TIME_LIMIT_MS = 60_000;

const timer = setTimeout(() => {
  console.error(`${motor}: the student copies were not made within ${TIME_LIMIT_MS / 1000} s`);
  process.exit(1);
}, TIME_LIMIT_MS);

async function studentCopy(worker, file) {
  const read = await worker.sheet('read', fs.readFileSync(file, 'utf8'));
  if (read.errors.length > 0 || read.copy === null) {
    const why = read.copyError ?? read.errors.map(({line, text}) => `line ${line}: ${text}`).join('; ');
    throw new Error(`${file}: no student copy: ${why || 'it is no teacher\'s sheet'}`);
  }
  return {name: path.basename(file), text: read.copy.text};
}

(async () => {
  const worker = startWorker(motor);
  await worker.ready;
  const copies = [];
  for (const file of sheets) copies.push(await studentCopy(worker, file));
  fs.writeFileSync(output, `${JSON.stringify(copies, null, 1)}\n`);
  clearTimeout(timer);
})().catch((error) => {
  console.error(error.message);
  process.exit(1);
});
