// hu.js — every text of the page in Hungarian: labels, status lines, notes,
// hints and the join plans' phrases. en.js holds the same keys in English;
// a test checks that neither misses one. A text with parts that vary is a
// function of them; numbers come formatted for the language (nyelv.js).
export default {
  lang: 'hu',
  cim: 'relalg – játszótér',
  alcim: 'relációs algebra a böngészőben',
  nyelv: 'Nyelv',
  pelda: 'Példa:',
  uj: 'Új',
  ujCim: 'Üres szkript; a mentett munka törlődik',
  fajlMegnyitasa: 'Fájl megnyitása…',
  futtatas: 'Futtatás',
  link: 'Link',
  linkCim: 'A szkript tömörítve a lap címébe kerül',
  letoltes: 'Kimenet letöltése',
  szkript: 'Szkript',
  szerkesztes: 'Szerkesztés',
  megjegyzes: 'Futtatás: Ctrl+Enter. A szkript Windows-1250 kódolással jut a programhoz, ahogy egy szkriptfájl; ' +
              'az abban nem szereplő karakterek helyére ? kerül.',
  kimenet: 'Kimenet',
  eredmenyek: 'Eredmények',

  // The status line.
  toltodik: 'A motor töltődik…',
  fut: 'Fut…',
  kesz: (kifejezesek, masodperc) =>
    `Kész: ${kifejezesek} kifejezés, ${masodperc} s.`,
  csere: (db) => `${db} karakter helyére ? került (nincs a Windows-1250-ben).`,
  futtatasHiba: (uzenet) => `A futtatás nem sikerült (${uzenet}). A motor a böngészőben legfeljebb 4 GB ` +
                            'memóriát kaphat; nagyobb feladathoz a parancssori program kell.',
  motorNemIndult: (uzenet) => `A motor nem indult el (${uzenet}).`,
  motorLeallt: 'a motor leállt',
  futtatasraKesz: 'Futtatásra kész.',
  megosztottKesz: 'Megosztott szkript: a Futtatás gombbal fut.',
  visszaallitva: 'Az előző munka visszaállítva.',
  ujSzkript: 'Üres szkript; az előző munka törölve.',
  linkKesz: 'A szkript a lap címében van: a cím linkként megosztható.',
  linkHibasKodolas: 'A link hibás: a szkript kódolása sérült.',
  linkHibasTomorites: 'A link hibás: a tömörített szkript sérült.',
  linkTulNagy: 'A link hibás: a kibontott szkript nagyobb 1 MiB-nál.',
  linkNemUtf8: 'A link hibás: a szkript nem UTF-8 szöveg.',
  linkTulHosszu: (hossz, legfeljebb) => `A szkript túl hosszú ahhoz, hogy linkben megosszuk: tömörítve ${hossz} ` +
                                        `karakter lenne, legfeljebb ${legfeljebb} fér el.`,
  felulirja: 'A szerkesztőben mentetlen módosítások vannak. Lecseréljük őket?',
  megtartva: 'A szerkesztő szövege maradt.',
  fajlOlvasva: (nev, kodolas) => `${nev}: ${kodolas === 'utf-8' ? 'UTF-8' : 'Windows-1250'} kódolásúként olvasva.`,
  fajlCsere: (db) => `${db} karakter nincs a Windows-1250-ben: helyükön ? áll.`,
  fajlFut: (nev, bajt, eleje) =>
    `${nev} (${bajt} bájt) fut, bájtra pontosan úgy, ahogy a parancssori program olvassa; ` +
    `${eleje ? 'az eleje látszik, ' : ''}szerkeszteni a Szerkesztés gombbal lehet.`,

  // The results.
  sor: (db) => `${db} sor`,
  eredmenyFelirat: (sor) => `A(z) ${sor}. sor eredménye`,
  faCimke: (sor) => `A(z) ${sor}. sor részeredményei`,
  csomopontFelirat: (nev) => `Részeredmény: ${nev}`,
  elsoSorok: (latszik, osszes) => `Az első ${latszik} sor látszik; a kimenetben mind a ${osszes} benne van.`,
  elsoSorokFa: (latszik, osszes) => `Az első ${latszik} sor látszik; a táblában ${osszes} sor van.`,
  nincsIlyenTabla: 'Ilyen nevű tábla nincs.',
  nemFert: 'A sorai nem fértek a megjelenítésbe.',
  tovabbiak: (db) => `További ${db} kifejezés eredménye csak a kimenetben látszik.`,

  // The sheet mode (feladatlap.js).
  lapPeldak: 'Feladatlapok',
  lapCim: (id, verzio) => `Feladatlap: ${id}${verzio ? `, ${verzio}. változat` : ''}`,
  lapTanariLink: '⚠ Ez a link a tanári feladatlapot hozza, a mintamegoldásokkal és a rejtett adatokkal: ' +
                 'aki megkapja, mindet elolvashatja. Diákoknak a diákpéldány linkjét küldje ' +
                 '(a Link gomb azt teszi a címbe).',
  lapEllenorzes: 'Ellenőrzés',
  lapLeallitas: 'Leállítás',
  lapLetoltes: 'Beadandó letöltése',
  lapBezaras: 'Vissza a szkripthez',
  lapAdatok: 'Adatok',
  lapPelda: 'Példa',
  lapAdatModositva: 'Megváltoztatta az adatokat: az ellenőrzés ki van kapcsolva, az Ellenőrzés csak ' +
                    'az eredményeket mutatja az Ön adatain.',
  lapAdatVissza: 'Eredeti adatok vissza',
  lapValaszCimke: (cim) => `Válasz: ${cim}`,
  lapValaszJel: '← a válasz',
  lapNincsValasz: 'Még nincs válasz: az utolsó nem üres sor számít válasznak.',
  lapValaszSora: (sor) => `A(z) ${sor}. sor számít válasznak (az utolsó nem üres sor); a fölötte lévők segédsorok.`,
  lapPont: (pont) => `${pont} pont`,
  lapJo: 'jó',
  lapRossz: 'nem jó',
  lapJoLathato: 'jó a látható adatokon',
  lapRosszLathato: 'nem jó a látható adatokon',
  lapHibas: (nev, sor, szoveg) => `A feladatlap ${nev ? `(${nev}) ` : ''}nem nyitható meg: ` +
                                  `${sor > 0 ? `${sor}. sor: ` : ''}${szoveg}`,
  lapNincsFeladat: (nev) => `A feladatlap ${nev ? `(${nev}) ` : ''}nem nyitható meg: nincs benne feladat ` +
                             '(relalg answer blokk).',
  lapMegnyitva: 'A feladatlap megnyílt. Írja a válaszokat a feladatok alá; Ellenőrzés: Ctrl+Enter.',
  lapAtveve: (verzio) => `A feladatlap megnyílt; a válaszok a(z) ${verzio} változatból jöttek át, feladatonként.`,
  lapBezarva: 'A feladatlap bezárult; a munka megmaradt.',
  lapMegallt: (uzenet) => `Az ellenőrzés leállt (${uzenet}).`,
  lapEllenorzesKi: 'Az adatok megváltoztak, ezért az ellenőrzés ki van kapcsolva; az eredmények az Ön adatain láthatók.',
  lapOsszegTanari: (jo, db, pont, max, uzenet) => `Ellenőrizve: ${db} feladatból ${jo} jó, ${pont}/${max} pont.` +
                                                   (uzenet ? ` ${uzenet}` : ''),
  lapOsszegDiak: (jo, db, uzenet) => `Ellenőrizve: ${db} feladatból ${jo} jó a látható adatokon.` +
                                     (uzenet ? ` ${uzenet}` : ''),
  lapEredmenyFelirat: (cim, sor) => `${cim}, ${sor}. sor eredménye`,
  lapLinkKesz: 'A feladatlap diákpéldánya a lap címében van: ossza meg a címet linkként.',
  lapLeallitva: 'Az ellenőrzés leállt; a következő ellenőrzés újraindítja a motort.',
  motorLeallitva: 'a lap leállította',
  kimenetEleje: (kb, bajt) => `A kimenet első ${kb} KB-ja látszik (összesen ${bajt} bájt); ` +
                                 'a letöltött fájlban teljes.',
  tipp: (szoveg) => `Tipp: ${szoveg}`,
  // The English meaning beside the engine's messages: none in Hungarian.
  nincsKeplet: 'Nincs képlete: ez a sor nem jól formált kifejezés.',
  hosszuKeplet: (db) => `A képlet túl hosszú ahhoz, hogy itt szedjük (${db} karakter); LaTeX-ként így is ` +
                        'másolható.',
  kepletMasolasa: 'Képlet másolása LaTeX-ként',
  tablaLatexMasolasa: 'Tábla másolása LaTeX-ként',
  tablaMarkdownMasolasa: 'Tábla másolása Markdownként',
  kepletMasolva: 'A képlet LaTeX-ként a vágólapra került.',
  tablaLatexMasolva: 'A tábla LaTeX-ként a vágólapra került.',
  tablaMarkdownMasolva: 'A tábla Markdownként a vágólapra került.',
  masolasHiba: (uzenet) => `Nem sikerült a vágólapra másolni (${uzenet}).`,
  muveletek: {
    union: 'unió',
    minus: 'különbség',
    product: 'szorzat',
    project: 'vetítés',
    select: 'kiválasztás',
    rename: 'átnevezés',
    table: 'tábla',
    malformed: 'hibás',
  },
  magyarazat: {
    nincsTabla: null, nincsAttributum: null, hibasKifejezes: null, hibasFeltetel: null, nincsMemoria: null,
  },

  // The join plans' phrases, by the engine's keys; {} in the engine's
  // English stands for each argument in turn.
  terv: {
    noPlanChosen: () => 'nincs terv: minden kombinációt, amelyet egy korábbi kiválasztás adott, az összefűzött ' +
                        'sorszövegén vizsgál',
    noPlanColumns: () => 'nincs terv: a tábla oszlopai nem a tényezők oszlopai együtt, ezért minden kombinációt ' +
                         'az összefűzött sorszövegén vizsgál',
    factor: (i) => `${i}. tényező`,
    rowsUpTo: (i) => `a sorok a(z) ${i}. tényezőig`,
    allRows: () => 'minden sor',
    lookedUp: (kulcsok) => `a sorokat hasítással keresi: ${kulcsok}`,
    key: (oszlop, masik, tenyezo) => `${oszlop} = ${masik} (${tenyezo})`,
    and: (a, b) => `${a} és ${b}`,
    onlyWhere: (feltetel) => `csak azok, ahol ${feltetel}`,
    whole: () => 'minden létrejött kombináción a teljes feltételt vizsgálja',
    wholeComposed: () => 'minden létrejött kombináción a teljes feltételt vizsgálja az összefűzött sorszövegén',
    aloneTests: (feltetel) => `egyedül ez vizsgálja: ${feltetel}`,
    group: (i, k) => `a(z) ${i}. tényező többletvesszős sorai, a későbbi tényezők cellái ${k} hellyel eltolva`,
    groupOrMore: (i, k) => `a(z) ${i}. tényező többletvesszős sorai, a későbbi tényezők cellái ${k} vagy több ` +
                           'hellyel eltolva',
    cut: (tenyezo) => `${tenyezo}, minden vesszőnél vágva`,
    earlierResult: () => 'az eredmény egy korábbi, ilyen nevű tábla',
    everyRow: () => 'a feltételt minden soron vizsgálja',
  },
};
