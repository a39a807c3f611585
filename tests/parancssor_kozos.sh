# parancssor_kozos.sh — what the command-line checks of the native and the
# Windows build share: the console texts, a small script with its output, and
# the checking helpers. Sourced with $relalg set, in a scratch directory.

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The Windows-1250 console texts.
prompt=$'K\xe9rek param\xe9terbe el\xf5sz\xf6r input \xe9s m\xe1sodszor output file nevet..'
input_msg='Az input filet nem tudom megnyitni!'
output_msg='Az output filet nem tudom megnyitni!'
write_msg=$'Az output filet nem tudom \xedrni!'
too_large_msg=$'Az input file t\xfal nagy, nem f\xe9r a mem\xf3ri\xe1ba!'
memory_msg=$'Nem minden kifejez\xe9shez volt el\xe9g mem\xf3ria!'

printf 'A(x)\n1\n\nA\n' >in.txt
expected=$'A(x)\n1\n\nA\n\nAx\n1\n'

# expect NAME RC CONSOLE COMMAND...: runs COMMAND, checks exit code and console text.
expect() {
  local name=$1 want_rc=$2 want_console=$3
  shift 3
  local console rc
  console=$("$@" 2>&1 </dev/null; printf '\n%s' "$?")
  rc=${console##*$'\n'}
  console=${console%$'\n'*}
  [ "$rc" = "$want_rc" ] || fail "$name: exit code $rc, expected $want_rc"
  [ "$console" = "$want_console" ] || fail "$name: console $(printf %q "$console"), expected $(printf %q "$want_console")"
}
output_is() {
  [ "$(cat "$2"; printf x)" = "${expected}x" ] || fail "$1: output file $2 is not the script's result"
}
