#!/usr/bin/env python3
"""The number of threads never changes a byte.

    szalak_test.py RELALG RELALG_KIS_DARABOK THREADS REPO

RELALG_KIS_DARABOK is relalg built to cut its scans into pieces of a row or
two, so that small scripts take the threads' path. Run with RELALG_THREADS
set to THREADS, it must give what relalg gives on one thread: the output
file's bytes, the exit code and the console text, on every golden script,
every fuzzing regression, every example, and on generated scripts
(osszevetes/osszevet.py).
"""

import glob
import os
import subprocess
import sys
import tempfile

IDOKORLAT = 60  # seconds a single run may take


def futtat(relalg: str, szkript: str, szalak: int, munka: str) -> tuple[bytes, int, bytes]:
    ki = os.path.join(munka, "ki")
    if os.path.exists(ki):
        os.unlink(ki)
    env = dict(os.environ, RELALG_THREADS=str(szalak))
    p = subprocess.run([relalg, szkript, ki], env=env, capture_output=True, stdin=subprocess.DEVNULL,
                       timeout=IDOKORLAT)
    tartalom = open(ki, "rb").read() if os.path.exists(ki) else b""
    return tartalom, p.returncode, p.stdout + p.stderr


def szkriptek(repo: str) -> list[str]:
    minták = ["tests/golden/*.in", "fuzz/regressziok/*", "examples/*.txt", "examples/readme/*.txt"]
    return sorted(f for m in minták for f in glob.glob(os.path.join(repo, m)) if os.path.isfile(f))


def main() -> int:
    relalg, kis_darabok, szalak, repo = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
    hibak = 0
    with tempfile.TemporaryDirectory() as munka:
        fajlok = szkriptek(repo)
        for szkript in fajlok:
            if futtat(relalg, szkript, 1, munka) != futtat(kis_darabok, szkript, szalak, munka):
                print(f"FAIL: {os.path.relpath(szkript, repo)} differs with {szalak} threads")
                hibak += 1
    print(f"{len(fajlok) - hibak} of {len(fajlok)} scripts the same with {szalak} threads")
    env = dict(os.environ, RELALG_THREADS=str(szalak))
    generalt = subprocess.run([sys.executable, os.path.join(repo, "tests", "osszevetes", "osszevet.py"),
                               relalg, kis_darabok, "--scripts", "600", "--kind", "all",
                               "--seed", str(20261215 + szalak)], env=env, timeout=500)
    return 1 if hibak or generalt.returncode else 0


if __name__ == "__main__":
    sys.exit(main())
