// kepletek.js — the notation of a run on the page: under each expression
// line its formula, typeset by KaTeX when the line comes into view (a
// script of thousands of lines typesets only the lines looked at), the
// buttons that copy the formula as LaTeX and the line's table (or a tree
// node's) as LaTeX or Markdown, and the operators' signs in the trees. The
// formulas, tables and signs are the engine's texts (jeloles.h,
// muveletek.h), the very bytes relalg-tex writes. KaTeX's markup is the one markup the page puts in: it
// is made from those texts, with KaTeX's own escaping and no links or
// other trusted commands.
import katex from 'katex';
import {make} from './elem.js';
import {szam, t} from './nyelv.js';

// A longer formula is shown as its LaTeX text: KaTeX would take long over
// it, and over a line nested thousands deep it would run out of stack.
const TYPESET_LIMIT = 2000;

// The formulas waiting to come into view, by their element.
const waiting = new WeakMap();

function typeset(element) {
  katex.render(waiting.get(element), element, {displayMode: true, throwOnError: false});
  waiting.delete(element);
}

const observer = new IntersectionObserver((entries) => {
  for (const {target, isIntersecting} of entries) {
    if (!isIntersecting) continue;
    observer.unobserve(target);
    typeset(target);
  }
}, {rootMargin: '200px'});

// Tells the page's status line `parts`, as the page's say() takes them.
const announce = (from, ...parts) => from.dispatchEvent(
    new CustomEvent('relalg-bejelentes', {bubbles: true, detail: parts}));

function copy(button, text, done) {
  Promise.resolve()
      .then(() => navigator.clipboard.writeText(text))
      .then(() => announce(button, [done]), (error) => announce(button, ['masolasHiba', error.message]));
}

// Each button: its label, the text it copies and what the status line says then.
const COPIES = [
  ['kepletMasolasa', (notation) => notation.formula, 'kepletMasolva'],
  ['tablaLatexMasolasa', (notation) => notation.latexTable, 'tablaLatexMasolva'],
  ['tablaMarkdownMasolasa', (notation) => notation.markdownTable, 'tablaMarkdownMasolva'],
];

// The buttons that copy the texts of `notation`, {formula, latexTable,
// markdownTable}, each one there is (not null): a line's, or a tree node's
// tables alone.
export function masoloGombok(notation) {
  const bar = make('div', 'copy');
  for (const [label, textOf, done] of COPIES) {
    const text = textOf(notation);
    if (text === null) continue;
    const button = bar.appendChild(make('button', null, t(label)));
    button.type = 'button';
    button.addEventListener('click', () => copy(button, text, done));
  }
  return bar;
}

function formulaView(formula) {
  if (formula === null) return [make('p', 'note', t('nincsKeplet'))];
  if (formula.length > TYPESET_LIMIT) {
    return [make('code', 'formula-source', formula), make('p', 'note', t('hosszuKeplet', szam(formula.length)))];
  }
  const math = make('div', 'formula');
  waiting.set(math, formula);
  observer.observe(math);
  return [math];
}

// Forgets the formulas of the results shown before, which a new showing
// replaces.
export function kepletekUjra() {
  observer.disconnect();
}

// A line's formula and its copy buttons, from its notation as the engine
// client gives it (motor.js).
export function kepletBlokk(notation) {
  const block = make('div', 'notation');
  block.append(...formulaView(notation.formula), masoloGombok(notation));
  return block;
}

// The operators' signs in a formula, LaTeX by keyword, as the engine's
// ready message gives them (motor.js).
let signsOf = {};

export function jelek(signs) {
  signsOf = signs;
}

// Each sign typeset once; a tree may show it thousands of times.
const signs = new Map();

// KaTeX's glyph of a sign, with its font but without the struts and boxes
// around it, which weigh on the layout of a tree thousands of nodes deep.
function typesetSign(sign) {
  if (!signs.has(sign)) {
    const rendered = make('span');
    rendered.innerHTML = katex.renderToString(sign, {output: 'html', throwOnError: false});
    const glyphs = Array.from(rendered.querySelectorAll('span'))
        .filter((span) => span.children.length === 0 && span.textContent !== '');
    const template = make('span', 'katex');
    template.setAttribute('aria-hidden', 'true');
    template.append(glyphs[glyphs.length - 1]);
    signs.set(sign, template);
  }
  return signs.get(sign).cloneNode(true);
}

// A tree node's operator: its sign as a formula writes it, and for screen
// readers its name in the page's language (a table the line names, and the
// root of a malformed line, have no sign, only the name).
export function muveletJele(node) {
  const op = make('span', 'op');
  const name = t('muveletek')[node.op];
  if (!Object.hasOwn(signsOf, node.op)) {
    op.textContent = name;
    return op;
  }
  op.title = node.op;
  op.append(typesetSign(signsOf[node.op]), make('span', 'visually-hidden', name));
  return op;
}
