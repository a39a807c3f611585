#!/usr/bin/env python3
"""The README's examples are the program's own output.

    readme_test.py RELALG REPO

Every `<!-- pelda: PATH -->` in README.md is followed by two fenced blocks:
the script PATH holds, and what the program appends to the script's copy.
Both must be the files' text (read as Windows-1250), PATH.out next to PATH
must be exactly what RELALG writes for PATH, and every example file must be
shown. examples/pelda.txt must give examples/pelda.out.
"""
import pathlib
import re
import subprocess
import sys
import tempfile

IDO_KORLAT = 60


def lefuttat(relalg, szkript):
    with tempfile.TemporaryDirectory() as mappa:
        ki = pathlib.Path(mappa) / "ki.txt"
        subprocess.run([relalg, str(szkript), str(ki)], check=True, timeout=IDO_KORLAT)
        return ki.read_bytes()


def peldak(readme):
    """(path, script block, appended block) for every example shown."""
    minta = re.compile(r"<!-- pelda: (\S+) -->\n\n```\n(.*?)```\n.*?```\n(.*?)```", re.S)
    return minta.findall(readme)


def main():
    relalg, repo = sys.argv[1], pathlib.Path(sys.argv[2])
    readme = (repo / "README.md").read_text(encoding="utf-8")
    hibak = []
    mutatott = set()
    for utvonal, szkript_blokk, hozzafuzott_blokk in peldak(readme):
        szkript = repo / utvonal
        mutatott.add(szkript.resolve())
        kimenet = szkript.with_suffix(".out").read_bytes()
        if lefuttat(relalg, szkript) != kimenet:
            hibak.append(f"{utvonal}: the program writes other bytes than {szkript.with_suffix('.out').name}")
        if szkript_blokk != szkript.read_bytes().decode("cp1250"):
            hibak.append(f"{utvonal}: README shows another script")
        hozzafuzott = kimenet[len(szkript.read_bytes()) + 1:].decode("cp1250")
        if hozzafuzott_blokk != hozzafuzott:
            hibak.append(f"{utvonal}: README shows another output:\n{hozzafuzott}")
    for pelda in sorted((repo / "examples" / "readme").glob("*.txt")):
        if pelda.resolve() not in mutatott:
            hibak.append(f"{pelda.relative_to(repo)} is not shown in README.md")
    if lefuttat(relalg, repo / "examples" / "pelda.txt") != (repo / "examples" / "pelda.out").read_bytes():
        hibak.append("examples/pelda.txt does not give examples/pelda.out")
    for hiba in hibak:
        print("FAIL:", hiba)
    print(f"{len(mutatott)} README examples checked")
    sys.exit(1 if hibak else 0)


if __name__ == "__main__":
    main()
