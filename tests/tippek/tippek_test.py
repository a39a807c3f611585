#!/usr/bin/env python3
"""relalg-hints: the table of cases in esetek.json (one script per kind and
the traps), the program's texts on the shipped and golden scripts against
szkriptek.out, and its command line: options on either side of the script,
the language from LANG, and its exit codes.

usage: tippek_test.py RELALG_HINTS SOURCE_DIR
"""
import json
import os
import re
import subprocess
import sys
import tempfile
from pathlib import Path

HINTS = sys.argv[1]
ROOT = Path(sys.argv[2])
HERE = Path(__file__).resolve().parent
TIME_LIMIT = 60  # seconds for one run of the program on a small script

failures = []


def run(args, lang='C.UTF-8', cwd=None):
    env = dict(os.environ, LANG=lang)
    return subprocess.run([HINTS, *args], capture_output=True, env=env, cwd=cwd, timeout=TIME_LIMIT)


def script_bytes(case):
    text = '\n'.join(case['script']) + '\n'
    utf8 = case.get('utf8') or text.startswith('\ufeff')
    return text.encode('utf-8' if utf8 else 'cp1250')


def check_every_kind_has_a_case(cases):
    header = (ROOT / 'src' / 'diagnozis.h').read_text(encoding='utf-8')
    kinds = set(re.findall(r'SOR\(\w+, "([a-z0-9-]+)"\)', header))
    shown = {kind for case in cases['kinds'] for _, _, kind in case['expect']}
    for kind in sorted(kinds - shown):
        failures.append(f'no script in esetek.json shows the kind {kind}')


def check_cases(folder):
    cases = json.loads((HERE / 'esetek.json').read_text(encoding='utf-8'))
    check_every_kind_has_a_case(cases)
    for group in ('kinds', 'traps'):
        for number, case in enumerate(cases[group]):
            path = Path(folder) / f'{group}{number}.txt'
            path.write_bytes(script_bytes(case))
            result = run(['--json', str(path)])
            got = sorted([d['line'], d['column'], d['kind']] for d in json.loads(result.stdout))
            expected = sorted(case['expect'])
            if got != expected:
                failures.append(f'{group} {case["script"]}: got {got}, expected {expected}')
            if result.returncode != (1 if expected else 0):
                failures.append(f'{group} {case["script"]}: exit code {result.returncode}')


def check_scripts():
    """The texts on every shipped example and golden script, in both
    languages, against szkriptek.out."""
    scripts = sorted(str(p.relative_to(ROOT)) for p in
                     [*ROOT.glob('examples/*.txt'), *ROOT.glob('examples/readme/*.txt'),
                      *ROOT.glob('tests/golden/*.in')])
    got = []
    for script in scripts:
        for lang in ('en', 'hu'):
            got.append(run(['--lang', lang, script], cwd=ROOT).stdout.decode('utf-8'))
    expected = (HERE / 'szkriptek.out').read_text(encoding='utf-8')
    if ''.join(got) != expected:
        (Path.cwd() / 'szkriptek.out.actual').write_text(''.join(got), encoding='utf-8')
        failures.append('the texts on the shipped and golden scripts differ from szkriptek.out '
                        '(the actual output is in szkriptek.out.actual in the current folder)')


def check_command_line(folder):
    script = Path(folder) / 'egy.txt'
    script.write_bytes(b'R(a)\n1\n\nproject(R,a))\n')
    clean = ROOT / 'examples' / 'pelda.txt'
    cases = [
        # arguments, LANG, exit code, what standard output must hold
        ([str(clean)], 'C', 0, ''),
        ([str(script)], 'C', 1, f'{script}:4:13: text-after-end: The expression ended here'),
        (['--json', str(script)], 'C', 1, '[{"line":4,"column":13,"kind":"text-after-end"'),
        ([str(script), '--json'], 'C', 1, '[{"line":4,"column":13,"kind":"text-after-end"'),
        ([str(script)], 'hu_HU.UTF-8', 1, 'A kifejezés itt véget ért'),
        ([str(script), '--lang', 'en'], 'hu_HU.UTF-8', 1, 'The expression ended here'),
        (['--lang', 'hu', str(script)], 'en_US.UTF-8', 1, 'A kifejezés itt véget ért'),
        ([str(Path(folder) / 'nincs.txt')], 'C', 2, ''),
        ([str(folder)], 'C', 2, ''),
        ([], 'C', 2, ''),
        (['--lang', 'de', str(script)], 'C', 2, ''),
        (['--bogus', str(script)], 'C', 2, ''),
        ([str(script), str(script)], 'C', 2, ''),
    ]
    for args, lang, code, holds in cases:
        result = run(args, lang)
        out = result.stdout.decode('utf-8')
        if result.returncode != code or holds not in out or (holds == '' and out != ''):
            failures.append(f'{args} with LANG={lang}: exit code {result.returncode}, output {out!r}')


with tempfile.TemporaryDirectory() as folder:
    check_cases(folder)
    check_command_line(folder)
check_scripts()
for failure in failures:
    print('FAIL:', failure)
print(f'relalg-hints: {"failed" if failures else "passed"}')
sys.exit(1 if failures else 0)
