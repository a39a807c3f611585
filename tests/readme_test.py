#!/usr/bin/env python3
"""The documents' examples are the program's own output, and their links lead
somewhere.

    readme_test.py RELALG REPO

The documents are README.md, ARCHITECTURE.md and every docs/*.md. Every
`<!-- pelda: PATH -->` in them (PATH from the repository's top) is followed
by two fenced blocks: the script PATH holds, and what the program appends to
the script's copy. PATH must exist, both blocks must be the files' text (read
as Windows-1250), PATH.out next to PATH must be exactly what RELALG writes
for PATH, and every example file of examples/readme/ must be shown in some
document. examples/pelda.txt must give examples/pelda.out.

Every relative link of a document must lead to a file or folder that exists,
and a link with a #fragment to a heading of its Markdown file.
"""
import functools
import pathlib
import re
import subprocess
import sys
import tempfile

IDO_KORLAT = 60

JELOLO = re.compile(r"^<!-- pelda: (\S+) -->$", re.M)
# After a marker: an empty line, the script's block, any text, the output's block.
BLOKKOK = re.compile(r"\n\n```\n(.*?)```\n.*?```\n(.*?)```", re.S)
KODBLOKK = re.compile(r"^```.*?^```", re.S | re.M)
SORON_BELULI_KOD = re.compile(r"`[^`\n]*`")
HIVATKOZAS = re.compile(r"\[[^\]]*\]\(([^)\s]+)\)")
CIMSOR = re.compile(r"^#{1,6} +(.*?) *#* *$", re.M)


def dokumentumok(repo):
    return [repo / "README.md", repo / "ARCHITECTURE.md"] + sorted((repo / "docs").glob("*.md"))


def lefuttat(relalg, szkript):
    with tempfile.TemporaryDirectory() as mappa:
        ki = pathlib.Path(mappa) / "ki.txt"
        subprocess.run([relalg, str(szkript), str(ki)], check=True, timeout=IDO_KORLAT)
        return ki.read_bytes()


def peldak(szoveg):
    """(path, script block, appended block) for every marker; the blocks are
    None when the marker is not followed by two fenced blocks before the next
    marker."""
    jelolok = list(JELOLO.finditer(szoveg))
    for jelolo, kovetkezo in zip(jelolok, jelolok[1:] + [None]):
        szakasz = szoveg[jelolo.end():kovetkezo.start() if kovetkezo else len(szoveg)]
        blokkok = BLOKKOK.match(szakasz)
        yield (jelolo.group(1), *(blokkok.groups() if blokkok else (None, None)))


def pelda_hibai(relalg, repo, utvonal, szkript_blokk, hozzafuzott_blokk):
    szkript = repo / utvonal
    if not szkript.is_file():
        return [f"{utvonal}: no such example file"]
    if szkript_blokk is None:
        return [f"{utvonal}: the marker is not followed by the script's and the output's blocks"]
    kimenet = szkript.with_suffix(".out").read_bytes()
    hibak = []
    if lefuttat(relalg, szkript) != kimenet:
        hibak.append(f"{utvonal}: the program writes other bytes than {szkript.with_suffix('.out').name}")
    if szkript_blokk != szkript.read_bytes().decode("cp1250"):
        hibak.append(f"{utvonal}: the document shows another script")
    hozzafuzott = kimenet[len(szkript.read_bytes()) + 1:].decode("cp1250")
    if hozzafuzott_blokk != hozzafuzott:
        hibak.append(f"{utvonal}: the document shows another output:\n{hozzafuzott}")
    return hibak


@functools.cache
def horgonyok(dokumentum):
    """The anchors of a Markdown file's headings, as GitHub makes them."""
    szoveg = KODBLOKK.sub("", dokumentum.read_text(encoding="utf-8"))
    eddig = {}
    for cim in CIMSOR.findall(szoveg):
        alap = re.sub(r"[^\w\- ]", "", cim.lower()).replace(" ", "-")
        n = eddig.get(alap, 0)
        eddig[alap] = n + 1
    return frozenset(alap if i == 0 else f"{alap}-{i}" for alap, n in eddig.items() for i in range(n))


def hivatkozas_hibai(repo, dokumentum, szoveg):
    szoveg = SORON_BELULI_KOD.sub("", KODBLOKK.sub("", szoveg))
    nev = dokumentum.relative_to(repo)
    hibak = []
    for cel in HIVATKOZAS.findall(szoveg):
        if re.match(r"[a-z]+:", cel):
            continue
        utvonal, _, horgony = cel.partition("#")
        fajl = (dokumentum.parent / utvonal).resolve() if utvonal else dokumentum.resolve()
        if not fajl.exists():
            hibak.append(f"{nev}: the link {cel} leads to no file")
        elif horgony and (fajl.suffix != ".md" or horgony not in horgonyok(fajl)):
            hibak.append(f"{nev}: the link {cel} leads to no heading")
    return hibak


def main():
    relalg, repo = sys.argv[1], pathlib.Path(sys.argv[2])
    hibak = []
    mutatott = set()
    for dokumentum in dokumentumok(repo):
        szoveg = dokumentum.read_text(encoding="utf-8")
        for utvonal, szkript_blokk, hozzafuzott_blokk in peldak(szoveg):
            mutatott.add((repo / utvonal).resolve())
            hibak += pelda_hibai(relalg, repo, utvonal, szkript_blokk, hozzafuzott_blokk)
        hibak += hivatkozas_hibai(repo, dokumentum, szoveg)
    for pelda in sorted((repo / "examples" / "readme").glob("*.txt")):
        if pelda.resolve() not in mutatott:
            hibak.append(f"{pelda.relative_to(repo)} is shown in no document")
    if lefuttat(relalg, repo / "examples" / "pelda.txt") != (repo / "examples" / "pelda.out").read_bytes():
        hibak.append("examples/pelda.txt does not give examples/pelda.out")
    for hiba in hibak:
        print("FAIL:", hiba)
    print(f"{len(mutatott)} examples checked")
    sys.exit(1 if hibak else 0)


if __name__ == "__main__":
    main()
