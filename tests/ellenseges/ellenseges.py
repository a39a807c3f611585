#!/usr/bin/env python3
"""Hostile scripts for relalg.

Every script is generated here (nothing big is stored in the tree), run
through the program, and must finish with exit code 0, write an output that
opens with the script's echo, give the same bytes on a second run, and stay
within a memory allowance that grows linearly with the script and its
output (plus, where a case says so, a fixed amount for what it holds).

    ellenseges.py RELALG [--sanitized] [--only NAME,...]

Then scripts run under an address-space limit: a line that cannot get the
memory it needs gives a message in place of its table, every other line and
the echo are written as without the limit, and the exit code is 4; a script
that does not fit in memory at all gives exit code 5 and no output file.

--sanitized is for a sanitizer build of the program: it skips the memory
allowances (such a build takes far more memory), the second run, and the
address-space limits (a sanitizer reserves far more address space than any
such limit allows).
"""

import argparse
import os
import random
import resource
import subprocess
import sys
import tempfile

MB = 1024 * 1024
# How long one run of one case may take, in seconds (sanitizer builds included).
IDO_KORLAT = 300


class Eset:
    """One hostile script: its bytes, the memory it may take beyond a
    linear allowance, and bytes its output must end with, if any."""

    def __init__(self, nev, szkript, nevek_mb=0, vege=None):
        self.nev = nev
        self.szkript = szkript
        self.nevek_mb = nevek_mb
        self.vege = vege


def tabla(fejlec, sorok):
    return fejlec + b"\n" + b"".join(s + b"\n" for s in sorok) + b"\n"


def esetek():
    r = random.Random(20261214)
    kis = tabla(b"A(x,y)", [b"1,'a'", b"2,'b'"]) + tabla(b"B(x,y)", [b"2,'b'", b"3,'c'"])

    yield Eset("szemet", bytes(r.getrandbits(8) for _ in range(1 * MB)))
    yield Eset("nul_bajtok", tabla(b"R\0(a\0,b)", [b"1\0,\0", b"'\0'"]) + b"R\0\nselect(R\0,EQ(a\0,1\0))\n\0\n")
    yield Eset("szemet_kulcsszavakkal", b"".join(
        r.choice([b"union(", b"minus(", b"product(", b"project(", b"select(", b"rename(",
                  b"AND(", b"NOT(", b"EQ(", b"A", b"B", b",", b")", b"(", b"\n", b"1,'a'\n", b"'"])
        for _ in range(200_000)) + b"\n" + kis)

    yield Eset("hosszu_sor_nev", b"x" * (10 * MB), vege=b"\n")
    yield Eset("hosszu_sor_cella", tabla(b"R(a,b)", [b"1," + b"y" * (10 * MB)]) +
               b"project(R,b)\nselect(R,GT(b,'x'))\nunion(R,R)\n")
    yield Eset("hosszu_sor_zarojelek", b"union(" + b"(" * (10 * MB) + b"\n")
    yield Eset("hosszu_sor_operandus", kis + b"union(A," + b"B" * (10 * MB) + b")\n")
    yield Eset("millio_ures_sor", b"\n" * 1_000_000 + kis + b"\n" * 1_000_000 + b"union(A,B)\n",
               vege=b"unioABx,y\n1,'a'\n2,'b'\n3,'c'\n")

    oszlopok = [b"c%d" % i for i in range(10_000)]
    szeles = tabla(b"W(" + b",".join(oszlopok) + b")",
                   [b",".join(b"%d" % (i * j) for j in range(10_000)) for i in range(50)])
    yield Eset("fejlec_10000_oszlop", szeles +
               b"project(W," + b",".join(reversed(oszlopok)) + b")\n" +
               b"select(W,EQ(c9999,9999))\nunion(W,W)\nminus(W,W)\n" +
               b"rename(W,V(" + b",".join(b"d%d" % i for i in range(10_000)) + b"))\n")

    hosszu = b"T" + b"n" * MB
    yield Eset("nev_1mb", tabla(hosszu + b"(a)", [b"1", b"2"]) +
               b"union(%s,%s)\nproject(%s,a)\nselect(%s,EQ(a,1))\nproduct(%s,%s)\nrename(%s,M(b))\nM\n"
               % ((hosszu,) * 7), nevek_mb=20)
    yield Eset("attributum_1mb", tabla(b"R(" + b"a" * MB + b")", [b"1"]) +
               b"project(R," + b"a" * MB + b")\nselect(R,EQ(" + b"a" * MB + b",1))\n", nevek_mb=10)

    # Result names embed their operands' names, sharing them: depth costs
    # memory linear in the script.
    mely = 100_000
    yield Eset("mely_elso_helyen", kis + b"union(" * mely + b"A" + b",B)" * mely + b"\n")
    yield Eset("mely_masodik_helyen", kis + b"union(A," * mely + b"B" + b")" * mely + b"\n")
    yield Eset("mely_kivalasztas", kis + b"select(" * mely + b"A" + b",EQ(x,1))" * mely + b"\n",
               vege=b"\n1,'a'\n")
    yield Eset("mely_vetites", kis + b"project(" * mely + b"A" + b",y,x)" * mely + b"\n")
    yield Eset("mely_vegyes", kis + b"minus(union(select(" * (mely // 3) + b"A" +
               b",EQ(x,1)),B),B)" * (mely // 3) + b"\n")
    yield Eset("mely_ismeretlen_tabla", kis + b"union(" * mely + b"X" + b",B)" * mely + b"\n",
               vege=b"Nincs ilyen t\xe1bla: X\n")
    yield Eset("mely_ketszer", kis + (b"union(" * mely + b"A" + b",B)" * mely + b"\n") * 2)

    t = tabla(b"T(a,b)", [b"'x',1", b"'y',2", b"'x',3"])
    n = 100_000
    yield Eset("nem_lanc", t + b"select(T," + b"NOT(" * (n + 1) + b"EQ(a,'x')" + b")" * (n + 1) + b")\n",
               nevek_mb=2, vege=b"'y',2\n")
    yield Eset("es_lanc_jobbra", t + b"select(T," + b"AND(NEQ(b,9)," * n + b"EQ(a,'x')" + b")" * n + b")\n",
               nevek_mb=4, vege=b"'x',1\n'x',3\n")
    yield Eset("es_lanc_balra", t + b"select(T," + b"AND(" * n + b"EQ(a,'x')" + b",NEQ(b,9))" * n + b")\n",
               nevek_mb=4, vege=b"'x',1\n'x',3\n")
    yield Eset("vagy_lanc_hibas", t + b"select(T," + b"OR(EQ(b,1)," * n + b")" * n + b")\n", nevek_mb=4)

    yield Eset("zarojel_vihar", kis + b"\n".join([
        b"(" * MB, b")" * MB, b"," * MB, b"union(" * 100_000, b"union(A," * 100_000,
        b"select(A," + b"(" * 100_000 + b")", b"select(A,EQ(x," + b"(" * 100_000 + b"))",
        b"select(A," + b"NOT" * 100_000 + b")", b"rename(A," + b"(" * 100_000 + b")",
        bytes(r.choice(b"(),AB") for _ in range(MB)),
        b"project(A," + b"," * 100_000 + b")"]) + b"\n", nevek_mb=20)

    sorok = [b"1", b"2," + b",".join(b"%d" % i for i in range(10_000)), b"3,4", b"'x'"]
    yield Eset("szeles_es_keskeny_sorok", tabla(b"R(a,b,c)", sorok * 100) + tabla(b"S(a)", sorok) +
               b"R\nunion(R,S)\nunion(S,R)\nminus(R,S)\nproduct(S,S)\nproject(R,c,a)\n"
               b"select(R,EQ(c,''))\nselect(S,GT(a,'x'))\n")

    yield Eset("atnevezes_egy_nevre", b"".join(tabla(b"T%d(a)" % i, [b"%d" % i]) for i in range(100_000)) +
               b"".join(b"rename(T%d,X)\n" % i for i in reversed(range(100_000))) + b"X\n",
               vege=b"XX\n0\n")
    yield Eset("sok_tabla", b"".join(tabla(b"T%d(a)" % i, [b"%d" % i]) for i in range(100_000)) +
               b"".join(b"union(T%d,T%d)\n" % (i, i + 1) for i in range(0, 100_000, 7)))


# The address space a run under a limit may take: room for the program and
# its small tables, far too little for any of the lines below.
KORLAT = 200 * MB
NINCS_MEMORIA = b"Nincs el\xe9g mem\xf3ria ehhez a kifejez\xe9shez\n"
MEMORIA_HIBA = b"Nem minden kifejez\xe9shez volt el\xe9g mem\xf3ria!"
TUL_NAGY = b"Az input file t\xfal nagy, nem f\xe9r a mem\xf3ri\xe1ba!"


def korlatos_esetek():
    """(name, script, the output after the echo): a small table's line, a
    line that cannot fit, and more small lines, whose results must be
    exactly those of a run without the limit."""
    n = 6000
    nagyok = (tabla(b"R(a)", [b"%d" % i for i in range(n)]) + tabla(b"S(b)", [b"%d" % i for i in range(n)]) +
              tabla(b"K(a,k)", [b"%d,0" % i for i in range(n)]) + tabla(b"L(b,l)", [b"%d,0" % i for i in range(n)]))
    t = tabla(b"T(x)", [b"1"])
    elotte, utana = b"T\n", b"project(T,x)\nT\n"
    kis_eredmenyek = (b"Tx\n1\n", b"vetitTxx\n1\nTx\n1\n")
    for nev, sor in [
        # 36 million combinations of one key, kept one by one.
        ("korlat_kivalasztas", b"select(product(K,L),EQ(k,l))"),
        ("korlat_vetites", b"select(project(product(R,S),b,a),NEQ(a,b))"),
    ]:
        yield nev, t + nagyok + elotte + sor + b"\n" + utana, kis_eredmenyek[0] + NINCS_MEMORIA + kis_eredmenyek[1]
    # The tables a failed line built on its way are released with it: a
    # later line that names one finds none, and an expression builds it again.
    yield ("korlat_reszeredmeny", t + nagyok + b"union(project(T,x),project(product(R,S),b,a))\nvetitTx\nproject(T,x)\n",
           NINCS_MEMORIA + b"Nincs ilyen t\xe1bla: vetitTx\nvetitTxx\n1\n")


def szeles_vetites():
    """A projection of 6 MB of rows, which takes no memory of its own; the
    room that 40 threads would render it in does not fit under the limit."""
    return (tabla(b"T(x)", [b"1"]) + tabla(b"W(p,q)", [b"%07d,%07d" % (i, i) for i in range(400_000)]) +
            b"T\nproject(W,q)\nproject(T,x)\n")


def szorzatos_halmazmuveletek():
    """Union, difference and projection over products of 1,500 x 1,500
    rows, which read the products as they are produced and so fit in far
    less memory than their 77 MB of output."""
    n = 1500
    return (tabla(b"T(x)", [b"1"]) + tabla(b"R(a)", [b"%d" % i for i in range(n)]) +
            tabla(b"S(b)", [b"%d" % i for i in range(n)]) +
            b"minus(product(R,S),T)\nunion(T,product(R,S))\nunion(product(R,S),T)\nminus(T,product(R,S))\n"
            b"project(product(R,S),b,a)\n")


def korlatozva(relalg, be, ki, korlat, szalak=None):
    """Runs relalg with its address space limited, on `szalak` threads when
    given: exit code and console."""
    def korlatoz():
        resource.setrlimit(resource.RLIMIT_AS, (korlat, korlat))
    env = dict(os.environ)
    if szalak is not None:
        env["RELALG_THREADS"] = str(szalak)
    p = subprocess.run([relalg, be, ki], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                       preexec_fn=korlatoz, env=env, timeout=IDO_KORLAT)
    return p.returncode, p.stdout


def memoriakorlat(relalg, mappa):
    """The runs under an address-space limit; the number that failed."""
    be, ki = os.path.join(mappa, "be.txt"), os.path.join(mappa, "ki.txt")
    hibak = 0
    for nev, szkript, vart in korlatos_esetek():
        with open(be, "wb") as f:
            f.write(szkript)
        kod, konzol = korlatozva(relalg, be, ki, KORLAT)
        with open(ki, "rb") as f:
            kimenet = f.read()
        gondok = []
        if (kod, konzol) != (4, MEMORIA_HIBA):
            gondok.append("exit code %d, console %r" % (kod, konzol[:200]))
        if kimenet != visszhang(szkript) + vart:
            gondok.append("output after the echo %r, expected %r" % (kimenet[len(visszhang(szkript)):][:300], vart))
        hibak += jelentes(nev, gondok)
    hibak += korlat_nelkul_is("korlat_szorzatos_halmazok", relalg, be, ki, szorzatos_halmazmuveletek(), 24 * MB)
    # The room is asked for before the table's first line is written; without
    # it, one thread renders the table, as without the limit.
    hibak += korlat_nelkul_is("korlat_rajzolas_helye", relalg, be, ki, szeles_vetites(), KORLAT, 40)
    # A script larger than the whole limit.
    with open(be, "wb") as f:
        f.write(b"T(x)\n" + b"1\n" * (32 * MB) + b"\nT\n")
    os.remove(ki)
    kod, konzol = korlatozva(relalg, be, ki, 48 * MB)
    gondok = []
    if (kod, konzol) != (5, TUL_NAGY):
        gondok.append("exit code %d, console %r" % (kod, konzol[:200]))
    if os.path.exists(ki):
        gondok.append("an output file was made")
    hibak += jelentes("korlat_tul_nagy_szkript", gondok)
    return hibak


def korlat_nelkul_is(nev, relalg, be, ki, szkript, korlat, szalak=None):
    """A script that fits under the limit: exit code 0, and the output of a
    run without it. Whether it failed."""
    with open(be, "wb") as f:
        f.write(szkript)
    korlatozva(relalg, be, ki, resource.RLIM_INFINITY, szalak)
    with open(ki, "rb") as f:
        korlat_nelkul = f.read()
    kod, konzol = korlatozva(relalg, be, ki, korlat, szalak)
    with open(ki, "rb") as f:
        kimenet = f.read()
    gondok = []
    if (kod, konzol) != (0, b""):
        gondok.append("exit code %d, console %r" % (kod, konzol[:200]))
    if kimenet != korlat_nelkul:
        gondok.append("the output differs from the one without a limit")
    return jelentes(nev, gondok)


def jelentes(nev, gondok):
    print("%-26s %s" % (nev, "FAIL" if gondok else "ok"))
    for g in gondok:
        print("    " + g)
    return bool(gondok)


def visszhang(szkript):
    if szkript.startswith(b"\xef\xbb\xbf"):
        szkript = szkript[3:]
    return szkript.replace(b"\r\n", b"\n") + b"\n"


def futtat(relalg, be, ki):
    """Runs relalg through a small intermediate process of this script, so
    that its peak memory is its own: a child's recorded peak also counts
    the process it was forked from."""
    kesz = subprocess.run([sys.executable, __file__, "--meres", relalg, be, ki],
                          stdout=subprocess.PIPE, check=True, timeout=IDO_KORLAT).stdout
    fej, konzol = kesz.split(b"\n", 1)
    kod, csucs = map(int, fej.split())
    return kod, konzol, csucs


def meres(relalg, be, ki):
    with subprocess.Popen([relalg, be, ki], stdout=subprocess.PIPE, stderr=subprocess.STDOUT) as p:
        konzol = p.stdout.read()
        _, allapot, hasznalat = os.wait4(p.pid, 0)
        p.returncode = os.waitstatus_to_exitcode(allapot)
    sys.stdout.buffer.write(b"%d %d\n" % (p.returncode, hasznalat.ru_maxrss * 1024) + konzol)


def main():
    if len(sys.argv) == 5 and sys.argv[1] == "--meres":
        meres(*sys.argv[2:])
        return
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("relalg")
    ap.add_argument("--sanitized", action="store_true")
    ap.add_argument("--only")
    args = ap.parse_args()
    csak = set(args.only.split(",")) if args.only else None

    hibak = 0
    with tempfile.TemporaryDirectory() as mappa:
        be, ki = os.path.join(mappa, "be.txt"), os.path.join(mappa, "ki.txt")
        for eset in esetek():
            if csak and eset.nev not in csak:
                continue
            with open(be, "wb") as f:
                f.write(eset.szkript)
            kimenetek = []
            for _ in range(1 if args.sanitized else 2):
                try:
                    kod, konzol, csucs = futtat(args.relalg, be, ki)
                except subprocess.TimeoutExpired:
                    sys.exit("%s: relalg did not finish within %d s" % (eset.nev, IDO_KORLAT))
                with open(ki, "rb") as f:
                    kimenetek.append(f.read())
            kimenet = kimenetek[0]
            megengedett = 64 * MB + 8 * len(eset.szkript) + 2 * len(kimenet) + eset.nevek_mb * MB
            gondok = []
            if kod != 0 or konzol:
                gondok.append("exit code %d, console %r" % (kod, konzol[:200]))
            if not kimenet.startswith(visszhang(eset.szkript)):
                gondok.append("the output does not open with the script's echo")
            if eset.vege is not None and not kimenet.endswith(eset.vege):
                gondok.append("the output ends with %r, expected %r" % (kimenet[-200:], eset.vege))
            if kimenetek[-1] != kimenet:
                gondok.append("a second run wrote other bytes")
            if not args.sanitized and csucs > megengedett:
                gondok.append("peak memory %.0f MiB, allowed %.0f MiB" % (csucs / MB, megengedett / MB))
            print("%-26s %s  script %7.1f MiB  output %7.1f MiB  peak %6.0f MiB" % (
                eset.nev, "FAIL" if gondok else "ok  ", len(eset.szkript) / MB, len(kimenet) / MB, csucs / MB))
            for g in gondok:
                print("    " + g)
            hibak += bool(gondok)
        if not args.sanitized and not csak:
            hibak += memoriakorlat(args.relalg, mappa)
    sys.exit(1 if hibak else 0)


if __name__ == "__main__":
    main()
