// fa.js — a line's tree of reductions as an ARIA tree: every node a
// treeitem (operator, result name, rows) whose table opens below the tree
// on a click, Enter or Space. One treeitem at a time is in the tab order;
// the arrow keys move through the visible ones, Right and Left open and
// close a node's children, Home and End go to the first and the last.
// Built without recursion: a line nested thousands deep is a deep tree.
import {szam, t} from './nyelv.js';
import {make} from './elem.js';
import {muveletJele} from './kepletek.js';

// Groups made so far: each treeitem owns its children's group by its id.
let groups = 0;

// The list item of `node`: its treeitem (operator's sign, result name, rows),
// later followed by its children's group. The treeitem is the label alone,
// so that its name is its own text and not its children's too.
function listItem(node) {
  const item = make('li');
  item.setAttribute('role', 'none');
  const label = make('span', `node${node.message !== null ? ' failed' : ''}`);
  label.setAttribute('role', 'treeitem');
  label.tabIndex = -1;
  label.setAttribute('aria-selected', 'false');
  label.dataset.op = node.op;
  label.append(muveletJele(node), make('span', 'name', node.name));
  if (node.rows !== null) label.append(make('span', 'rows', t('sor', szam(node.rows))));
  if (node.message !== null) label.title = node.message;
  item.append(label);
  return item;
}

// The treeitems that show (no closed node above them), in document order.
const visibleItems = (tree) => Array.from(tree.querySelectorAll('[role=treeitem]')).filter((item) => {
  const closed = item.parentElement.parentElement.closest('li.closed');
  return closed === null || !tree.contains(closed);
});

// The treeitem of the node above `item`, or null.
const parentOf = (item) => item.parentElement.parentElement.closest('li')?.firstChild ?? null;

// Gives nothing, so that a key that opens or closes a node moves nowhere.
function setExpanded(item, expanded) {
  item.setAttribute('aria-expanded', String(expanded));
  item.parentElement.classList.toggle('closed', !expanded);
  return undefined;
}

function focusItem(tree, item) {
  for (const other of tree.querySelectorAll('[role=treeitem][tabindex="0"]')) other.tabIndex = -1;
  item.tabIndex = 0;
  item.focus();
}

// What a key does on `item`; false for a key the tree leaves alone.
function onKey(tree, item, key, open) {
  const items = visibleItems(tree);
  const at = items.indexOf(item);
  const expanded = item.getAttribute('aria-expanded');
  const parent = parentOf(item);
  const moves = {
    ArrowDown: () => items[at + 1],
    ArrowUp: () => items[at - 1],
    Home: () => items[0],
    End: () => items[items.length - 1],
    // Opens a closed node, else goes to its first child (a leaf stays).
    ArrowRight: () => (expanded === 'false' ? setExpanded(item, true) :
                       expanded === 'true' ? items[at + 1] : undefined),
    // Closes an open node, else goes to its parent.
    ArrowLeft: () => (expanded === 'true' ? setExpanded(item, false) : parent ?? undefined),
  };
  if (key === 'Enter' || key === ' ') {
    open(item);
    return true;
  }
  if (!Object.hasOwn(moves, key)) return false;
  const next = moves[key]();
  if (next !== undefined && tree.contains(next)) focusItem(tree, next);
  return true;
}

// The tree of `root` with its accessible name `label`; `preview(node)`
// gives the view of a node's table.
export function faNezet(root, label, preview) {
  const wrapper = make('div', 'tree');
  const view = make('div', 'node-views');
  const tree = make('ul');
  tree.setAttribute('role', 'tree');
  tree.setAttribute('aria-label', label);
  const nodeOf = new Map();
  const pending = [[root, tree]];
  while (pending.length > 0) {
    const [node, parent] = pending.pop();
    const item = listItem(node);
    nodeOf.set(item.firstChild, node);
    parent.append(item);
    if (node.children.length > 0) {
      const group = make('ul');
      group.setAttribute('role', 'group');
      group.id = `relalg-csoport-${++groups}`;
      item.firstChild.setAttribute('aria-owns', group.id);
      setExpanded(item.firstChild, true);
      item.append(group);
      for (let k = node.children.length - 1; k >= 0; --k) pending.push([node.children[k], group]);
    }
  }
  tree.firstChild.firstChild.tabIndex = 0;

  // Shows the item's table, or hides it when it is the one shown.
  const open = (item) => {
    const opening = item.getAttribute('aria-selected') !== 'true';
    for (const other of tree.querySelectorAll('[aria-selected=true]')) other.setAttribute('aria-selected', 'false');
    for (const other of tree.querySelectorAll('.node.open')) other.classList.remove('open');
    item.setAttribute('aria-selected', String(opening));
    item.classList.toggle('open', opening);
    view.replaceChildren(...(opening ? [preview(nodeOf.get(item))] : []));
  };
  tree.addEventListener('click', (event) => {
    const item = event.target.closest('[role=treeitem]');
    if (item === null) return;
    focusItem(tree, item);
    open(item);
  });
  tree.addEventListener('keydown', (event) => {
    const item = event.target.closest('[role=treeitem]');
    if (item !== null && !event.ctrlKey && !event.altKey && !event.metaKey && onKey(tree, item, event.key, open)) {
      event.preventDefault();
    }
  });
  wrapper.append(tree, view);
  return wrapper;
}
