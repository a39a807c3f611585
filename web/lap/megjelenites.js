// megjelenites.js — what the page shows of a run: the output file as the
// program writes it, and every expression line's result as a table or a
// message, with the tree of its reductions, whose nodes show their tables
// when clicked. It reads a run as the engine client gives it (motor.js) and
// only ever puts text into the page, never markup.
import * as cp1250 from './cp1250.js';

// Huge results are shown in part; the download always has everything.
const SHOWN_ROWS_PER_TABLE = 1000;
const SHOWN_ROWS_IN_ALL = 10000;
const SHOWN_RESULTS = 300;
const SHOWN_OUTPUT_BYTES = 64 * 1024;
const LINE_FEED = 10;

export const number = (n) => n.toLocaleString('hu-HU');

function make(tag, className, text) {
  const node = document.createElement(tag);
  if (className) node.className = className;
  if (text !== undefined) node.textContent = text;
  return node;
}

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
  for (const cell of cells) row.append(make(cellTag, null, cell));
  return row;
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

  const title = make('div', 'table-name');
  title.append(make('span', 'name', name), make('span', 'rows', `${number(table.rows)} sor`));
  const node = make('table');
  node.createTHead().append(tableRow('th', attributes));
  const body = node.createTBody();
  const shownRows = Math.min(table.rows, rowBudget);
  const columns = Math.max(attributes.length, 1);
  for (let r = 0; r < shownRows; ++r) {
    const rowEnd = output.indexOf(LINE_FEED, position);
    body.append(tableRow('td', cellsOf(decodeNext(rowEnd - position), columns)));
    ++position;
  }
  const nodes = [title, node];
  if (shownRows < table.rows) {
    const note = `Az első ${number(shownRows)} sor látszik; a kimenetben mind a ${number(table.rows)} benne van.`;
    nodes.push(make('p', 'note', note));
  }
  return {nodes, shownRows};
}

// The table of a node, from the rows its tree kept.
function renderPreview(node) {
  const view = make('div', 'node-view');
  const title = make('div', 'node-name');
  title.append(make('span', 'name', node.name),
               make('span', 'rows', node.rows === null ? '' : `${number(node.rows)} sor`));
  view.append(title);
  if (node.plan !== null) view.append(make('p', 'plan', node.plan));
  if (node.message !== null) view.append(make('div', 'message', node.message));
  if (node.preview === null) {
    if (node.message === null) view.append(make('p', 'note', node.rows === null ? 'Ilyen nevű tábla nincs.' :
                                                             'A sorai nem fértek a megjelenítésbe.'));
    return view;
  }
  const table = make('table');
  table.createTHead().append(tableRow('th', node.preview.attributes));
  const body = table.createTBody();
  const columns = Math.max(node.preview.attributes.length, 1);
  const lines = node.preview.rows.split('\n');
  for (let r = 0; r < node.preview.shownRows; ++r) body.append(tableRow('td', cellsOf(lines[r], columns)));
  view.append(table);
  if (node.preview.shownRows < node.rows) {
    view.append(make('p', 'note', `Az első ${number(node.preview.shownRows)} sor látszik; ` +
                                  `a táblában ${number(node.rows)} sor van.`));
  }
  return view;
}

// A line's tree: every node a button (operator, result name, rows); a
// click shows that node's table below the tree.
function renderTree(root) {
  const tree = make('div', 'tree');
  const view = make('div', 'node-views');
  const list = make('ul');
  const pending = [[root, list]];
  while (pending.length > 0) {
    const [node, parent] = pending.pop();
    const item = make('li');
    const button = make('button', `node${node.message !== null ? ' failed' : ''}`);
    button.type = 'button';
    button.dataset.op = node.op;
    button.append(make('span', 'op', node.op), make('span', 'name', node.name));
    if (node.rows !== null) button.append(make('span', 'rows', `${number(node.rows)} sor`));
    if (node.message !== null) button.title = node.message;
    button.addEventListener('click', () => {
      const open = button.classList.toggle('open');
      for (const other of tree.querySelectorAll('.node.open')) if (other !== button) other.classList.remove('open');
      view.replaceChildren(...(open ? [renderPreview(node)] : []));
    });
    item.append(button);
    parent.append(item);
    if (node.children.length > 0) {
      const children = make('ul');
      item.append(children);
      for (let k = node.children.length - 1; k >= 0; --k) pending.push([node.children[k], children]);
    }
  }
  tree.append(list, view);
  return tree;
}

// The message of a result that is no table: its line in the output.
export function messageOf(output, {start, end}) {
  return cp1250.decode(output.subarray(start, end - 1));
}

// Shows the results of a run in `pane`.
export function showResults(pane, {output, results}) {
  const fragment = document.createDocumentFragment();
  let rowBudget = SHOWN_ROWS_IN_ALL;
  for (const result of results.slice(0, SHOWN_RESULTS)) {
    const block = make('section', 'result');
    block.append(make('div', 'line', result.line));
    if (result.table === null) {
      block.append(make('div', 'message', messageOf(output, result)));
    } else {
      const {nodes, shownRows} = renderTable(output, result, Math.min(SHOWN_ROWS_PER_TABLE, rowBudget));
      block.append(...nodes);
      rowBudget -= shownRows;
    }
    if (result.tree !== null) block.append(renderTree(result.tree));
    fragment.append(block);
  }
  if (results.length > SHOWN_RESULTS) {
    const rest = results.length - SHOWN_RESULTS;
    fragment.append(make('p', 'note', `További ${number(rest)} kifejezés eredménye csak a kimenetben látszik.`));
  }
  pane.replaceChildren(fragment);
}

// Shows the output file's first bytes in `pane`, and in `note` how much of
// it that is.
export function showOutput(pane, note, output) {
  pane.textContent = cp1250.decode(output.subarray(0, SHOWN_OUTPUT_BYTES));
  note.hidden = output.length <= SHOWN_OUTPUT_BYTES;
  note.textContent =
      `A kimenet első ${number(SHOWN_OUTPUT_BYTES / 1024)} KB-ja látszik ` +
      `(összesen ${number(output.length)} bájt); a letöltött fájlban teljes.`;
}
