// tippek.js — the hints of a run: the engine's own diagnostics
// (src/diagnozis.h), which it records where its reading and evaluation of
// the script take a path that follows the rules but surprises. The page
// reads no script of its own; it only picks the text of its language.
//
//   tippek(run) → [{line, column, kind, text}]
//
// `run` is the engine client's reading of a run with trees (motor.js), whose
// `diagnoses` carry each text in both languages. Lines and columns count
// from 1.
import {nyelv} from './nyelv.js';

export function tippek(run) {
  const language = nyelv();
  return run.diagnoses.map(({line, column, kind, hu, en}) => ({line, column, kind, text: language === 'hu' ? hu : en}));
}
