// tex_markdown.test.js — relalg-tex's Markdown read back by a CommonMark
// parser with GitHub's tables (markdown-it): for every example script (and
// tests/tex/kulonleges.txt), each
// result table's name, attributes and cells, and each message, come back
// byte for byte as relalg's output file holds them (Windows-1250 read as
// UTF-8), and no cell holds markup.
//
//   cd web && npm ci && node --test test/tex_markdown.test.js
//
// RELALG_BUILD names the native build's folder (default: build).
'use strict';

const {test} = require('node:test');
const assert = require('node:assert/strict');
const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const MarkdownIt = require('markdown-it');

const repo = path.resolve(__dirname, '..', '..');
const build = process.env.RELALG_BUILD || path.join(repo, 'build');
const RUN_MS = 30_000;  // each program's run on one example
const cp1250 = new TextDecoder('windows-1250');

// The examples, and a script of names and cells that Markdown treats specially.
const scripts = [path.join(repo, 'examples', 'pelda.txt'), path.join(repo, 'tests', 'tex', 'kulonleges.txt'),
  ...fs.readdirSync(path.join(repo, 'examples', 'readme'))
      .filter((f) => f.endsWith('.txt'))
      .map((f) => path.join(repo, 'examples', 'readme', f))];

// A cell's or a paragraph's text as the parser reads it; null when it holds
// anything but text (emphasis, a link, HTML, ...).
function plain(inline) {
  let text = '';
  for (const t of inline.children) {
    if (t.type === 'text' || t.type === 'text_special' || t.type === 'code_inline') text += t.content;
    else if (t.type === 'softbreak') text += '\n';
    else return null;
  }
  return text;
}

// Each "### Line N" section of the document: its table (name, header
// cells, rows of cells) or its last paragraph.
function sections(markdown) {
  const tokens = new MarkdownIt().parse(markdown, {});
  const found = [];
  let section = null, row = null;
  for (let i = 0; i < tokens.length; ++i) {
    const t = tokens[i];
    if (t.type === 'heading_open') {
      section = {rows: [], paragraphs: [], name: null};
      found.push(section);
    } else if (t.type === 'paragraph_open' && section) {
      const inline = tokens[i + 1];
      const code = inline.children.find((c) => c.type === 'code_inline');
      if (code && inline.content.startsWith('Table ')) section.name = code.content;
      else section.paragraphs.push(plain(inline));
    } else if (t.type === 'tr_open') {
      row = [];
      section.rows.push(row);
    } else if ((t.type === 'th_open' || t.type === 'td_open') && row) {
      row.push(plain(tokens[i + 1]));
    }
  }
  return found;
}

function run(program, args) {
  return execFileSync(path.join(build, program), args, {timeout: RUN_MS, maxBuffer: 1 << 28});
}

for (const script of scripts) {
  test(`relalg-tex --markdown of ${path.relative(repo, script)} reads back as relalg's output`, () => {
    const work = fs.mkdtempSync(path.join(os.tmpdir(), 'relalg-tex-md-'));
    try {
      const markdown = run('relalg-tex', ['--markdown', '--rows', '1000000', script]).toString('utf8');
      run('relalg', [script, path.join(work, 'ki.txt')]);
      const source = fs.readFileSync(script);
      const output = cp1250.decode(fs.readFileSync(path.join(work, 'ki.txt')));
      const echo = cp1250.decode(source).replace(/^\uFEFF/, '').replace(/\r\n/g, '\n') + '\n';
      assert.ok(output.startsWith(echo), 'the output starts with the script');
      const lines = output.slice(echo.length).split('\n');
      let at = 0;
      for (const s of sections(markdown)) {
        if (s.name === null) {
          assert.equal(s.paragraphs.at(-1), lines[at++], 'a message');
          continue;
        }
        const [header, ...rows] = s.rows;
        assert.equal(s.name + header.join(','), lines[at++], 'a table\'s name and attributes');
        for (const cells of rows) {
          assert.ok(cells.every((c) => c !== null), `a cell without markup: ${cells}`);
          assert.equal(cells.join(','), lines[at++], `a row of ${s.name}`);
        }
      }
      assert.equal(lines.slice(at).join('\n'), '', 'every result of the output was read');
    } finally {
      fs.rmSync(work, {recursive: true, force: true});
    }
  });
}
