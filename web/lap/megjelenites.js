// megjelenites.js — what the page shows of a run: the output file as the
// program writes it, and every expression line's result as a table or a
// message, with its formula (kepletek.js) and the tree of its reductions
// (fa.js), whose nodes show their tables when opened. It reads a run as the
// engine client gives it (motor.js) and only ever puts text into the page,
// never markup (a formula's is KaTeX's, kepletek.js). The
// page's own words are in the current language (nyelv.js); the program's
// are never translated, and in English a message carries its meaning
// beside it.
import * as cp1250 from './cp1250.js';
import {magyarazat, szam, t, terv} from './nyelv.js';
import {faNezet} from './fa.js';
import {kepletBlokk, kepletekUjra, masoloGombok} from './kepletek.js';
import {make} from './elem.js';

// Huge results are shown in part; the download always has everything.
const SHOWN_ROWS_PER_TABLE = 1000;
const SHOWN_ROWS_IN_ALL = 10000;
export const SHOWN_RESULTS = 300;
const SHOWN_OUTPUT_BYTES = 64 * 1024;
const LINE_FEED = 10;

// A row's cells: every cell but the last ends at a ",", the last one takes
// the rest of the row, as the program cuts rows.
function cellsOf(row, columns) {
  const cells = [];
  let from = 0;
  while (cells.length < columns - 1) {
    const comma = row.indexOf(',', from);
    if (comma < 0) break;
    cells.push(row.slice(from, comma));
    from = comma + 1;
  }
  cells.push(row.slice(from));
  while (cells.length < columns) cells.push('');
  return cells;
}

function tableRow(cellTag, cells) {
  const row = make('tr');
  for (const cell of cells) {
    const node = row.appendChild(make(cellTag, null, cell));
    if (cellTag === 'th') node.scope = 'col';
  }
  return row;
}

// A message of the program as it wrote it, and in English its meaning.
function messageNodes(message) {
  const nodes = [make('div', 'message', message)];
  nodes[0].lang = 'hu';
  const meaning = magyarazat(message);
  if (meaning !== null) nodes.push(make('p', 'gloss', meaning));
  return nodes;
}

// A table's rendering in the output: its name and attribute names on the
// first line, then one line per row. Shows at most `rowBudget` rows.
function renderTable(output, {start, table}, rowBudget) {
  const decodeNext = (length) => cp1250.decode(output.subarray(position, (position += length)));
  let position = start;
  const name = decodeNext(table.nameLength);
  const attributes = table.attributeLengths.map((length, k) => {
    if (k > 0) ++position;  // the "," between attribute names
    return decodeNext(length);
  });
  ++position;  // the header line's line feed

  const node = make('table');
  const title = node.createCaption();
  title.className = 'table-name';
  title.append(make('span', 'name', name), make('span', 'rows', t('sor', szam(table.rows))));
  node.createTHead().append(tableRow('th', attributes));
  const body = node.createTBody();
  const shownRows = Math.min(table.rows, rowBudget);
  const columns = Math.max(attributes.length, 1);
  for (let r = 0; r < shownRows; ++r) {
    const rowEnd = output.indexOf(LINE_FEED, position);
    body.append(tableRow('td', cellsOf(decodeNext(rowEnd - position), columns)));
    ++position;
  }
  const nodes = [node];
  if (shownRows < table.rows) nodes.push(make('p', 'note', t('elsoSorok', szam(shownRows), szam(table.rows))));
  return {nodes, shownRows};
}

// The table of a node, from the rows its tree kept.
function renderPreview(node) {
  const view = make('div', 'node-view');
  const title = make('div', 'node-name');
  title.append(make('span', 'name', node.name),
               make('span', 'rows', node.rows === null ? '' : t('sor', szam(node.rows))));
  view.append(title);
  if (node.plan !== null) view.append(make('p', 'plan', terv(node.plan)));
  if (node.message !== null) view.append(...messageNodes(node.message));
  if (node.preview === null) {
    if (node.message === null) view.append(make('p', 'note', t(node.rows === null ? 'nincsIlyenTabla' : 'nemFert')));
    return view;
  }
  const table = make('table');
  table.createCaption().append(make('span', 'visually-hidden', t('csomopontFelirat', node.name)));
  table.createTHead().append(tableRow('th', node.preview.attributes));
  const body = table.createTBody();
  const columns = Math.max(node.preview.attributes.length, 1);
  const lines = node.preview.rows.split('\n');
  for (let r = 0; r < node.preview.shownRows; ++r) body.append(tableRow('td', cellsOf(lines[r], columns)));
  view.append(table);
  if (node.preview.shownRows < node.rows) {
    view.append(make('p', 'note', t('elsoSorokFa', szam(node.preview.shownRows), szam(node.rows))));
  }
  if (node.tables !== null) view.append(masoloGombok(node.tables));
  return view;
}

// The message of a result that is no table: its line in the output.
export function messageOf(output, {start, end}) {
  return cp1250.decode(output.subarray(start, end - 1));
}

// Shows the results of a run in `pane`.
export function showResults(pane, {output, results}) {
  kepletekUjra();
  const fragment = document.createDocumentFragment();
  let rowBudget = SHOWN_ROWS_IN_ALL;
  for (const result of results.slice(0, SHOWN_RESULTS)) {
    const block = make('section', 'result');
    block.setAttribute('aria-label', t('eredmenyFelirat', result.lineNumber));
    block.append(make('div', 'line', result.line));
    if (result.notation !== null) block.append(kepletBlokk(result.notation));
    if (result.table === null) {
      block.append(...messageNodes(messageOf(output, result)));
    } else {
      const {nodes, shownRows} = renderTable(output, result, Math.min(SHOWN_ROWS_PER_TABLE, rowBudget));
      block.append(...nodes);
      rowBudget -= shownRows;
    }
    if (result.tree !== null) block.append(faNezet(result.tree, t('faCimke', result.lineNumber), renderPreview));
    fragment.append(block);
  }
  if (results.length > SHOWN_RESULTS) {
    const rest = results.length - SHOWN_RESULTS;
    fragment.append(make('p', 'note', t('tovabbiak', szam(rest))));
  }
  pane.replaceChildren(fragment);
}

// Shows the output file's first bytes in `pane`, and in `note` how much of
// it that is.
export function showOutput(pane, note, output) {
  pane.textContent = cp1250.decode(output.subarray(0, SHOWN_OUTPUT_BYTES));
  note.hidden = output.length <= SHOWN_OUTPUT_BYTES;
  note.textContent = t('kimenetEleje', szam(SHOWN_OUTPUT_BYTES / 1024), szam(output.length));
}
