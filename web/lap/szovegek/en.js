// en.js — every text of the page in English, under the keys of hu.js (see
// there). The program's output, result names and messages stay as the
// program writes them; `magyarazat` gives each message's English meaning,
// shown beside it.
export default {
  lang: 'en',
  cim: 'relalg – playground',
  alcim: 'relational algebra in the browser',
  nyelv: 'Language',
  pelda: 'Example:',
  uj: 'New',
  ujCim: 'An empty script; the saved work is cleared',
  fajlMegnyitasa: 'Open file…',
  futtatas: 'Run',
  link: 'Link',
  linkCim: 'Puts the script, compressed, into the page\'s address',
  letoltes: 'Download output',
  szkript: 'Script',
  szerkesztes: 'Edit',
  megjegyzes: 'Run: Ctrl+Enter. The script reaches the program as Windows-1250, as a script file would; ' +
              'characters that Windows-1250 lacks become ?.',
  kimenet: 'Output',
  eredmenyek: 'Results',

  toltodik: 'The engine is loading…',
  fut: 'Running…',
  kesz: (kifejezesek, masodperc) => `Done: ${kifejezesek} expressions, ${masodperc} s.`,
  csere: (db) => `${db} characters became ? (not in Windows-1250).`,
  futtatasHiba: (uzenet) => `The run failed (${uzenet}). The engine may have at most 4 GB of memory in the ` +
                            'browser; a bigger task needs the command-line program.',
  motorNemIndult: (uzenet) => `The engine did not start (${uzenet}).`,
  motorLeallt: 'the engine stopped',
  futtatasraKesz: 'Ready to run.',
  megosztottKesz: 'A shared script: the Run button runs it.',
  visszaallitva: 'Your earlier work is back.',
  ujSzkript: 'An empty script; the earlier work is cleared.',
  linkKesz: 'The script is in the page\'s address: share the address as a link.',
  linkHibasKodolas: 'The link is broken: the script\'s encoding is damaged.',
  linkHibasTomorites: 'The link is broken: the compressed script is damaged.',
  linkTulNagy: 'The link is broken: the unpacked script is bigger than 1 MiB.',
  linkNemUtf8: 'The link is broken: the script is not UTF-8 text.',
  linkTulHosszu: (hossz, legfeljebb) => `The script is too long to share by link: compressed it would take ` +
                                        `${hossz} characters, and at most ${legfeljebb} fit.`,
  felulirja: 'The editor has unsaved edits. Replace them?',
  megtartva: 'The editor\'s text is kept.',
  fajlOlvasva: (nev, kodolas) => `${nev}: read as ${kodolas === 'utf-8' ? 'UTF-8' : 'Windows-1250'}.`,
  fajlCsere: (db) => `${db} characters are not in Windows-1250: they show as ?.`,
  fajlFut: (nev, bajt, eleje) =>
    `${nev} (${bajt} bytes) runs byte for byte as the command-line program reads it; ` +
    `${eleje ? 'its beginning is shown; ' : ''}the Edit button puts it into the editor.`,

  sor: (db) => `${db} rows`,
  eredmenyFelirat: (sor) => `Result of line ${sor}`,
  faCimke: (sor) => `Sub-results of line ${sor}`,
  csomopontFelirat: (nev) => `Sub-result: ${nev}`,
  elsoSorok: (latszik, osszes) => `The first ${latszik} rows are shown; the output has all ${osszes}.`,
  elsoSorokFa: (latszik, osszes) => `The first ${latszik} rows are shown; the table has ${osszes} rows.`,
  nincsIlyenTabla: 'No table has this name.',
  nemFert: 'Its rows did not fit into what the page shows.',
  tovabbiak: (db) => `The results of ${db} more expressions are only in the output.`,

  // The sheet mode (feladatlap.js).
  lapPeldak: 'Exercise sheets',
  lapCim: (id, verzio) => `Exercise sheet: ${id}${verzio ? `, version ${verzio}` : ''}`,
  lapTanariLink: '⚠ This link brings the teacher\'s sheet, with its reference answers and hidden data: ' +
                 'whoever has it can read them all. Send students the student copy\'s link ' +
                 '(the Link button puts that into the address).',
  lapEllenorzes: 'Check',
  lapLeallitas: 'Stop',
  lapLetoltes: 'Download submission',
  lapBezaras: 'Back to the script',
  lapAdatok: 'Data',
  lapPelda: 'Example',
  lapAdatModositva: 'You changed the data: the check is off, and Check only shows the results on your data.',
  lapAdatVissza: 'Restore the data',
  lapValaszCimke: (cim) => `Answer: ${cim}`,
  lapValaszJel: '← the answer',
  lapNincsValasz: 'No answer yet: the last line that is not empty counts as the answer.',
  lapValaszSora: (sor) => `Line ${sor} counts as the answer (the last line that is not empty); ` +
                          'the lines above it are helper lines.',
  lapPont: (pont) => `${pont} ${pont === '1' ? 'point' : 'points'}`,
  lapJo: 'right',
  lapRossz: 'wrong',
  lapJoLathato: 'right on the shown data',
  lapRosszLathato: 'not right on the shown data',
  lapHibas: (nev, sor, szoveg) => `The exercise sheet ${nev ? `(${nev}) ` : ''}cannot be opened: ` +
                                  `${sor > 0 ? `line ${sor}: ` : ''}${szoveg}`,
  lapNincsFeladat: (nev) => `The exercise sheet ${nev ? `(${nev}) ` : ''}cannot be opened: it holds no task ` +
                             '(relalg answer block).',
  lapMegnyitva: 'The exercise sheet is open. Write the answers under the tasks; Check: Ctrl+Enter.',
  lapAtveve: (verzio) => `The exercise sheet is open; the answers came over from version ${verzio}, task by task.`,
  lapBezarva: 'The exercise sheet is closed; the work is kept.',
  lapMegallt: (uzenet) => `The check stopped (${uzenet}).`,
  lapEllenorzesKi: 'The data changed, so the check is off; the results are shown on your data.',
  lapOsszegTanari: (jo, db, pont, max, uzenet) => `Checked: ${jo} of ${db} tasks right, ${pont}/${max} points.` +
                                                   (uzenet ? ` ${uzenet}` : ''),
  lapOsszegDiak: (jo, db, uzenet) => `Checked: ${jo} of ${db} tasks right on the shown data.` +
                                     (uzenet ? ` ${uzenet}` : ''),
  lapEredmenyFelirat: (cim, sor) => `${cim}: result of line ${sor}`,
  lapLinkKesz: 'The sheet\'s student copy is in the page\'s address: share the address as a link.',
  lapLeallitva: 'The check was stopped; the next check starts the engine again.',
  motorLeallitva: 'stopped by the page',
  kimenetEleje: (kb, bajt) => `The output's first ${kb} KB are shown (${bajt} bytes in all); the download has it ` +
                              'whole.',
  tipp: (szoveg) => `Hint: ${szoveg}`,
  magyarazat: {
    nincsTabla: 'No such table: ',
    nincsAttributum: 'No such attribute: ',
    hibasKifejezes: 'Malformed expression: ',
    hibasFeltetel: 'Malformed condition: ',
    nincsMemoria: 'Not enough memory for this expression',
  },

  terv: {
    noPlanChosen: () => 'no plan: every combination an earlier selection chose is checked on its composed row text',
    noPlanColumns: () => 'no plan: the table\'s columns are not its factors\' columns together, so every ' +
                         'combination is checked on its composed row text',
    factor: (i) => `factor ${i}`,
    rowsUpTo: (i) => `the rows up to factor ${i}`,
    allRows: () => 'all rows',
    lookedUp: (kulcsok) => `rows looked up by hash on ${kulcsok}`,
    key: (oszlop, masik, tenyezo) => `${oszlop} = ${masik} of ${tenyezo}`,
    and: (a, b) => `${a} and ${b}`,
    onlyWhere: (feltetel) => `only those where ${feltetel}`,
    whole: () => 'each combination made: the whole condition is checked',
    wholeComposed: () => 'each combination made: the whole condition is checked on its composed row text',
    aloneTests: (feltetel) => `which alone tests ${feltetel}`,
    group: (i, k) => `rows of factor ${i} with surplus commas, the later factors' cells shifted by ${k}`,
    groupOrMore: (i, k) => `rows of factor ${i} with surplus commas, the later factors' cells shifted by ${k} or more`,
    cut: (tenyezo) => `${tenyezo}, cut at every comma`,
    earlierResult: () => 'an earlier table of this name is the result',
    everyRow: () => 'the condition is checked on every row',
  },
};
