#!/usr/bin/env bash
# Runs relalg on one golden case and checks it byte for byte.
#   run.sh RELALG CASE
# CASE.in is the script and CASE.out the exact output file it must give.
# CASE.exit (default 0) and CASE.console (default: nothing) hold the exit
# code and the console text where they are the point of the case.
set -u
relalg=$1
case=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$relalg" "$case.in" "$work/out" >"$work/console" 2>&1
rc=$?

fail=0
want_rc=0
[ -f "$case.exit" ] && want_rc=$(cat "$case.exit")
if [ "$rc" != "$want_rc" ]; then
  echo "exit code $rc, expected $want_rc"
  fail=1
fi
if ! cmp -s "$case.out" "$work/out"; then
  echo "output file differs (- expected, + actual; cat -A notation):"
  diff -u <(cat -A "$case.out") <(cat -A "$work/out") | tail -n +3
  fail=1
fi
want_console=/dev/null
[ -f "$case.console" ] && want_console=$case.console
if ! cmp -s "$want_console" "$work/console"; then
  echo "console differs (- expected, + actual):"
  diff -u <(cat -A "$want_console") <(cat -A "$work/console") | tail -n +3
  fail=1
fi
exit $fail
