// page.js — the playground's behaviour: runs the editor's script in the
// engine's worker, shows the output file as the program writes it and every
// expression line's result as a table or a message, and offers the output
// for download.
//
// A script file that the editor cannot hold (too big to edit smoothly, or
// with carriage returns that are not line ends) runs from its bytes as they
// are, and the editor only shows it.
//
// window.relalg.run(text) runs a script as the Run button does (text: a
// string, or the script file's bytes as a Uint8Array) and gives a promise of
// the output file's bytes as a Uint8Array; the editor is left as it is.
// window.relalg.tree(text) gives a promise of every expression line's tree
// of reductions, in script order: {line, root}, a node being {op, name,
// rows, message, plan, children}. window.relalg.hints(text) gives a promise
// of the hints for the script (tippek.js): {line, column, kind, text}.
(() => {
  // Huge results are shown in part; the download always has everything.
  const SHOWN_ROWS_PER_TABLE = 1000;
  const SHOWN_ROWS_IN_ALL = 10000;
  const SHOWN_RESULTS = 300;
  const SHOWN_OUTPUT_BYTES = 64 * 1024;
  const LINE_FEED = 10;
  const EDITED_BYTES = 1024 * 1024;
  const SHOWN_FILE_BYTES = 64 * 1024;

  const element = (id) => document.getElementById(id);
  const shareButton = element('share');
  const runButton = element('run');
  const downloadLink = element('download');
  const statusLine = element('status');
  const outputPane = element('output');
  const outputNote = element('output-note');
  const resultsPane = element('results');
  const exampleList = element('examples');
  const fileInput = element('file');
  const fileNote = element('file-note');
  const editButton = element('edit');

  const number = (n) => n.toLocaleString('hu-HU');

  function make(tag, className, text) {
    const node = document.createElement(tag);
    if (className) node.className = className;
    if (text !== undefined) node.textContent = text;
    return node;
  }

  // The worker that runs the engine, started from the source text of
  // relalgMunkas (relalg_motor.js): a page opened from disk may not load a
  // worker from a file. A worker whose engine failed is replaced.
  const engine = (() => {
    const source = `(${relalgMunkas.toString()})();`;
    const sourceUrl = URL.createObjectURL(new Blob([source], {type: 'text/javascript'}));
    const pending = new Map();
    let worker = null;
    let nextId = 0;

    function failAll(message) {
      for (const {reject} of pending.values()) reject(new Error(message));
      pending.clear();
      worker.terminate();
      worker = null;
    }

    function start() {
      worker = new Worker(sourceUrl);
      worker.onmessage = ({data}) => {
        const request = pending.get(data.id);
        if (data.error !== undefined) return failAll(data.error);
        pending.delete(data.id);
        request.resolve(data);
      };
      worker.onerror = (event) => failAll(event.message || 'a motor nem indult el');
    }

    // Takes over `script` (its buffer is handed to the worker); with
    // `trees`, the reply holds the trees of the lines' reductions too.
    function run(script, trees = false) {
      if (worker === null) start();
      const id = nextId++;
      return new Promise((resolve, reject) => {
        pending.set(id, {resolve, reject});
        worker.postMessage({id, script, trees}, [script.buffer]);
      });
    }

    start();
    return {run};
  })();

  // Every expression line's result, read from the index that the engine's
  // entry writes (see relalg_web.cpp): the line's bytes, where the result
  // starts and ends in the output, and for a table its row count, name
  // length and attribute name lengths.
  function readResults({output, lines, index}) {
    const results = [];
    for (let i = 0; i < index.length;) {
      const result = {line: lines.subarray(index[i], index[i] + index[i + 1]), start: index[i + 2], table: null};
      const isTable = index[i + 3] === 1;
      i += 4;
      if (isTable) {
        const columnCount = index[i + 2];
        result.table = {
          rows: index[i],
          nameLength: index[i + 1],
          attributeLengths: Array.from(index.subarray(i + 3, i + 3 + columnCount)),
        };
        i += 3 + columnCount;
      }
      results.push(result);
    }
    results.forEach((result, k) => {
      result.end = k + 1 < results.length ? results[k + 1].start : output.length;
    });
    return results;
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

  // The trees of the lines' reductions, from the words and texts that the
  // engine's entry writes (see relalg_web.cpp). A node keeps the first rows
  // of its table, to show when it is clicked.
  const OPERATORS = ['table', 'union', 'minus', 'product', 'project', 'select', 'rename'];
  const NONE = 0xffffffff;

  function readTrees({trees, texts}, results) {
    let i = 0;
    const word = () => trees[i++];
    const text = () => {
      const start = word();
      const length = word();
      return length === NONE ? null : cp1250.decode(texts.subarray(start, start + length));
    };
    function readNode() {
      const op = OPERATORS[word()];
      const name = text();
      const low = word();
      const high = word();
      const rows = low === NONE && high === NONE ? null : high * 2 ** 32 + low;
      const message = text();
      const plan = text();
      const children = Array.from({length: word()}, word);
      const attributeCount = word();
      let preview = null;
      if (attributeCount !== NONE) {
        const attributes = Array.from({length: attributeCount}, text);
        const shownRows = word();
        preview = {attributes, shownRows, rows: text()};
      }
      return {op, name, rows, message, plan, children, preview};
    }
    return results.map((result) => {
      const nodes = Array.from({length: word()}, readNode);
      for (const node of nodes) node.children = node.children.map((k) => nodes[k]);
      return {line: cp1250.decode(result.line), root: nodes[0]};
    });
  }

  // A node as window.relalg.tree gives it: without the rows the page keeps.
  function publicNode(node) {
    const {op, name, rows, message, plan} = node;
    return {op, name, rows, message, plan, children: node.children.map(publicNode)};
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

  function renderMessage(output, {start, end}) {
    return make('div', 'message', cp1250.decode(output.subarray(start, end - 1)));
  }

  function showResults(reply) {
    const results = readResults(reply);
    const trees = reply.trees.length > 0 ? readTrees(reply, results) : null;
    const fragment = document.createDocumentFragment();
    let rowBudget = SHOWN_ROWS_IN_ALL;
    results.slice(0, SHOWN_RESULTS).forEach((result, k) => {
      const block = make('section', 'result');
      block.append(make('div', 'line', cp1250.decode(result.line)));
      if (result.table === null) {
        block.append(renderMessage(reply.output, result));
      } else {
        const {nodes, shownRows} = renderTable(reply.output, result, Math.min(SHOWN_ROWS_PER_TABLE, rowBudget));
        block.append(...nodes);
        rowBudget -= shownRows;
      }
      if (trees !== null) block.append(renderTree(trees[k].root));
      fragment.append(block);
    });
    if (results.length > SHOWN_RESULTS) {
      const rest = results.length - SHOWN_RESULTS;
      fragment.append(make('p', 'note', `További ${number(rest)} kifejezés eredménye csak a kimenetben látszik.`));
    }
    resultsPane.replaceChildren(fragment);
    return results.length;
  }

  function showOutput(output) {
    outputPane.textContent = cp1250.decode(output.subarray(0, SHOWN_OUTPUT_BYTES));
    outputNote.hidden = output.length <= SHOWN_OUTPUT_BYTES;
    outputNote.textContent =
        `A kimenet első ${number(SHOWN_OUTPUT_BYTES / 1024)} KB-ja látszik ` +
        `(összesen ${number(output.length)} bájt); a letöltött fájlban teljes.`;
  }

  function offerDownload(output) {
    if (downloadLink.href) URL.revokeObjectURL(downloadLink.href);
    downloadLink.href = URL.createObjectURL(new Blob([output], {type: 'application/octet-stream'}));
    downloadLink.setAttribute('aria-disabled', 'false');
  }

  // Runs under way; the Run button waits for them all.
  let pendingRuns = 0;

  function setState(state, text) {
    document.body.dataset.state = state;
    statusLine.textContent = text;
    runButton.disabled = pendingRuns > 0;
  }

  // Runs a script's bytes, shows the results (with the lines' trees when
  // `trees`) and gives the output's bytes.
  async function runAndShow(script, replaced, trees) {
    ++pendingRuns;
    setState('running', 'Fut…');
    const started = performance.now();
    try {
      const reply = await engine.run(script, trees).finally(() => --pendingRuns);
      showOutput(reply.output);
      const expressions = showResults(reply);
      lastRun = {script, reply};
      offerDownload(reply.output);
      const seconds = (performance.now() - started) / 1000;
      let text = `Kész: ${number(expressions)} kifejezés, ${seconds.toFixed(2).replace('.', ',')} s.`;
      if (replaced > 0) text += ` ${number(replaced)} karakter helyére ? került (nincs a Windows-1250-ben).`;
      document.body.dataset.engineMs = reply.ms.toFixed(1);
      document.body.dataset.memory = reply.memory;
      setState('done', text);
      return reply.output;
    } catch (error) {
      setState('error', `A futtatás nem sikerült (${error.message}). A motor a böngészőben legfeljebb ` +
                        '4 GB memóriát kaphat; nagyobb feladathoz a parancssori program kell.');
      throw error;
    } finally {
      document.body.dataset.runs = Number(document.body.dataset.runs) + 1;
    }
  }

  // The script's editor; Ctrl+Enter in it runs the script.
  const editor = relalgSzerkeszto.letrehoz(element('script'), {futtat: () => runEditor(), cimke: 'Szkript'});

  // Marks the editor's lines whose result is a message, with the message,
  // and the lines that a hint is about, with the hint.
  function markLines({reply}, text) {
    const lineNumbers = relalgTippek.kifejezesSorai(text);
    const results = readResults(reply);
    const markers = [];
    results.forEach((result, k) => {
      if (result.table !== null || k >= lineNumbers.length) return;
      const message = cp1250.decode(reply.output.subarray(result.start, result.end - 1));
      markers.push({sor: lineNumbers[k], uzenet: message, fajta: 'hiba'});
    });
    for (const {line, text: hint} of relalgTippek.keres(text, readTrees(reply, results).map(({root}) => ({root})))) {
      markers.push({sor: line, uzenet: `Tipp: ${hint}`, fajta: 'tipp'});
    }
    editor.jelolesek(markers);
  }

  // The last run: its script's bytes and the engine's reply.
  let lastRun = null;

  // The script file that runs instead of the editor's text, or null.
  let openedFile = null;

  function edit(text) {
    openedFile = null;
    fileNote.hidden = true;
    editor.csakOlvashato(false);
    editor.beallit(text);
  }

  function showFile(name, bytes) {
    openedFile = bytes;
    editor.beallit(cp1250.decode(bytes.subarray(0, SHOWN_FILE_BYTES)));
    editor.csakOlvashato(true);
    const shown = bytes.length > SHOWN_FILE_BYTES ? 'az eleje látszik, ' : '';
    fileNote.firstChild.textContent =
        `${name} (${number(bytes.length)} bájt) fut, bájtra pontosan úgy, ahogy a parancssori program olvassa; ` +
        `${shown}szerkeszteni a Szerkesztés gombbal lehet.`;
    fileNote.hidden = false;
  }

  // The editor takes a small file whose bytes its text gives back exactly;
  // any other file runs from its bytes and is only shown.
  async function openFile(file) {
    const bytes = new Uint8Array(await file.arrayBuffer());
    if (bytes.length <= EDITED_BYTES) {
      const text = cp1250.decode(bytes);
      const again = cp1250.encode(text).bytes;
      if (again.length === bytes.length && again.every((b, i) => b === bytes[i])) return edit(text);
    }
    showFile(file.name, bytes);
  }

  function runEditor() {
    if (runButton.disabled) return;
    const text = editor.szoveg();
    const {bytes, replaced} = openedFile ? {bytes: openedFile.slice(), replaced: 0} : cp1250.encode(text);
    runAndShow(bytes, replaced, true)
        .then(() => {
          if (openedFile === null && editor.szoveg() === text) markLines(lastRun, text);
        })
        .catch(() => {});  // the status line tells
  }

  // Puts the editor's script into the page's address, for a link to share.
  async function share() {
    try {
      const link = await relalgMegosztas.link(editor.szoveg(), location.href);
      history.replaceState(null, '', link);
      statusLine.textContent = 'A szkript a lap címében van: a cím linkként megosztható.';
    } catch (error) {
      statusLine.textContent = error.message;
    }
  }

  // A shared script from the page's address goes into the editor; it runs
  // only when the user runs it.
  async function loadShared() {
    try {
      const text = await relalgMegosztas.beolvas(location.hash);
      if (text === null) return false;
      edit(text);
      return true;
    } catch (error) {
      statusLine.textContent = error.message;
      return false;
    }
  }

  function bytesOfHex(hex) {
    const bytes = new Uint8Array(hex.length / 2);
    for (let i = 0; i < bytes.length; ++i) bytes[i] = parseInt(hex.substr(2 * i, 2), 16);
    return bytes;
  }

  function loadExample(k) {
    edit(cp1250.decode(bytesOfHex(relalgPeldak[k].hex)));
  }

  relalgPeldak.forEach(({name}, k) => exampleList.append(new Option(name, k)));
  exampleList.addEventListener('change', () => loadExample(exampleList.value));

  fileInput.addEventListener('change', () => {
    if (fileInput.files.length > 0) openFile(fileInput.files[0]);
    fileInput.value = '';
  });
  editButton.addEventListener('click', () => edit(cp1250.decode(openedFile)));
  runButton.addEventListener('click', runEditor);
  shareButton.addEventListener('click', share);

  window.relalg = {
    run(text) {
      if (typeof text === 'string') {
        const {bytes, replaced} = cp1250.encode(text);
        return runAndShow(bytes, replaced, false);
      }
      return runAndShow(new Uint8Array(text), 0, false);
    },
    async tree(text) {
      const bytes = typeof text === 'string' ? cp1250.encode(text).bytes : new Uint8Array(text);
      const reply = await engine.run(bytes, true);
      document.body.dataset.engineMs = reply.ms.toFixed(1);
      return readTrees(reply, readResults(reply)).map(({line, root}) => ({line, root: publicNode(root)}));
    },
    async hints(text) {
      const script = typeof text === 'string' ? text : cp1250.decode(new Uint8Array(text));
      const reply = await engine.run(cp1250.encode(script).bytes, true);
      return relalgTippek.keres(script, readTrees(reply, readResults(reply)).map(({root}) => ({root})));
    },
    editor,
  };
  loadShared().then((shared) => {
    if (!shared && relalgPeldak.length > 0) loadExample(0);
    const note = statusLine.textContent;
    setState('ready', shared ? 'Megosztott szkript: a Futtatás gombbal fut.' : 'Futtatásra kész.');
    if (note !== 'A motor töltődik…') statusLine.textContent = `${note} ${statusLine.textContent}`;
  });
})();
