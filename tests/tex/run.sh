#!/usr/bin/env bash
# relalg-tex's documents against golden files: the shipped example in both
# formats, and a script of names and cells that LaTeX and Markdown treat
# specially (with the options after the script's name, and -o).
# Usage: run.sh RELALG_TEX SOURCE_DIR
set -euo pipefail
tex=$1
src=$2
here=$src/tests/tex
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

check() {  # check GOLDEN FILE: FILE must hold GOLDEN's bytes
  if ! cmp -s "$here/$1" "$2"; then
    echo "relalg-tex's output differs from tests/tex/$1:"
    diff "$here/$1" "$2" | head -n 40
    failed=1
  fi
}

"$tex" "$src/examples/pelda.txt" >"$work/pelda.tex"
check pelda.tex "$work/pelda.tex"
"$tex" --markdown "$src/examples/pelda.txt" >"$work/pelda.md"
check pelda.md "$work/pelda.md"
"$tex" "$here/kulonleges.txt" --fragment --rows 2 >"$work/kulonleges.tex"
check kulonleges.tex "$work/kulonleges.tex"
"$tex" --rows 2 "$here/kulonleges.txt" --markdown -o "$work/kulonleges.md"
check kulonleges.md "$work/kulonleges.md"

# A command line it cannot follow gives 2, a script it cannot read 1.
rc=0
"$tex" --rows x "$here/kulonleges.txt" >/dev/null 2>&1 || rc=$?
[ "$rc" = 2 ] || { echo "--rows x: exit code $rc, not 2"; failed=1; }
rc=0
"$tex" "$work/nincs.txt" >/dev/null 2>&1 || rc=$?
[ "$rc" = 1 ] || { echo "a missing script: exit code $rc, not 1"; failed=1; }
exit $failed
