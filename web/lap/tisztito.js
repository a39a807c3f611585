// tisztito.js — the markup of a sheet's prose, made safe to show: a sheet
// may come from a link, and nothing in it may run. markdown-it renders the
// prose with raw HTML off; this module renders it and then keeps only an
// allowlist of elements and attributes, and links of a safe kind, so that
// no later change of the renderer's settings can let a script through.
//
//   biztonsagosLink(url)      whether a link may stand in a sheet: http(s),
//                             mailto, or a relative address
//   tisztit(html) → a DocumentFragment of the allowed elements only
//
// The markup is parsed in an inert template: nothing in it loads or runs
// while it is read.

// Element → the attributes it may keep, each with its test.
const ENGEDETT = {
  p: {}, h1: {}, h2: {}, h3: {}, h4: {}, h5: {}, h6: {}, ul: {}, li: {}, blockquote: {}, pre: {},
  em: {}, strong: {}, s: {}, br: {}, hr: {}, table: {}, thead: {}, tbody: {}, tr: {}, th: {}, td: {},
  ol: {start: (v) => /^\d{1,9}$/.test(v)},
  code: {class: (v) => /^language-[\w+-]{1,40}$/.test(v)},
  a: {href: (v) => biztonsagosLink(v)},
  // The places where the page puts a sheet's blocks.
  div: {'data-lap-blokk': (v) => /^\d{1,6}$/.test(v)},
};
// Elements whose content goes with them; any other element that is not
// allowed leaves its content in its place.
const ELDOBOTT = new Set(['script', 'style', 'template', 'iframe', 'object', 'embed', 'svg', 'math', 'noscript']);

export function biztonsagosLink(url) {
  const cim = String(url).trim();
  return /^(https?:|mailto:)/i.test(cim) || !/^[^/?#]*:/.test(cim);
}

function tisztitElem(elem) {
  const nev = elem.localName;
  if (ELDOBOTT.has(nev)) {
    elem.remove();
    return;
  }
  if (!Object.hasOwn(ENGEDETT, nev)) {
    elem.replaceWith(...elem.childNodes);
    return;
  }
  const szabalyok = ENGEDETT[nev];
  for (const {name, value} of [...elem.attributes]) {
    if (!Object.hasOwn(szabalyok, name) || !szabalyok[name](value)) elem.removeAttribute(name);
  }
  if (nev === 'a') elem.rel = 'noopener noreferrer';
}

export function tisztit(html) {
  const sablon = document.createElement('template');
  sablon.innerHTML = html;
  const tartalom = sablon.content;
  // Children before their parents, so that unwrapping an element leaves
  // children that were already made safe.
  const elemek = [...tartalom.querySelectorAll('*')].reverse();
  for (const elem of elemek) tisztitElem(elem);
  return document.importNode(tartalom, true);
}
