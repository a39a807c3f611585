// munkas_nodeban.js — the engine's worker (relalg_motor.js) run by node, in
// a context that stands in for a worker's: for the build, which takes the
// keyword lists from its ready message (kulcsszavak.js), and for tests of
// the engine's replies without a browser.
//
//   const worker = startWorker(RELALG_MOTOR_JS)
//   await worker.ready → what the ready message holds ({keywords, wire})
//   await worker.run(bytes, trees, notation) → the reply ({buffers, ms,
//       memory}, with the notation of the first `notation` lines), or
//       a rejection with the engine's error
//   await worker.sheet(op, ...texts) → the engine's answer about an
//       exercise sheet (worker.js, as lap/motor.js sends it), parsed from
//       its JSON
'use strict';

const fs = require('node:fs');
const vm = require('node:vm');

function startWorker(motor) {
  const pending = new Map();
  let nextId = 0;
  let becameReady;
  const ready = new Promise((resolve) => {
    becameReady = resolve;
  });
  const worker = {
    location: {href: `file://${motor}`},
    postMessage(message) {
      if (message.ready !== undefined) return becameReady(message.ready);
      const {resolve, reject} = pending.get(message.id);
      pending.delete(message.id);
      return message.error === undefined ? resolve(message) : reject(new Error(message.error));
    },
  };
  const context = vm.createContext({self: worker, importScripts() {}, performance, TextDecoder, atob, console});
  vm.runInContext(`${fs.readFileSync(motor, 'utf8')}\nrelalgMunkas();`, context, {filename: motor});

  function post(message) {
    const id = nextId++;
    return new Promise((resolve, reject) => {
      pending.set(id, {resolve, reject});
      worker.onmessage({data: {id, ...message}});
    });
  }
  const run = (script, trees = false, notation = 0) => post({script, trees, notation});
  const sheet = async (op, ...texts) => {
    const encoder = new TextEncoder();
    const lengths = texts.slice(0, -1).map((text) => encoder.encode(text).length);
    return JSON.parse((await post({sheet: {op, text: encoder.encode(texts.join('')), lengths}})).json);
  };
  return {ready, run, sheet};
}

module.exports = {startWorker};
