// feladatlap.js — the page's sheet mode: an exercise sheet (a Markdown
// file of relalg blocks, see docs/GRADING.md) opened from a file, a shipped
// example or a link (#l=), its prose rendered (markdown-it, raw HTML off,
// then tisztito.js), one editor per task with its answer line marked, and
// the Check button, which grades every task in the engine: the same C++
// as relalg-grade, never a grader of the page's own (lap_web.cpp), each
// task's lines on their own as `relalg-grade --task ID --answer -` grades
// them, so that a reason's line numbers are the editor's.
//
// A teacher's sheet (reference answers, hidden or wrong blocks) is worked
// on as its student copy, which the engine makes, and graded against the
// teacher's sheet: a ✓ or ✗ per task with the reasons. A student copy is
// graded by its digests: right on the shown data, or not. The data blocks
// are editable; once they differ from the sheet's, the check is off and
// Check only shows each task's result on the changed data.
//
// The work is kept per sheet id and version (lapmunka.js), and downloads
// as the filled sheet. Entering the mode hides the script's editor and
// results (body[data-mode="lap"]); closing the sheet brings them back as
// they were.
import MarkdownIt from 'markdown-it';
import peldaLapok from 'relalg-lapok';
import * as cp1250 from './cp1250.js';
import * as megosztas from './megosztas.js';
import {letrehoz} from './szerkeszto.js';
import {showResults} from './megjelenites.js';
import {make} from './elem.js';
import {feliratoz} from './feliratok.js';
import {figyel, szam, t} from './nyelv.js';
import {biztonsagosLink, tisztit} from './tisztito.js';
import {kitoltve, munkatBetolt, munkatMent, nyitottLap, nyitottLapMent, nyitottLapTorol} from './lapmunka.js';

const SAVE_DELAY_MS = 300;
const PELDA = 'lap:';

// The prose renderer: no raw HTML, no images (nothing is fetched), safe
// links only, the sheet's headings below the page's own, and every relalg
// block the engine found (env.blokkok: its opening line → its place in the
// engine's list) left as a place for the page to fill.
function markdown() {
  const md = new MarkdownIt({html: false, linkify: false});
  md.disable('image');
  md.validateLink = biztonsagosLink;
  md.core.ruler.push('lap_cimszintek', (state) => {
    for (const token of state.tokens) {
      if (token.type === 'heading_open' || token.type === 'heading_close') {
        token.tag = `h${Math.min(6, Number(token.tag.slice(1)) + 2)}`;
      }
    }
  });
  const alap = md.renderer.rules.fence;
  md.renderer.rules.fence = (tokens, k, options, env, self) => {
    const hely = env.blokkok.get(tokens[k].map[0] + 1);
    if (hely === undefined) return alap(tokens, k, options, env, self);
    env.elhelyezett.add(hely);
    return `<div data-lap-blokk="${hely}"></div>\n`;
  };
  return md;
}

const gomb = (kulcs, id) => {
  const elem = make('button', null, t(kulcs));
  elem.type = 'button';
  elem.id = id;
  elem.dataset.t = kulcs;
  return elem;
};

// The sheet's section, hidden until a sheet opens.
function szakasz() {
  const elem = make('section', 'lap');
  elem.id = 'lap';
  elem.hidden = true;
  elem.setAttribute('aria-labelledby', 'lap-cim');
  const cim = make('h2');
  cim.id = 'lap-cim';
  const tanari = make('p', 'lap-tanari', t('lapTanariLink'));
  Object.assign(tanari, {id: 'lap-tanari', hidden: true});
  tanari.dataset.t = 'lapTanariLink';
  const eszkozok = make('div', 'lap-eszkozok');
  const letoltes = make('a', 'button', t('lapLetoltes'));
  Object.assign(letoltes, {id: 'lap-letoltes', download: 'feladatlap.md'});
  letoltes.dataset.t = 'lapLetoltes';
  const allapot = make('span', 'lap-allapot');
  Object.assign(allapot, {id: 'lap-allapot'});
  allapot.setAttribute('role', 'status');
  allapot.setAttribute('aria-live', 'polite');
  const leallit = gomb('lapLeallitas', 'lap-leallitas');
  leallit.hidden = true;
  eszkozok.append(gomb('lapEllenorzes', 'lap-ellenorzes'), leallit, letoltes, gomb('link', 'lap-link'),
                  gomb('lapBezaras', 'lap-bezaras'), allapot);
  const adatjegyzet = make('p', 'note lap-adatjegyzet');
  adatjegyzet.id = 'lap-adatjegyzet';
  adatjegyzet.hidden = true;
  adatjegyzet.append(make('span', null, t('lapAdatModositva')), ' ', gomb('lapAdatVissza', 'lap-adat-vissza'));
  adatjegyzet.firstChild.dataset.t = 'lapAdatModositva';
  const tartalom = make('div', 'lap-tartalom');
  tartalom.id = 'lap-tartalom';
  elem.append(cim, tanari, eszkozok, adatjegyzet, tartalom);
  return elem;
}

// Names each result of a block's run by its block and its line there: the
// run's line numbers count the data's lines too, and every block's would
// be the same.
function feliratozEredmenyek(eredmenyek, run, cim, elotte) {
  eredmenyek.querySelectorAll(':scope > .result').forEach((blokk, k) => {
    blokk.setAttribute('aria-label', t('lapEredmenyFelirat', cim, run.results[k].lineNumber - elotte));
  });
}

// Why the engine's reading `info` of sheet `nev` cannot be worked on, as
// the status line's parts: its first error, or no task; null when it can.
function nyitasHibaja(info, nev) {
  if (info.errors.length > 0 || (info.teacher && info.copy === null)) {
    const {line, text} = info.errors[0] ?? {line: 0, text: info.copyError};
    return ['lapHibas', nev ?? '', line, text];
  }
  if (!info.blocks.some(({role}) => role === 'answer')) return ['lapNincsFeladat', nev ?? ''];
  return null;
}

const sorai = (szoveg) => szoveg.split('\n').filter((sor) => sor.trim() !== '');

// One task: its editor with the answer line marked, a note that names
// that line, its mark, the reasons, and its lines' results.
class Feladat {
  constructor(hely, blokk, szoveg, lapmod) {
    this.blokk = blokk;
    this.elem = make('div', 'lap-feladat');
    this.elem.dataset.feladat = blokk.task;
    this.cimkeElem = make('p', 'lap-cimke');
    const tarolo = make('div');
    this.jegyzet = make('p', 'note lap-valaszsor');
    this.jegy = make('p', 'lap-jegy');
    this.okok = make('ul', 'lap-okok');
    this.okok.lang = 'en';
    this.eredmenyek = make('div', 'lap-eredmenyek');
    this.elem.append(this.cimkeElem, tarolo, this.jegyzet, this.jegy, this.okok, this.eredmenyek);
    hely.replaceWith(this.elem);
    this.szerkeszto = letrehoz(tarolo, {
      szoveg,
      futtat: () => lapmod.ellenoriz(),
      valtozott: () => {
        this.sorJegyzet();
        lapmod.valtozott();
      },
      cimke: this.cimke(),
      valaszsor: t('lapValaszJel'),
    });
    this.mondd();
  }

  cimke() {
    return t('lapValaszCimke', this.blokk.title || this.blokk.task);
  }

  szoveg() {
    return this.szerkeszto.szoveg();
  }

  // The note on the answer line: which line counts, or that none does yet.
  sorJegyzet() {
    const sorok = this.szoveg().split('\n');
    let utolso = sorok.length;
    while (utolso > 0 && sorok[utolso - 1].trim() === '') --utolso;
    this.jegyzet.textContent = utolso === 0 ? t('lapNincsValasz') : t('lapValaszSora', utolso);
  }

  // Says the task's fixed texts in the current language.
  mondd() {
    this.cimkeElem.textContent = `${this.cimke()} (${t('lapPont', szam(this.blokk.points))})`;
    this.szerkeszto.cimke(this.cimke());
    this.szerkeszto.valaszsor(t('lapValaszJel'));
    this.sorJegyzet();
  }

  // The task's mark: {passed, points, max, reasons} as the engine graded
  // it, or null when the check is off; `tanari` for a teacher's sheet.
  jelol(eredmeny, tanari) {
    this.okok.replaceChildren();
    if (eredmeny === null) {
      this.jegy.dataset.jegy = 'ki';
      this.jegy.textContent = '';
      return;
    }
    this.jegy.dataset.jegy = eredmeny.passed ? 'jo' : 'rossz';
    const pont = tanari ? ` ${szam(eredmeny.points)}/${szam(eredmeny.max)}` : '';
    const szoveg = tanari ? t(eredmeny.passed ? 'lapJo' : 'lapRossz') :
                            t(eredmeny.passed ? 'lapJoLathato' : 'lapRosszLathato');
    this.jegy.textContent = `${eredmeny.passed ? '✓' : '✗'} ${szoveg}${pont}`;
    for (const {text} of eredmeny.reasons) this.okok.append(make('li', null, text));
  }
}

export class Lapmod {
  // `engine` runs and grades (motor.js); `say` puts texts into the page's
  // status line, as fajlok.js does.
  // `bezarva()` is called once the sheet is closed and the script's page is
  // back.
  constructor(engine, say, bezarva) {
    this.engine = engine;
    this.say = say;
    this.bezarva = bezarva;
    this.md = markdown();
    this.lap = null;
    this.feladatok = [];
    this.adatok = [];
    this.peldak = [];
    this.utolso = null;
    this.fut = false;
    this.leallitva = false;
    this.allapot = [];
    this.mentes = null;
    this.elem = szakasz();
    document.querySelector('main').append(this.elem);
    this.peldakListaja();
    this.bekot();
    figyel(() => this.mondd());
  }

  $(id) {
    return this.elem.querySelector(`#${id}`);
  }

  // The shipped sheets' student copies, in the examples' list.
  peldakListaja() {
    if (peldaLapok.length === 0) return;
    this.csoport = document.createElement('optgroup');
    this.csoport.label = t('lapPeldak');
    peldaLapok.forEach(({name}, k) => this.csoport.append(new Option(name, PELDA + k)));
    document.getElementById('examples').append(this.csoport);
  }

  bekot() {
    this.$('lap-ellenorzes').title = 'Ctrl+Enter';
    this.$('lap-ellenorzes').addEventListener('click', () => this.ellenoriz());
    this.$('lap-leallitas').addEventListener('click', () => {
      this.leallitva = true;
      this.engine.stop();
    });
    this.$('lap-link').addEventListener('click', () => this.link());
    this.$('lap-bezaras').addEventListener('click', () => this.bezar());
    this.$('lap-adat-vissza').addEventListener('click', () => this.adatVissza());
  }

  // ---- Coming in and going out -------------------------------------------

  // The file controls' hooks (fajlok.js): a .md file or a shipped sheet
  // opens here (true); anything else leaves the sheet mode (false).
  fajl(nev, szoveg) {
    const lap = /\.md$/i.test(nev);
    if (lap) this.megnyit(szoveg, 'fajl', nev);
    else this.bezar();
    return lap;
  }

  pelda(ertek) {
    const lap = String(ertek).startsWith(PELDA);
    if (!lap) {
      this.bezar();
      return false;
    }
    const {name, text} = peldaLapok[Number(ertek.slice(PELDA.length))];
    this.megnyit(text, 'pelda', name);
    return true;
  }

  // At the page's start: a sheet from a link (#l=), else the sheet open
  // before the reload, unless a script came by link.
  async indul() {
    if (location.hash.startsWith('#s=')) return false;
    try {
      const szoveg = await megosztas.lapotBeolvas(location.hash);
      if (szoveg !== null) return this.megnyit(szoveg, 'link', null);
    } catch (error) {
      this.say([error.kulcs ?? 'linkHibasKodolas', ...(error.args ?? [])]);
      return false;
    }
    const nyitott = nyitottLap();
    return nyitott !== null && this.megnyit(nyitott.szoveg, nyitott.forras, nyitott.nev);
  }

  // Opens the sheet `szoveg`; `forras` is 'fajl', 'pelda' or 'link'. A
  // sheet that cannot be worked on does not open: the status line says why.
  async megnyit(szoveg, forras, nev) {
    let info;
    try {
      info = await this.engine.sheet('read', szoveg);
    } catch (error) {
      this.say(['futtatasHiba', error.message]);
      return false;
    }
    const hiba = nyitasHibaja(info, nev);
    if (hiba !== null) {
      this.say(hiba);
      return false;
    }
    if (this.lap !== null) this.ment();
    const munkalap = info.copy ?? {text: szoveg, blocks: info.blocks};
    this.lap = {szoveg, forras, nev, info, munkalap: munkalap.text, blokkok: munkalap.blocks};
    nyitottLapMent({szoveg, forras, nev});
    const munka = munkatBetolt(info.id, info.version);
    this.rajzol(munka);
    this.mondd();
    document.body.dataset.mode = 'lap';
    this.elem.hidden = false;
    this.$('lap-tanari').hidden = !(info.teacher && forras === 'link');
    this.allit(munka.atvett === null ? ['lapMegnyitva'] : ['lapAtveve', munka.atvett]);
    this.valtozott(true);
    return true;
  }

  bezar() {
    if (this.lap === null) return;
    this.ment();
    this.lap = null;
    this.elem.hidden = true;
    delete document.body.dataset.mode;
    nyitottLapTorol();
    if (location.hash.startsWith('#l=')) history.replaceState(null, '', location.href.split('#')[0]);
    this.say(['lapBezarva']);
    this.bezarva();
  }

  // ---- Showing the sheet ---------------------------------------------------

  rajzol(munka) {
    const {blokkok, munkalap} = this.lap;
    const env = {blokkok: new Map(blokkok.map(({line}, k) => [line, k])), elhelyezett: new Set()};
    const tartalom = this.$('lap-tartalom');
    tartalom.replaceChildren(tisztit(this.md.render(munkalap, env)));
    // A block the renderer did not find as a fence still gets its place.
    blokkok.forEach((_, k) => {
      if (env.elhelyezett.has(k)) return;
      const hely = tartalom.appendChild(make('div'));
      hely.dataset.lapBlokk = String(k);
    });
    this.feladatok = [];
    this.adatok = [];
    this.peldak = [];
    for (const hely of tartalom.querySelectorAll('[data-lap-blokk]')) this.blokk(hely, munka);
    this.utolso = null;
  }

  blokk(hely, munka) {
    const blokk = this.lap.blokkok[Number(hely.dataset.lapBlokk)];
    const sajat = blokk.lines.join('\n');
    if (blokk.role === 'answer') {
      const szoveg = munka.valaszok[blokk.task] ?? sajat;
      this.feladatok.push(new Feladat(hely, blokk, szoveg, this));
    } else if (blokk.role === 'data') {
      const k = this.adatok.length;
      this.adatok.push({eredeti: sajat, ...this.kodNezet(hely, 'lapAdatok', munka.adatok?.[k] ?? sajat)});
    } else if (blokk.role === 'example') {
      this.peldak.push({eredeti: sajat, ...this.kodNezet(hely, 'lapPelda', sajat)});
    } else {
      hely.remove();
    }
  }

  // A data or example block: an editor under its label, and its results.
  kodNezet(hely, kulcs, szoveg) {
    const elem = make('div', kulcs === 'lapAdatok' ? 'lap-adat' : 'lap-pelda');
    const cimke = make('p', 'lap-cimke', t(kulcs));
    cimke.dataset.t = kulcs;
    const tarolo = make('div');
    elem.append(cimke, tarolo);
    const szerkeszto = letrehoz(tarolo, {
      szoveg, futtat: () => this.ellenoriz(), valtozott: () => this.valtozott(), cimke: t(kulcs),
    });
    const eredmenyek = make('div', 'lap-eredmenyek');
    elem.append(eredmenyek);
    hely.replaceWith(elem);
    return {kulcs, szerkeszto, eredmenyek};
  }

  // ---- The work --------------------------------------------------------------

  adatModositva() {
    return this.adatok.some(({eredeti, szerkeszto}) => szerkeszto.szoveg() !== eredeti);
  }

  valaszok() {
    return Object.fromEntries(this.feladatok.map((f) => [f.blokk.task, f.szoveg()]));
  }

  // The filled sheet: what relalg-grade grades.
  beadas() {
    return kitoltve(this.lap.munkalap, this.lap.blokkok, this.valaszok());
  }

  // The sheet the answers are graded against: the teacher's, or the
  // student copy with its answer blocks empty.
  ertekeloLap() {
    const {szoveg, info, munkalap, blokkok} = this.lap;
    return info.teacher ? szoveg : kitoltve(munkalap, blokkok, {});
  }

  // After every edit: the data note, and soon the kept work and the
  // download.
  valtozott(most = false) {
    if (this.lap === null) return;
    this.$('lap-adatjegyzet').hidden = !this.adatModositva();
    clearTimeout(this.mentes);
    if (most) this.ment();
    else this.mentes = setTimeout(() => this.ment(), SAVE_DELAY_MS);
  }

  ment() {
    clearTimeout(this.mentes);
    if (this.lap === null) return;
    const {id, version} = this.lap.info;
    const adatok = this.adatModositva() ? this.adatok.map(({szerkeszto}) => szerkeszto.szoveg()) : null;
    munkatMent(id, version, {valaszok: this.valaszok(), adatok});
    const link = this.$('lap-letoltes');
    if (link.href) URL.revokeObjectURL(link.href);
    link.href = URL.createObjectURL(new Blob([this.beadas()], {type: 'text/markdown'}));
    link.download = `${id || 'feladatlap'}.md`;
  }

  adatVissza() {
    for (const {eredeti, szerkeszto} of this.adatok) szerkeszto.beallit(eredeti);
    this.valtozott(true);
  }

  // ---- Checking ----------------------------------------------------------------

  // Grades every task in the engine (unless the data were changed), then
  // shows each task's and example's results on the data in the editors.
  async ellenoriz() {
    if (this.lap === null || this.fut) return;
    this.fut = true;
    this.leallitva = false;
    this.$('lap-ellenorzes').disabled = true;
    this.$('lap-leallitas').hidden = false;
    this.allit(['fut']);
    try {
      const modositva = this.adatModositva();
      this.ment();
      const ertekeles = modositva ? null : await this.ertekel();
      this.utolso = {ertekeles};
      this.jelolesek();
      await this.eredmenyek();
      this.allit(this.osszegzes());
    } catch (error) {
      this.allit(this.leallitva ? ['lapLeallitva'] : ['lapMegallt', error.message]);
    } finally {
      this.fut = false;
      this.$('lap-ellenorzes').disabled = false;
      this.$('lap-leallitas').hidden = true;
      document.body.dataset.lapChecks = Number(document.body.dataset.lapChecks ?? 0) + 1;
    }
  }

  // Every task's lines graded in the engine against the sheet, one by one,
  // as relalg-grade --task grades them: {tasks, messages}.
  async ertekel() {
    const lap = this.ertekeloLap();
    const ertekeles = {tasks: [], messages: []};
    for (const feladat of this.feladatok) {
      const {errors, messages, task} = await this.engine.sheet('grade', lap, feladat.blokk.task, feladat.szoveg());
      if (errors.length > 0) throw new Error(errors[0].text);
      ertekeles.tasks.push(task);
      ertekeles.messages.push(...messages);
    }
    return ertekeles;
  }

  jelolesek() {
    const ertekeles = this.utolso?.ertekeles ?? null;
    for (const feladat of this.feladatok) {
      const eredmeny = ertekeles?.tasks.find(({id}) => id === feladat.blokk.task) ?? null;
      feladat.jelol(eredmeny, this.lap.info.teacher);
    }
  }

  // Each task's and example's lines run after the data in the editors, as
  // one script, and their results shown.
  async eredmenyek() {
    const adatok = this.adatok.map(({szerkeszto}) => szerkeszto.szoveg()).join('\n\n');
    // The lines before a block's first line in the script.
    const elotte = adatok.split('\n').length + 1;
    const futtatandok = [
      ...this.feladatok.map((f) => ({szoveg: f.szoveg(), eredmenyek: f.eredmenyek, cim: f.cimke()})),
      ...this.peldak.map((p, k) => ({szoveg: p.szerkeszto.szoveg(), eredmenyek: p.eredmenyek,
                                     cim: `${t('lapPelda')} ${k + 1}`})),
    ];
    for (const {szoveg, eredmenyek, cim} of futtatandok) {
      if (sorai(szoveg).length === 0) {
        eredmenyek.replaceChildren();
        continue;
      }
      const run = await this.engine.run(cp1250.encode(`${adatok}\n\n${szoveg}\n`).bytes, true);
      showResults(eredmenyek, run);
      feliratozEredmenyek(eredmenyek, run, cim, elotte);
    }
  }

  // The status after a check: how many tasks passed, or that the check
  // was off.
  osszegzes() {
    const ertekeles = this.utolso.ertekeles;
    if (ertekeles === null) return ['lapEllenorzesKi'];
    const {tasks, messages} = ertekeles;
    const jo = tasks.filter(({passed}) => passed).length;
    const osszeg = (mezo) => tasks.reduce((s, f) => s + f[mezo], 0);
    const reszek = this.lap.info.teacher ?
      ['lapOsszegTanari', jo, tasks.length, osszeg('points'), osszeg('max')] :
      ['lapOsszegDiak', jo, tasks.length];
    return messages.length > 0 ? [...reszek, messages.join(' ')] : reszek;
  }

  // ---- Texts -------------------------------------------------------------------

  allit(reszek) {
    this.allapot = reszek;
    const [kulcs, ...args] = reszek;
    this.$('lap-allapot').textContent = t(kulcs, ...args.map((a) => (typeof a === 'number' ? szam(a) : a)));
  }

  // Says everything again after a switch of the language.
  mondd() {
    if (this.csoport) this.csoport.label = t('lapPeldak');
    feliratoz(this.elem);
    if (this.lap === null) return;
    const {id, version} = this.lap.info;
    this.$('lap-cim').textContent = t('lapCim', id, version);
    for (const feladat of this.feladatok) feladat.mondd();
    for (const {kulcs, szerkeszto} of [...this.adatok, ...this.peldak]) szerkeszto.cimke(t(kulcs));
    if (this.utolso !== null) this.jelolesek();
    if (this.allapot.length > 0) this.allit(this.allapot);
  }

  async link() {
    try {
      history.replaceState(null, '', await megosztas.lapLink(this.lap.munkalap, location.href));
      this.allit(['lapLinkKesz']);
    } catch (error) {
      this.allit([error.kulcs ?? 'linkHibasKodolas', ...(error.args ?? [])]);
    }
  }
}
