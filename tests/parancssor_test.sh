#!/usr/bin/env bash
# The program as a user starts it: names from the command line or the
# console prompt, exit codes and console messages, and the file faults that
# must never pass for success or damage the input.
#   parancssor_test.sh RELALG
set -u
relalg=$1
tests=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
cd "$work" || exit 1

. "$tests/parancssor_kozos.sh"

# Command line: two names, extra arguments ignored.
expect "two arguments" 0 "" "$relalg" in.txt out.txt
output_is "two arguments" out.txt
expect "three arguments" 0 "" "$relalg" in.txt out3.txt extra
output_is "three arguments" out3.txt

# Console prompt: the two names are echoed with nothing between them.
console=$(printf 'in.txt out4.txt\n' | "$relalg")
rc=$?
[ "$rc" = 0 ] || fail "prompt: exit code $rc"
[ "$console" = "${prompt}in.txtout4.txt" ] || fail "prompt: console $(printf %q "$console")"
output_is "prompt" out4.txt
console=$(printf 'in.txt\n  out5.txt' | "$relalg" ignored.txt)
[ "$console" = "${prompt}in.txtout5.txt" ] || fail "one argument: console $(printf %q "$console")"
output_is "one argument" out5.txt

# Console input that ends before two names leaves the missing ones empty.
console=$(printf 'in.txt' | "$relalg")
rc=$?
[ "$rc" = 2 ] || fail "one typed name: exit code $rc, expected 2"
[ "$console" = "${prompt}in.txt${output_msg}" ] || fail "one typed name: console $(printf %q "$console")"
console=$("$relalg" </dev/null)
rc=$?
[ "$rc" = 1 ] || fail "no typed name: exit code $rc, expected 1"
[ "$console" = "${prompt}${input_msg}" ] || fail "no typed name: console $(printf %q "$console")"

# An input that cannot be read touches no output file.
expect "missing input" 1 "$input_msg" "$relalg" nincs.txt new.txt
[ -e new.txt ] && fail "missing input: output file created"
mkdir dir.txt
printf 'keep' >kept.txt
expect "input is a directory" 1 "$input_msg" "$relalg" dir.txt kept.txt
[ "$(cat kept.txt)" = keep ] || fail "input is a directory: output file changed"
if [ "$(id -u)" != 0 ]; then
  printf 'A(x)\n' >locked.txt
  chmod 000 locked.txt
  expect "unreadable input" 1 "$input_msg" "$relalg" locked.txt kept.txt
  [ "$(cat kept.txt)" = keep ] || fail "unreadable input: output file changed"
fi

# Inputs that are not mapped but read: an empty file, a pipe, a FIFO.
: >empty.txt
expect "empty input" 0 "" "$relalg" empty.txt empty.out
[ "$(od -An -c empty.out | tr -d ' ')" = '\n' ] || fail "empty input: output $(od -An -c empty.out)"
console=$(cat in.txt | "$relalg" /dev/stdin piped.out 2>&1)
rc=$?
[ "$rc" = 0 ] && [ -z "$console" ] || fail "pipe as input: exit code $rc, console $(printf %q "$console")"
output_is "pipe as input" piped.out
if mkfifo fifo.txt 2>/dev/null; then
  (cat in.txt >fifo.txt &)
  expect "FIFO as input" 0 "" timeout 20 "$relalg" fifo.txt fifo.out
  output_is "FIFO as input" fifo.out
fi

# A script larger than the address space may hold is too large, mapped or
# read (not under AddressSanitizer, which cannot start in a small address
# space).
if [ -z "${RELALG_SANITIZED:-}" ]; then
  truncate -s 3G huge.txt
  console=$(ulimit -v 1048576; "$relalg" huge.txt huge.out 2>&1)
  rc=$?
  [ "$rc" = 5 ] || fail "script larger than the address space: exit code $rc, expected 5"
  [ "$console" = "$too_large_msg" ] || fail "script larger than the address space: console $(printf %q "$console")"

  # A join too large for the memory left fails alone, whatever the number of
  # threads that walk it: its line shows the message, the line after it its
  # table, and the run ends with exit code 4. Every row has the same key, so
  # all 576 million combinations are kept.
  rows=$(seq 0 23999 | sed 's/$/,0/')
  printf 'R(a,k)\n%s\n\nS(b,l)\n%s\n\nselect(product(R,S),EQ(k,l))\nS' "$rows" "$rows" >join.txt
  printf '%s\nNincs el\xe9g mem\xf3ria ehhez a kifejez\xe9shez\nSb,l\n%s\n' "$(cat join.txt)" "$rows" >join.expected
  for threads in 1 2 7; do
    console=$(ulimit -v 1048576; RELALG_THREADS=$threads timeout 60 "$relalg" join.txt join.out 2>&1)
    rc=$?
    [ "$rc" = 4 ] || fail "join too large for memory on $threads threads: exit code $rc, expected 4"
    [ "$console" = "$memory_msg" ] ||
      fail "join too large for memory on $threads threads: console $(printf %q "$console")"
    cmp -s join.out join.expected || fail "join too large for memory on $threads threads: output differs"
  done
fi

# An output that is the input file itself, by any name, is refused.
ln -s in.txt link.txt
ln in.txt hard.txt
for same in in.txt ./in.txt link.txt hard.txt "$work/in.txt"; do
  expect "output $same is the input" 2 "$output_msg" "$relalg" in.txt "$same"
  [ "$(cat in.txt)" = "$(printf 'A(x)\n1\n\nA')" ] || fail "output $same is the input: input damaged"
done
ln -s nowhere.txt dangling.txt
expect "output through a dangling link" 0 "" "$relalg" in.txt dangling.txt
output_is "output through a dangling link" nowhere.txt

# An output that cannot be opened.
expect "output in a missing directory" 2 "$output_msg" "$relalg" in.txt nodir/out.txt
expect "output is a directory" 2 "$output_msg" "$relalg" in.txt dir.txt
expect "empty output name" 2 "$output_msg" "$relalg" in.txt ""

# A write error is not a success.
if [ -w /dev/full ]; then
  expect "full device" 3 "$write_msg" "$relalg" in.txt /dev/full
fi

# On a terminal whose locale is UTF-8 the console texts are UTF-8.
if command -v script >/dev/null && [ -w /dev/full ]; then
  console=$(LC_ALL=C.UTF-8 script -qec "'$relalg' in.txt /dev/full" /dev/null </dev/null)
  [ "$console" = $'Az output filet nem tudom \xc3\xadrni!' ] ||
    fail "UTF-8 terminal: console $(printf %q "$console")"
  console=$(env -u LC_ALL -u LC_CTYPE LANG=hu_HU.UTF-8 script -qec "'$relalg' in.txt /dev/full" /dev/null </dev/null)
  [ "$console" = $'Az output filet nem tudom \xc3\xadrni!' ] ||
    fail "UTF-8 terminal by LANG: console $(printf %q "$console")"
  console=$(LC_ALL=C script -qec "'$relalg' in.txt /dev/full" /dev/null </dev/null)
  [ "$console" = "$write_msg" ] || fail "other terminal: console $(printf %q "$console")"
fi

[ "$failures" = 0 ] && echo "all command-line checks passed"
[ "$failures" = 0 ]
