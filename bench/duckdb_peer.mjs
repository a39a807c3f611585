// Runs one benchmark workload in DuckDB: the plan that bench/duckdb_peer.py
// made from the workload's run.sql (see there for its steps), in an
// in-memory database, in the current folder.
//
//     node duckdb_peer.mjs PREFIX PLAN THREADS
//
// PREFIX is the folder npm installed @duckdb/node-api into.  Prints one line:
// the seconds from before the database is created to after the output file
// is closed (node's start and the module's loading are outside it).  Any
// failure is a message on stderr and exit code 1.

import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';

const COPY_CHUNK = 1 << 23;
const ROW_END = 0x1e;
const LINE_FEED = 0x0a;

// The .dat file with its row ends made line feeds, for DuckDB's CSV reader.
function rowEndsToLineFeeds(dat, csv) {
  const bytes = fs.readFileSync(dat);
  for (let i = bytes.indexOf(ROW_END); i >= 0; i = bytes.indexOf(ROW_END, i + 1)) {
    bytes[i] = LINE_FEED;
  }
  fs.writeFileSync(csv, bytes);
}

// Appends the whole file `part` to the open file `out` and deletes it.
function appendPart(out, part) {
  const from = fs.openSync(part, 'r');
  const chunk = Buffer.allocUnsafe(COPY_CHUNK);
  for (let n; (n = fs.readSync(from, chunk, 0, COPY_CHUNK, null)) > 0;) {
    fs.writeSync(out, chunk, 0, n);
  }
  fs.closeSync(from);
  fs.unlinkSync(part);
}

// The output file; header lines wait in `pending` until rows or the close.
class Output {
  constructor(file) {
    this.fd = fs.openSync(file, 'w');
    this.pending = '';
  }
  text(line) {
    this.pending += line + '\n';
  }
  flush() {
    if (this.pending) fs.writeSync(this.fd, this.pending);
    this.pending = '';
  }
  close() {
    this.flush();
    fs.closeSync(this.fd);
  }
}

async function runPlan(connection, plan) {
  let out = null;
  for (const [kind, ...args] of plan) {
    switch (kind) {
      case 'sql':
        await connection.run(args[0]);
        break;
      case 'load':
        rowEndsToLineFeeds(args[0], args[1]);
        await connection.run(args[2]);
        fs.unlinkSync(args[1]);
        break;
      case 'open':
        out = new Output(args[0]);
        break;
      case 'text':
        out.text(args[0]);
        break;
      case 'rows':
        await connection.run(args[1]);
        out.flush();
        appendPart(out.fd, args[0]);
        break;
      case 'close':
        out.close();
        out = null;
        break;
      default:
        throw new Error(`unknown plan step ${kind}`);
    }
  }
}

async function main() {
  const [prefix, planFile, threads] = process.argv.slice(2);
  const require = createRequire(path.join(path.resolve(prefix), 'node_modules', 'peer.js'));
  const { DuckDBInstance } = require('@duckdb/node-api');
  const plan = JSON.parse(fs.readFileSync(planFile, 'utf8'));
  const started = process.hrtime.bigint();
  const instance = await DuckDBInstance.create(':memory:', { threads });
  const connection = await instance.connect();
  await runPlan(connection, plan);
  const seconds = Number(process.hrtime.bigint() - started) / 1e9;
  connection.closeSync();
  instance.closeSync();
  console.log(seconds.toFixed(6));
}

main().catch((e) => {
  console.error(e && e.message ? e.message : String(e));
  process.exit(1);
});
