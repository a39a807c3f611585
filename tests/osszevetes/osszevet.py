#!/usr/bin/env python3
"""Differential tester: two builds of relalg on thousands of random scripts.

    osszevet.py OLD_RELALG NEW_RELALG [--scripts N] [--seed S]
                [--kind general|join|malformed|all] [--keep DIR] [--time-limit SEC]

Generates N scripts (with --kind all, split evenly among the three kinds),
runs both programs on each as `relalg INPUT OUTPUT`, and compares the bytes
of the output file, the exit code, and what each wrote to standard output
and to standard error. A script is generated from the seed, its kind and its
number alone, so the same arguments always give the same scripts.

- general: a few small tables and lines nesting all six operators;
- join: selections over products of two or three tables, with rows too
  long and too short for their tables;
- malformed: general (now and then join) scripts mutated: broken
  parentheses, misspelt keywords, missing operands, unknown names, stray
  blanks, CRLF, a BOM, empty lines in blocks, headers without rows, random
  bytes inserted and deleted, very long names.

A script on which the two runs differ is kept (in --keep DIR, or in a new
temporary folder whose name is printed) with both outputs, and the first
differing line is printed with a command that reproduces it. A run that
does not finish within the time limit, or that a signal ends, is a failure
too, even when both sides do the same. The last line is `N passed, M failed`;
the exit code is 1 when anything failed, else 0.
"""

import argparse
import os
import random
import re
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile

FAJTAK = ("general", "join", "malformed")
ALAP_SZKRIPTSZAM = 6000
ALAP_IDOKORLAT = 20
# How long the pipes of a killed run may stay open (a child that left its
# process group may hold them).
PIPA_KORLAT = 10

# Bounds that keep every output within a few MB: the rows a general
# expression may have, and the combinations of a join's product.
SOR_KORLAT = 2000
SZORZAT_KORLAT = 6000

TABLANEVEK = ["R", "S", "T", "U", "V", "Emp", "Dept"]
ATTRIBUTUMNEVEK = ["a", "b", "c", "d", "x", "y", "id", "nev"]
UJ_ATTRIBUTUMNEVEK = ["p", "q", "s", "t", "u", "v", "w", "k"]
# Values from a small pool, so that equal cells and equal rows happen. A
# data row must begin with a digit or an apostrophe; later cells need not.
ELSO_ERTEKEK = ["1", "2", "3", "9", "10", "'a'", "'b'", "'x'", "'a b'", "''", "'B'"]
TOVABBI_ERTEKEK = ELSO_ERTEKEK + ["", "x"]
LITERALOK = ["1", "2", "3", "9", "10", "'a'", "'b'", "'x'", "'B'", "''"]
OSSZEHASONLITASOK = ["EQ", "NEQ", "LT", "LTE", "GT", "GTE"]

JOIN_TABLANEVEK = ["Ember", "Cim", "Munka", "Varos", "Ev"]
JOIN_ATTRIBUTUMNEVEK = ["id", "ref", "nev", "ev", "v", "kod"]
JOIN_ERTEKEK = ["1", "2", "3", "4", "5", "6", "10", "'a'", "'b'", "'c'"]


# --- Tables -----------------------------------------------------------------

class Tabla:
    """A table block of a script: its name, attributes and data rows."""

    def __init__(self, nev, attributumok, sorok):
        self.nev = nev
        self.attributumok = attributumok
        self.sorok = sorok

    def fejlec(self):
        return "%s(%s)" % (self.nev, ",".join(self.attributumok))

    def blokk(self):
        return [self.fejlec()] + self.sorok + [""]


def adatsor(r, oszlopszam, ertekek, elso_ertekek):
    """One data row, now and then with cells missing or in surplus."""
    kocka = r.random()
    if kocka < 0.06:
        cellaszam = r.randint(1, max(1, oszlopszam - 1))
    elif kocka < 0.12:
        cellaszam = oszlopszam + r.randint(1, 2)
    else:
        cellaszam = oszlopszam
    cellak = [r.choice(elso_ertekek)] + [r.choice(ertekek) for _ in range(cellaszam - 1)]
    return ",".join(cellak)


def attributumlista(r, keszlet, darab):
    """Distinct names as a rule; now and then one name twice."""
    nevek = r.sample(keszlet, darab)
    if darab > 1 and r.random() < 0.05:
        nevek[-1] = nevek[0]
    return nevek


def kis_tablak(r):
    """2-5 tables of 1-4 columns and 0-8 rows (a table of no rows is rare:
    its header becomes an expression line)."""
    tablak = []
    for nev in r.sample(TABLANEVEK, r.randint(2, 5)):
        attributumok = attributumlista(r, ATTRIBUTUMNEVEK, r.randint(1, 4))
        sorszam = 0 if r.random() < 0.03 else r.randint(1, 8)
        sorok = [adatsor(r, len(attributumok), TOVABBI_ERTEKEK, ELSO_ERTEKEK) for _ in range(sorszam)]
        tablak.append(Tabla(nev, attributumok, sorok))
    return tablak


# --- Conditions ---------------------------------------------------------------

def osszehasonlitas(r, bal, jobb):
    return "%s(%s,%s)" % (r.choice(OSSZEHASONLITASOK), bal, jobb)


def operandus(r, attributumok):
    """An attribute as a rule; a literal or an unknown name now and then."""
    kocka = r.random()
    if kocka < 0.7 and attributumok:
        return r.choice(attributumok)
    if kocka < 0.97:
        return r.choice(LITERALOK)
    return "zz"


def feltetel(r, attributumok, melyseg):
    """A condition over the attributes, connectives nested up to melyseg."""
    if melyseg <= 0 or r.random() < 0.4:
        return osszehasonlitas(r, operandus(r, attributumok), operandus(r, attributumok))
    kocka = r.random()
    if kocka < 0.4:
        return "AND(%s,%s)" % (feltetel(r, attributumok, melyseg - 1), feltetel(r, attributumok, melyseg - 1))
    if kocka < 0.75:
        return "OR(%s,%s)" % (feltetel(r, attributumok, melyseg - 1), feltetel(r, attributumok, melyseg - 1))
    return "NOT(%s)" % feltetel(r, attributumok, melyseg - 1)


def kivalasztas_neve(operandus_neve, feltetel_szovege):
    return "kivalasztas" + operandus_neve + feltetel_szovege.replace("(", "[").replace(")", "]")


# --- General scripts ---------------------------------------------------------

class Kif:
    """An expression as written, the name of its result, its attributes and
    at most how many rows it has."""

    def __init__(self, szoveg, nev, attributumok, sorok):
        self.szoveg = szoveg
        self.nev = nev
        self.attributumok = attributumok
        self.sorok = sorok

    def mint_nev(self):
        """The result used by its name on a later line."""
        return Kif(self.nev, self.nev, self.attributumok, self.sorok)


KULCSSZO_ELEJEK = ("unio", "minu", "prod", "proj", "sele", "rena")


def nev_hasznalhato(nev):
    return "," not in nev and not nev.startswith(KULCSSZO_ELEJEK)


class AltalanosGeneralo:
    """Builds the expression lines of a general script and remembers what a
    later line may reuse: tables, sub-expressions and result names."""

    def __init__(self, r, tablak):
        self.r = r
        self.tablak = [Kif(t.nev, t.nev, t.attributumok, len(t.sorok)) for t in tablak]
        self.reszkifejezesek = []
        self.eredmenyek = []
        self.atnevezesek = 0

    def level(self):
        kocka = self.r.random()
        if kocka < 0.15 and self.reszkifejezesek:
            return self.r.choice(self.reszkifejezesek)
        if kocka < 0.27 and self.eredmenyek:
            return self.r.choice(self.hasznalhato_eredmenyek()).mint_nev()
        return self.r.choice(self.tablak)

    def hasznalhato_eredmenyek(self):
        """Results whose names can stand as operands, as a rule; now and then
        any (a name with a comma in it or a keyword at its start cannot)."""
        hasznalhatok = [k for k in self.eredmenyek if nev_hasznalhato(k.nev)]
        return hasznalhatok if hasznalhatok and self.r.random() < 0.85 else self.eredmenyek

    def kifejezes(self, melyseg):
        if melyseg <= 0:
            return self.level()
        muvelet = self.r.choice([self.unio, self.kulonbseg, self.szorzat,
                                 self.vetites, self.kivalasztas, self.atnevezes])
        kif = muvelet(melyseg - 1)
        # A rename inside a sub-expression is done once: written again, it
        # would find its operand gone.
        if "rename(" not in kif.szoveg and self.r.random() < 0.3:
            self.reszkifejezesek.append(kif)
        return kif

    def reszek(self, melyseg):
        """Two operands, one of them as deep as allowed."""
        melysegek = [melyseg, self.r.randint(0, melyseg)]
        self.r.shuffle(melysegek)
        # Generated in the order they are written, which is the order a
        # rename in one takes effect for the other.
        elso = self.kifejezes(melysegek[0])
        return elso, self.kifejezes(melysegek[1])

    def unio(self, melyseg):
        if self.r.random() < 0.1:
            a = b = self.kifejezes(melyseg)
        else:
            a, b = self.reszek(melyseg)
        return Kif("union(%s,%s)" % (a.szoveg, b.szoveg), "unio" + a.nev + b.nev,
                   a.attributumok, a.sorok + b.sorok)

    def kulonbseg(self, melyseg):
        a, b = self.reszek(melyseg)
        return Kif("minus(%s,%s)" % (a.szoveg, b.szoveg), "kivon" + a.nev + b.nev, a.attributumok, a.sorok)

    def szorzat(self, melyseg):
        a, b = self.reszek(melyseg)
        if a.sorok * b.sorok > SOR_KORLAT:
            return Kif("union(%s,%s)" % (a.szoveg, b.szoveg), "unio" + a.nev + b.nev,
                       a.attributumok, a.sorok + b.sorok)
        return Kif("product(%s,%s)" % (a.szoveg, b.szoveg), "szoroz" + a.nev + b.nev,
                   a.attributumok + b.attributumok, a.sorok * b.sorok)

    def vetites(self, melyseg):
        a = self.kifejezes(melyseg)
        nevek = [self.r.choice(a.attributumok) for _ in range(self.r.randint(1, len(a.attributumok) + 1))]
        if self.r.random() < 0.04:
            nevek.append("zz")
        lista = ",".join(nevek)
        return Kif("project(%s,%s)" % (a.szoveg, lista), "vetit" + a.nev + lista, nevek, a.sorok)

    def kivalasztas(self, melyseg):
        a = self.kifejezes(melyseg)
        cond = feltetel(self.r, a.attributumok, self.r.randint(0, 3))
        return Kif("select(%s,%s)" % (a.szoveg, cond), kivalasztas_neve(a.nev, cond), a.attributumok, a.sorok)

    def atnevezes(self, melyseg):
        a = self.kifejezes(melyseg)
        self.atnevezesek += 1
        uj_nev = "Q%d" % self.atnevezesek
        if self.r.random() < 0.08:
            uj_nev = self.r.choice(self.tablak).nev
        darab = len(a.attributumok)
        if self.r.random() < 0.08:
            darab = max(1, darab + self.r.choice([-1, 1]))
        keszlet = UJ_ATTRIBUTUMNEVEK + ATTRIBUTUMNEVEK
        nevek = self.r.sample(keszlet, darab) if darab <= len(keszlet) else \
            [self.r.choice(keszlet) for _ in range(darab)]
        self.atnevezve(a.nev, Kif(uj_nev, uj_nev, nevek, a.sorok))
        return Kif("rename(%s,%s(%s))" % (a.szoveg, uj_nev, ",".join(nevek)), uj_nev, nevek, a.sorok)

    def atnevezve(self, regi_nev, uj):
        """Rename works in place: later lines find the table by its new name only."""
        self.tablak = [k for k in self.tablak if k.nev != regi_nev] + [uj]
        self.eredmenyek = [k for k in self.eredmenyek if k.nev != regi_nev]
        self.reszkifejezesek = [k for k in self.reszkifejezesek
                                if regi_nev not in re.split(r"[(),]", k.szoveg)]

    def sor(self):
        """One expression line: 1-5 deep, now and then a bare name."""
        if self.r.random() < 0.1:
            return self.level().szoveg
        kif = self.kifejezes(self.r.randint(1, 5))
        self.eredmenyek.append(kif)
        return kif.szoveg


def elrendez(r, tablak, kifejezes_sorok):
    """Table blocks, with the expression lines after them as a rule; now and
    then the first few stand above the first table or between two blocks.
    They keep their order, as all are evaluated in script order after
    reading."""
    helyek = sorted(len(tablak) if r.random() < 0.85 else r.randint(0, len(tablak))
                    for _ in kifejezes_sorok)
    elottuk = [[] for _ in range(len(tablak) + 1)]
    for hely, sor in zip(helyek, kifejezes_sorok):
        elottuk[hely].append(sor)
    sorok = []
    for tabla, elotte in zip(tablak, elottuk):
        sorok += elotte + tabla.blokk()
    return sorok + elottuk[-1]


def altalanos_szkript(r):
    tablak = kis_tablak(r)
    generalo = AltalanosGeneralo(r, tablak)
    kifejezes_sorok = [generalo.sor() for _ in range(r.randint(5, 20))]
    return szoveg_sorokbol(elrendez(r, tablak, kifejezes_sorok)), tablak


def szoveg_sorokbol(sorok):
    return "".join(s + "\n" for s in sorok)


# --- Join scripts --------------------------------------------------------------

def join_tablak(r):
    """2-4 tables of 2-4 columns and 1-30 rows, the cells mostly small
    numbers, so that keys meet across tables."""
    tablak = []
    for nev in r.sample(JOIN_TABLANEVEK, r.randint(2, 4)):
        attributumok = attributumlista(r, JOIN_ATTRIBUTUMNEVEK, r.randint(2, 4))
        sorok = [adatsor(r, len(attributumok), JOIN_ERTEKEK, JOIN_ERTEKEK) for _ in range(r.randint(1, 30))]
        if r.random() < 0.3:
            sorok.append("%s,'x,y'" % r.choice(JOIN_ERTEKEK))
        r.shuffle(sorok)
        tablak.append(Tabla(nev, attributumok, sorok))
    return tablak


class JoinGeneralo:
    """Builds selections over products; the factors are Kif too, and the
    conditions compare cells across factors and within one."""

    def __init__(self, r, tablak):
        self.r = r
        self.tablak = tablak
        self.nevek = 0

    def tabla_tenyezo(self):
        t = self.r.choice(self.tablak)
        kocka = self.r.random()
        if kocka < 0.12:
            cond = feltetel(self.r, t.attributumok, 1)
            return Kif("select(%s,%s)" % (t.nev, cond), kivalasztas_neve(t.nev, cond),
                       t.attributumok, len(t.sorok))
        if kocka < 0.16:
            return Kif("minus(%s,%s)" % (t.nev, t.nev), "kivon" + t.nev + t.nev, t.attributumok, 0)
        return Kif(t.nev, t.nev, t.attributumok, len(t.sorok))

    def tenyezok(self):
        """Two factors, or three when their combinations stay few."""
        darab = 3 if self.r.random() < 0.4 else 2
        tenyezok = [self.tabla_tenyezo() for _ in range(darab)]
        while darab == 3 and tenyezok[0].sorok * tenyezok[1].sorok * tenyezok[2].sorok > SZORZAT_KORLAT:
            tenyezok[self.r.randrange(3)] = self.tabla_tenyezo()
            if self.r.random() < 0.3:
                tenyezok.pop()
                darab = 2
        return tenyezok

    def szorzat(self, tenyezok):
        """The product of the factors, nested either way."""
        if len(tenyezok) == 2:
            a, b = tenyezok
            return "product(%s,%s)" % (a.szoveg, b.szoveg), "szoroz" + a.nev + b.nev
        a, b, c = tenyezok
        if self.r.random() < 0.5:
            return ("product(product(%s,%s),%s)" % (a.szoveg, b.szoveg, c.szoveg),
                    "szorozszoroz" + a.nev + b.nev + c.nev)
        return ("product(%s,product(%s,%s))" % (a.szoveg, b.szoveg, c.szoveg),
                "szoroz" + a.nev + "szoroz" + b.nev + c.nev)

    def osszehasonlitas(self, tenyezok):
        """Across two factors, within one, or with a literal."""
        kocka = self.r.random()
        if kocka < 0.5:
            i, j = self.r.sample(range(len(tenyezok)), 2)
            bal, jobb = self.r.choice(tenyezok[i].attributumok), self.r.choice(tenyezok[j].attributumok)
            muvelet = "EQ" if self.r.random() < 0.6 else self.r.choice(OSSZEHASONLITASOK)
        elif kocka < 0.7:
            t = self.r.choice(tenyezok)
            bal, jobb = self.r.choice(t.attributumok), self.r.choice(t.attributumok)
            muvelet = self.r.choice(OSSZEHASONLITASOK)
        else:
            bal = self.r.choice(self.r.choice(tenyezok).attributumok + ["zz"])
            jobb = self.r.choice(JOIN_ERTEKEK + ["'x,y'"])
            muvelet = self.r.choice(OSSZEHASONLITASOK)
        return "%s(%s,%s)" % (muvelet, bal, jobb)

    def feltetel(self, tenyezok, melyseg):
        if melyseg <= 0 or self.r.random() < 0.3:
            return self.osszehasonlitas(tenyezok)
        kocka = self.r.random()
        if kocka < 0.55:
            return "AND(%s,%s)" % (self.feltetel(tenyezok, melyseg - 1), self.feltetel(tenyezok, melyseg - 1))
        if kocka < 0.8:
            return "OR(%s,%s)" % (self.feltetel(tenyezok, melyseg - 1), self.feltetel(tenyezok, melyseg - 1))
        return "NOT(%s)" % self.feltetel(tenyezok, melyseg - 1)

    def atnevezett(self, tenyezok):
        """The factors' attributes under new names n0, n1, ..., factor by factor."""
        atnevezettek, sorszam = [], 0
        for t in tenyezok:
            nevek = ["n%d" % (sorszam + i) for i in range(len(t.attributumok))]
            sorszam += len(nevek)
            atnevezettek.append(Kif(t.szoveg, t.nev, nevek, t.sorok))
        return atnevezettek

    def sorok(self):
        """The lines of one join: a selection (nested or not), a selection by
        the product's name on a later line, a selection of the product under
        a new name, or a projection of a join."""
        tenyezok = self.tenyezok()
        szoveg, nev = self.szorzat(tenyezok)
        kocka = self.r.random()
        if kocka < 0.45:
            return ["select(%s,%s)" % (szoveg, self.feltetel(tenyezok, 3))]
        if kocka < 0.6:
            belso, kulso = self.feltetel(tenyezok, 2), self.feltetel(tenyezok, 2)
            return ["select(select(%s,%s),%s)" % (szoveg, belso, kulso)]
        if kocka < 0.72:
            kombinaciok = 1
            for t in tenyezok:
                kombinaciok *= t.sorok
            elso = szoveg if kombinaciok <= 1000 and self.r.random() < 0.3 else \
                "select(%s,%s)" % (szoveg, self.feltetel(tenyezok, 1))
            return [elso, "select(%s,%s)" % (nev, self.feltetel(tenyezok, 2))]
        if kocka < 0.84:
            self.nevek += 1
            atnevezettek = self.atnevezett(tenyezok)
            lista = ",".join(a for t in atnevezettek for a in t.attributumok)
            return ["rename(%s,J%d(%s))" % (szoveg, self.nevek, lista),
                    "select(J%d,%s)" % (self.nevek, self.feltetel(atnevezettek, 2))]
        attributumok = [a for t in tenyezok for a in t.attributumok]
        valasztott = self.r.sample(attributumok, self.r.randint(1, min(3, len(attributumok))))
        return ["project(select(%s,%s),%s)" % (szoveg, self.feltetel(tenyezok, 2), ",".join(valasztott))]


def join_szkript(r):
    tablak = join_tablak(r)
    generalo = JoinGeneralo(r, tablak)
    kifejezes_sorok, legalabb = [], r.randint(4, 12)
    while len(kifejezes_sorok) < legalabb:
        kifejezes_sorok += generalo.sorok()
    sorok = [s for t in tablak for s in t.blokk()] + kifejezes_sorok
    return szoveg_sorokbol(sorok), tablak


# --- Malformed scripts -----------------------------------------------------------

ELIRASOK = {
    "select(": ["selec(", "slect(", "SELECT(", "Select(", "sele("],
    "project(": ["proj(", "projet(", "prject(", "PROJECT("],
    "union(": ["unoin(", "uion(", "Union(", "unio("],
    "minus(": ["minu(", "mnus(", "Minus("],
    "product(": ["prod(", "produc(", "prodcut("],
    "rename(": ["renam(", "rname(", "RENAME("],
    "AND(": ["and(", "AN(", "ANDD("],
    "OR(": ["or(", "O("],
    "NOT(": ["not(", "NO(", "NOTT("],
    "EQ(": ["eq(", "E(", "EQQ("],
    "LT(": ["lt(", "L("],
}

HIANYOS_SABLONOK = [
    "union({t})", "union({t},)", "minus(,{t})", "product({t})", "project({t},)", "project({t})",
    "project({t},{a},)", "select({t},)", "select({t})", "select({t},EQ({a}))",
    "select({t},AND(EQ({a},1)))", "select({t},EQ({a},1)EQ({a},2))", "select({t},{a})",
    "rename({t},)", "rename({t},Q({a})", "rename({t},Q)", "union()", "select(,EQ({a},1))",
    "union({t},{t},{t})", "union({t},({t}))", "select({t},NOT)", "select({t},OR(EQ({a},1)))",
]

FURCSA_BAJTOK = "()',\n\r\0 \t\"-" + "".join(chr(c) for c in (0xE1, 0xC3, 0xA1, 0xEF, 0xBB, 0xBF, 0xFF, 0x80))

NEV_MINTA = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")


def adatsor_e(sor):
    return sor[:1] == "'" or sor[:1].isdigit()


def kifejezes_sorszamok(sorok, tablak):
    fejlecek = {t.fejlec() for t in tablak}
    return [i for i, s in enumerate(sorok) if s and not adatsor_e(s) and s not in fejlecek]


def egy_sort_modosit(r, szoveg, tablak, modosito, csak_kifejezes=True):
    """Applies modosito to one line: an expression line as a rule."""
    sorok = szoveg.split("\n")
    jeloltek = kifejezes_sorszamok(sorok, tablak) if csak_kifejezes else \
        [i for i, s in enumerate(sorok) if s]
    if not jeloltek:
        return szoveg
    i = r.choice(jeloltek)
    sorok[i] = modosito(sorok[i])
    return "\n".join(sorok)


def sort_beszur(r, szoveg, uj_sorok):
    sorok = szoveg.split("\n")
    hely = r.randint(0, len(sorok) - 1)
    return "\n".join(sorok[:hely] + uj_sorok + sorok[hely:])


def zarojel_elrontasa(r, szoveg, tablak):
    def ront(sor):
        helyek = [i for i, c in enumerate(sor) if c in "()"]
        if helyek and r.random() < 0.6:
            i = r.choice(helyek)
            return sor[:i] + sor[i + 1:]
        i = r.randint(0, len(sor))
        return sor[:i] + r.choice("()") + sor[i:]
    return egy_sort_modosit(r, szoveg, tablak, ront)


def kulcsszo_elirasa(r, szoveg, tablak):
    def elir(sor):
        talalatok = [(m.start(), kulcs) for kulcs in ELIRASOK for m in re.finditer(re.escape(kulcs), sor)]
        if not talalatok:
            return sor
        hely, kulcs = r.choice(talalatok)
        return sor[:hely] + r.choice(ELIRASOK[kulcs]) + sor[hely + len(kulcs):]
    return egy_sort_modosit(r, szoveg, tablak, elir)


def operandus_elhagyasa(r, szoveg, tablak):
    """A line of a missing operand, or an operand cut out of a line."""
    if r.random() < 0.5:
        t = r.choice(tablak)
        sor = r.choice(HIANYOS_SABLONOK).format(t=t.nev, a=r.choice(t.attributumok))
        return sort_beszur(r, szoveg, [sor])

    def kivag(sor):
        vesszok = [i for i, c in enumerate(sor) if c == ","]
        if not vesszok:
            return sor
        eleje = r.choice(vesszok)
        vege = sor.find(")", eleje)
        return sor[:eleje + r.randint(0, 1)] + (sor[vege:] if vege >= 0 else "")
    return egy_sort_modosit(r, szoveg, tablak, kivag)


def ismeretlen_nev(r, szoveg, tablak):
    """A table or attribute name in an expression line made unknown."""
    ismert = {t.nev for t in tablak} | {a for t in tablak for a in t.attributumok}

    def csere(sor):
        talalatok = [m for m in NEV_MINTA.finditer(sor) if m.group() in ismert]
        if not talalatok:
            return sor
        m = r.choice(talalatok)
        uj = r.choice(["Ismeretlen", "X", "zz", m.group().lower() + "q", m.group() + "_"])
        return sor[:m.start()] + uj + sor[m.end():]
    return egy_sort_modosit(r, szoveg, tablak, csere)


def szokozok(r, szoveg, tablak):
    """Blanks and tabs anywhere: in headers, rows and expressions alike."""
    for _ in range(r.randint(1, 5)):
        def beszur(sor):
            i = r.randint(0, len(sor))
            return sor[:i] + r.choice([" ", "  ", "\t"]) + sor[i:]
        szoveg = egy_sort_modosit(r, szoveg, tablak, beszur, csak_kifejezes=r.random() < 0.5)
    return szoveg


def crlf(r, szoveg, tablak):
    """CRLF line ends: on every line, or on some."""
    if r.random() < 0.6:
        return szoveg.replace("\n", "\r\n")
    sorok = szoveg.split("\n")
    return "".join(s + r.choice(["\n", "\r\n"]) for s in sorok[:-1]) + sorok[-1]


def bom(r, szoveg, tablak):
    return "\xef\xbb\xbf" + szoveg


def ures_sor_blokkban(r, szoveg, tablak):
    sorok = szoveg.split("\n")
    adatsorok = [i for i, s in enumerate(sorok) if adatsor_e(s)]
    if not adatsorok:
        return szoveg
    i = r.choice(adatsorok)
    return "\n".join(sorok[:i] + [""] + sorok[i:])


def fejlec_sorok_nelkul(r, szoveg, tablak):
    nev = r.choice(["H", "Ures", r.choice(tablak).nev])
    uj_sorok = ["%s(a,b)" % nev, ""]
    if r.random() < 0.5:
        uj_sorok.append(r.choice([nev, "union(%s,%s)" % (nev, r.choice(tablak).nev)]))
    return sort_beszur(r, szoveg, uj_sorok)


def bajt_beszuras(r, szoveg, tablak):
    for _ in range(r.randint(1, 8)):
        i = r.randint(0, len(szoveg))
        bajt = r.choice(FURCSA_BAJTOK) if r.random() < 0.7 else chr(r.randrange(256))
        szoveg = szoveg[:i] + bajt + szoveg[i:]
    return szoveg


def bajt_torles(r, szoveg, tablak):
    for _ in range(r.randint(1, 8)):
        if not szoveg:
            break
        i = r.randrange(len(szoveg))
        szoveg = szoveg[:i] + szoveg[i + 1:]
    return szoveg


def hosszu_nev(r, szoveg, tablak):
    """A table or attribute renamed, everywhere, to a name thousands of bytes long."""
    t = r.choice(tablak)
    regi = t.nev if r.random() < 0.5 else r.choice(t.attributumok)
    uj = regi + r.choice("nx_") * r.randint(200, 20000)
    return re.sub(r"(?<![A-Za-z0-9_'])%s(?![A-Za-z0-9_'])" % re.escape(regi), uj, szoveg)


def hibas_feltetel(r, szoveg, tablak):
    t = r.choice(tablak)
    a = r.choice(t.attributumok)
    feltetel_szoveg = r.choice([
        "EQ(%s)" % a, "eq(%s,1)" % a, "EQ(%s,1)EQ(%s,2)" % (a, a), "AND(EQ(%s,1))" % a,
        "NOT(EQ(%s,1),EQ(%s,2))" % (a, a), "OR()", "EQ(,)", "NOTEQ(%s,1)" % a,
        "EQ('x,y',%s)" % a, "EQ(%s,'f(x)')" % a, "LT(%s,1" % a, "AND(EQ(%s,1),)" % a,
    ])
    return sort_beszur(r, szoveg, ["select(%s,%s)" % (t.nev, feltetel_szoveg)])


def furcsa_sorkezdet(r, szoveg, tablak):
    """Lines that look like rows but are not, and rows before any header."""
    return sort_beszur(r, szoveg, [r.choice(["-1,2", '"x",1', " 1,2", "1,2", "'", "0", ",", "(", ")"])])


def sorok_cserelese(r, szoveg, tablak):
    sorok = szoveg.split("\n")
    if len(sorok) < 2:
        return szoveg
    i, j = r.sample(range(len(sorok)), 2)
    sorok[i], sorok[j] = sorok[j], sorok[i]
    return "\n".join(sorok)


def csonkitas(r, szoveg, tablak):
    return szoveg[:r.randint(0, len(szoveg))]


MUTACIOK = [zarojel_elrontasa, kulcsszo_elirasa, operandus_elhagyasa, ismeretlen_nev, szokozok,
            crlf, bom, ures_sor_blokkban, fejlec_sorok_nelkul, bajt_beszuras, bajt_torles,
            hosszu_nev, hibas_feltetel, furcsa_sorkezdet, sorok_cserelese, csonkitas]


def hibas_szkript(r):
    szoveg, tablak = join_szkript(r) if r.random() < 0.2 else altalanos_szkript(r)
    for mutacio in r.sample(MUTACIOK, r.randint(1, 4)):
        szoveg = mutacio(r, szoveg, tablak)
    return szoveg, tablak


GENERATOROK = {"general": altalanos_szkript, "join": join_szkript, "malformed": hibas_szkript}


def szkript(fajta, mag, sorszam):
    """The bytes of one script, from the seed, its kind and number alone
    (a string seed is hashed the same way in every run)."""
    r = random.Random("%s/%s/%d" % (mag, fajta, sorszam))
    szoveg, _ = GENERATOROK[fajta](r)
    # Every character stands for the byte of its code.
    return szoveg.encode("latin-1")


# --- Running and comparing ---------------------------------------------------------

class Futas:
    """What one run left: exit code (None after the time limit), standard
    output, standard error, and the output file's bytes (None if none)."""

    def __init__(self, kod, kimenet, hibakimenet, fajl):
        self.kod = kod
        self.kimenet = kimenet
        self.hibakimenet = hibakimenet
        self.fajl = fajl


def futtat(relalg, mappa, szkript_bajtjai, idokorlat):
    """Runs relalg in its own folder on the script, with the same relative
    names on both sides, so that nothing but the program can differ."""
    os.makedirs(mappa, exist_ok=True)
    with open(os.path.join(mappa, "be.txt"), "wb") as f:
        f.write(szkript_bajtjai)
    ki = os.path.join(mappa, "ki.txt")
    if os.path.exists(ki):
        os.remove(ki)
    kod, kimenet, hibakimenet = korlattal(relalg, mappa, idokorlat)
    fajl = None
    if kod is not None and os.path.exists(ki):
        with open(ki, "rb") as f:
            fajl = f.read()
    return Futas(kod, kimenet, hibakimenet, fajl)


def korlattal(relalg, mappa, idokorlat):
    """Exit code, standard output and standard error of one run; the exit
    code is None when the run did not finish in time. The run is a process
    group of its own, so that a wrapper's children are stopped with it and
    no pipe stays open after the time limit."""
    with subprocess.Popen([relalg, "be.txt", "ki.txt"], cwd=mappa, stdin=subprocess.DEVNULL,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, start_new_session=True) as p:
        try:
            kimenet, hibakimenet = p.communicate(timeout=idokorlat)
            return p.returncode, kimenet, hibakimenet
        except subprocess.TimeoutExpired:
            os.killpg(p.pid, signal.SIGKILL)
            try:
                kimenet, hibakimenet = p.communicate(timeout=PIPA_KORLAT)
            except subprocess.TimeoutExpired:
                sys.exit("%s: its output pipes stayed open %d s after it was killed" % (relalg, PIPA_KORLAT))
            return None, kimenet, hibakimenet


def rovid(sor):
    return repr(sor if len(sor) <= 200 else sor[:200] + b"...")


def elso_elteres(regi, uj):
    """The first line (1-based) where two texts differ, with both lines;
    a line that one text lacks is shown as (none)."""
    regi_sorok, uj_sorok = regi.splitlines(keepends=True), uj.splitlines(keepends=True)
    for i in range(max(len(regi_sorok), len(uj_sorok))):
        r_sor = regi_sorok[i] if i < len(regi_sorok) else None
        u_sor = uj_sorok[i] if i < len(uj_sorok) else None
        if r_sor != u_sor:
            return "line %d: old %s, new %s" % (i + 1, "(none)" if r_sor is None else rovid(r_sor),
                                               "(none)" if u_sor is None else rovid(u_sor))
    return "no line differs"


def futas_hibai(oldal, futas, idokorlat):
    """What is wrong with one run on its own: it hung or a signal ended it."""
    if futas.kod is None:
        return ["%s did not finish within %g s" % (oldal, idokorlat)]
    if futas.kod < 0:
        return ["%s was ended by signal %d" % (oldal, -futas.kod)]
    return []


def kulonbsegek(regi, uj, idokorlat):
    hibak = futas_hibai("old", regi, idokorlat) + futas_hibai("new", uj, idokorlat)
    if regi.kod is None or uj.kod is None:
        return hibak
    if regi.kod != uj.kod and not hibak:
        hibak.append("exit code: old %s, new %s" % (regi.kod, uj.kod))
    if regi.fajl != uj.fajl:
        if regi.fajl is None or uj.fajl is None:
            hibak.append("output file: old %s, new %s" % (
                "none" if regi.fajl is None else "written", "none" if uj.fajl is None else "written"))
        else:
            hibak.append("output file, " + elso_elteres(regi.fajl, uj.fajl))
    if regi.kimenet != uj.kimenet:
        hibak.append("standard output, " + elso_elteres(regi.kimenet, uj.kimenet))
    if regi.hibakimenet != uj.hibakimenet:
        hibak.append("standard error, " + elso_elteres(regi.hibakimenet, uj.hibakimenet))
    return hibak


# --- Reporting -------------------------------------------------------------------

class Megorzo:
    """Keeps failing scripts in --keep DIR, or in a temporary folder made
    at the first failure."""

    def __init__(self, mappa):
        self.mappa = mappa

    def megoriz(self, nev, szkript_bajtjai, regi, uj):
        if self.mappa is None:
            self.mappa = tempfile.mkdtemp(prefix="osszevet-")
        os.makedirs(self.mappa, exist_ok=True)
        be = os.path.join(self.mappa, nev + ".in")
        with open(be, "wb") as f:
            f.write(szkript_bajtjai)
        for oldal, futas in (("old", regi), ("new", uj)):
            if futas.fajl is not None:
                with open(os.path.join(self.mappa, "%s.%s.out" % (nev, oldal)), "wb") as f:
                    f.write(futas.fajl)
        return be


def ismetlo_parancs(regi_relalg, uj_relalg, be):
    """A shell command that runs both programs on the kept script again and compares."""
    q = shlex.quote
    return "%s %s old.out; echo $?; %s %s new.out; echo $?; cmp old.out new.out" % (
        q(regi_relalg), q(be), q(uj_relalg), q(be))


def jelent(nev, be, hibak, regi_relalg, uj_relalg):
    print("FAIL %s (kept as %s)" % (nev, be), flush=True)
    for hiba in hibak:
        print("    " + hiba)
    print("    reproduce: " + ismetlo_parancs(regi_relalg, uj_relalg, be))


# --- Command line ----------------------------------------------------------------

def futtathato(nev):
    """The program's absolute path (the runs start in other folders)."""
    if os.sep not in nev and not os.path.exists(nev):
        nev = shutil.which(nev) or nev
    utvonal = os.path.abspath(nev)
    if not (os.path.isfile(utvonal) and os.access(utvonal, os.X_OK)):
        sys.exit("not an executable file: %s" % nev)
    return utvonal


def szkriptszamok(fajta, osszesen):
    """How many scripts of each kind: all of one kind, or split evenly."""
    if fajta != "all":
        return {fajta: osszesen}
    alap, maradek = divmod(osszesen, len(FAJTAK))
    return {f: alap + (1 if i < maradek else 0) for i, f in enumerate(FAJTAK)}


def parameterek():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("old_relalg")
    ap.add_argument("new_relalg")
    ap.add_argument("--scripts", type=int, default=ALAP_SZKRIPTSZAM, help="how many scripts in all")
    ap.add_argument("--seed", default="1")
    ap.add_argument("--kind", choices=FAJTAK + ("all",), default="all")
    ap.add_argument("--keep", help="folder for the scripts on which the builds differ")
    ap.add_argument("--time-limit", type=float, default=ALAP_IDOKORLAT, help="seconds one run may take")
    return ap.parse_args()


def main():
    args = parameterek()
    regi_relalg, uj_relalg = futtathato(args.old_relalg), futtathato(args.new_relalg)
    megorzo = Megorzo(args.keep)
    atment = elbukott = 0
    with tempfile.TemporaryDirectory(prefix="osszevet-futas-") as munka:
        for fajta, darab in szkriptszamok(args.kind, args.scripts).items():
            fajta_hibai = 0
            for sorszam in range(darab):
                bajtok = szkript(fajta, args.seed, sorszam)
                regi = futtat(regi_relalg, os.path.join(munka, "old"), bajtok, args.time_limit)
                uj = futtat(uj_relalg, os.path.join(munka, "new"), bajtok, args.time_limit)
                hibak = kulonbsegek(regi, uj, args.time_limit)
                if hibak:
                    nev = "%s_%05d" % (fajta, sorszam)
                    jelent(nev, megorzo.megoriz(nev, bajtok, regi, uj), hibak, regi_relalg, uj_relalg)
                    fajta_hibai += 1
            print("%s: %d scripts, %d failed" % (fajta, darab, fajta_hibai), flush=True)
            elbukott += fajta_hibai
            atment += darab - fajta_hibai
    print("%d passed, %d failed" % (atment, elbukott))
    sys.exit(1 if elbukott else 0)


if __name__ == "__main__":
    main()
