#!/usr/bin/env bash
# The Windows build, run under wine as on a Hungarian Windows (ANSI code page
# 1250, console code page 852): every golden case, the exit codes and the
# file faults, file names outside the ANSI code page, and the prompt, both on
# a console and with standard input and output redirected.
#   wine_test.sh RELALG_EXE
# Needs wine and the glibc locale sources (Debian packages wine, wine64,
# locales) and python3; a private wine prefix is made and removed again.
set -u
exe=$(realpath "$1")
tests=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
export WINEDEBUG=-all WINEPREFIX=$work/wine
trap 'wineserver -k 2>/dev/null; chmod -R u+w "$work"; rm -rf "$work"' EXIT
cd "$work" || exit 1

# A Hungarian locale for wine, built here so that the machine needs none.
mkdir locale
if ! localedef -i hu_HU -f UTF-8 locale/hu_HU.UTF-8; then
  echo "FAIL: cannot build the hu_HU.UTF-8 locale (Debian package: locales)"
  exit 1
fi
export LOCPATH=$work/locale

# Every start of the exe may take RUN_LIMIT seconds; one that hangs ends with
# a message on the console, which the failing check shows. Typed names come
# from the terminal, so the exe stays in the terminal's foreground.
RUN_LIMIT=60
relalg=$work/relalg
cat >"$relalg" <<EOF
#!/bin/sh
LC_ALL=hu_HU.UTF-8 timeout --foreground --kill-after=5 $RUN_LIMIT wine "$exe" "\$@"
rc=\$?
[ \$rc = 124 ] && echo "relalg.exe \$* did not finish under wine within $RUN_LIMIT s"
exit \$rc
EOF
chmod +x "$relalg"
# The first start makes the prefix, and says so.
if ! LC_ALL=hu_HU.UTF-8 timeout 300 wine wineboot --init >/dev/null 2>&1; then
  echo "FAIL: wine did not make its prefix (wineboot --init) within 300 s"
  exit 1
fi

mkdir run
cd run || exit 1
. "$tests/parancssor_kozos.sh"

# The exe runs on its own: it needs no DLL beyond those of Windows itself.
for dll in $(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/.*DLL Name: //p'); do
  case ${dll,,} in
    kernel32.dll | msvcrt.dll | shell32.dll | ucrtbase.dll | api-ms-win-crt-*) ;;
    *) fail "the exe needs $dll, which Windows does not bring" ;;
  esac
done

# Golden cases: the same bytes as the native build. On a loaded machine wine
# now and then fails to start a program at all (exit code 1, no output, no
# message: relalg never ends that way), so a failed case gets a second run;
# the first failure is shown either way.
golden=0
for case_in in "$tests"/golden/*.in; do
  case=${case_in%.in}
  if result=$(bash "$tests/golden/run.sh" "$relalg" "$case" 2>&1); then
    golden=$((golden + 1))
  elif echo "golden case $(basename "$case") failed once: $result" &&
    result=$(bash "$tests/golden/run.sh" "$relalg" "$case" 2>&1); then
    golden=$((golden + 1))
  else
    fail "golden case $(basename "$case"): $result"
  fi
done
echo "golden cases passed under wine: $golden"

# Exit codes and file faults, with the exact Windows-1250 bytes of a redirected console.
expect "two arguments" 0 "" "$relalg" in.txt out.txt
output_is "two arguments" out.txt
expect "missing input" 1 "$input_msg" "$relalg" nincs.txt new.txt
[ -e new.txt ] && fail "missing input: output file created"
mkdir dir.txt
expect "input is a directory" 1 "$input_msg" "$relalg" dir.txt out.txt
ln -s in.txt link.txt
ln in.txt hard.txt
for same in in.txt ./in.txt '.\in.txt' IN.TXT link.txt hard.txt "$PWD/in.txt" \
  "$(LC_ALL=hu_HU.UTF-8 timeout $RUN_LIMIT wine winepath -w in.txt)"; do
  expect "output $same is the input" 2 "$output_msg" "$relalg" in.txt "$same"
  [ "$(cat in.txt)" = "$(printf 'A(x)\n1\n\nA')" ] || fail "output $same is the input: input damaged"
done
expect "output in a missing directory" 2 "$output_msg" "$relalg" in.txt nodir/out.txt
expect "output is a directory" 2 "$output_msg" "$relalg" in.txt dir.txt
expect "empty output name" 2 "$output_msg" "$relalg" in.txt ""
expect "full device" 3 "$write_msg" "$relalg" in.txt /dev/full

# Names outside the ANSI code page as arguments; on the Unix side the files
# bear the UTF-8 names.
for name in hős 中; do
  cp in.txt "$name.txt"
  expect "argument $name.txt" 0 "" "$relalg" "$name.txt" "ki-$name.txt"
  output_is "argument $name.txt" "ki-$name.txt"
done

# Typed names on redirected input are bytes in the ANSI code page, echoed unchanged.
console=$(printf 'h\xf5s.txt ki\xf5.txt\n' | "$relalg")
rc=$?
[ "$rc" = 0 ] || fail "typed Windows-1250 names: exit code $rc"
[ "$console" = "${prompt}"$'h\xf5s.txtki\xf5.txt' ] ||
  fail "typed Windows-1250 names: console $(printf %q "$console")"
output_is "typed Windows-1250 names" kiő.txt
expect "no typed name" 1 "${prompt}${input_msg}" "$relalg"

# On a console the texts are characters: the terminal shows them in UTF-8,
# whatever the console's code page, and typed names may hold any letter.
on_console() { # on_console LINE COMMAND...: the terminal's text, without control sequences
  local line=$1
  shift
  python3 "$tests/terminalon.py" --type "$line" -- "$@" | sed -E 's/\x1b\[[0-9;?]*[A-Za-z]//g'
  return "${PIPESTATUS[0]}"
}
utf8_prompt='Kérek paraméterbe először input és másodszor output file nevet..'
for pair in "中.txt ki-ő.txt" "hős.txt ki2-中.txt"; do
  read -r be ki <<<"$pair"
  shown=$(on_console "$pair" "$relalg")
  rc=$?
  [ "$rc" = 0 ] || fail "typed on a console $pair: exit code $rc"
  [[ $shown == "$utf8_prompt"*"$be$ki" ]] ||
    fail "typed on a console $pair: terminal showed $(printf %q "$shown")"
  output_is "typed on a console $pair" "$ki"
done
shown=$(on_console "" "$relalg" in.txt /dev/full)
[ "$shown" = 'Az output filet nem tudom írni!' ] ||
  fail "message on a console: terminal showed $(printf %q "$shown")"

# Typed on a console, echoed into a file: the names in the ANSI code page,
# a letter outside it as a question mark.
on_console "中.txt kő.txt" sh -c '"$0" >console.txt' "$relalg" >/dev/null
[ "$(cat console.txt)" = "${prompt}?.txtk"$'\xf5'".txt" ] ||
  fail "typed on a console, redirected echo: $(printf %q "$(cat console.txt)")"
output_is "typed on a console, redirected echo" kő.txt

[ "$failures" = 0 ] && echo "all wine checks passed"
[ "$failures" = 0 ]
