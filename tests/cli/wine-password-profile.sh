#!/bin/bash
# qlogin.exe server add --password under Wine on a pseudo-terminal (Wine then gives it a console): a
# profile file it makes for the password is readable by no standard user, whereas the same entry
# written by `set` into a new file, or by `server add --password` into a file that was there already
# (whose permissions the tool leaves alone), is pointed out by the check.
# Usage: wine-password-profile.sh QLOGIN.exe
set -u
qlogin=$(realpath "$1")
build=$(cd "$(dirname "$qlogin")" && while [ ! -f CMakeCache.txt ] && [ "$PWD" != / ]; do cd ..; done; pwd)
# shellcheck source=/dev/null
source "$(dirname "${BASH_SOURCE[0]}")/../wine/wine-env.sh" "$build"
WORK=$(mktemp -d "${TMPDIR:-/tmp}/qlogin-password.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
umask 022  # a file made without its own permissions can be read by everyone
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
entry=(PROD --protocol TCP --host db1 --port 1972 --user dbuser)
exposed="every user of the machine can read"

# Runs qlogin.exe with the profile folder $1 (a Unix path) and the arguments that follow; its output
# goes to $WORK/out (through a file: Wine's helpers can hold a pipe open after the program ends).
run() {
  local folder=$1; shift
  KORVAINI="Z:${folder//\//\\}" wine "$qlogin" "$@" >"$WORK/out" 2>&1 </dev/null
}

# server add --password on a pseudo-terminal, the password typed at each of its two prompts as soon as
# the prompt shows in the terminal's output (read while it is written, on purpose).
# shellcheck disable=SC2094
add_with_password() {
  local folder=$1 out=$WORK/console
  : >"$out"
  {
    for prompt in 'Password:' 'Password again:'; do
      for _ in $(seq 600); do grep -q "$prompt" "$out" && break; sleep 0.1; done
      printf 's3cret\r'
    done
    sleep 5  # the terminal stays open until the program has ended
  } | KORVAINI="Z:${folder//\//\\}" timeout 120 script -qefc "wine $qlogin server add ${entry[*]} --password" \
        /dev/null >"$out" 2>&1
}

# A new file made for the password.
mkdir "$WORK/new"
add_with_password "$WORK/new" || fail "server add --password into a new file: exit $?: $(cat "$WORK/console")"
tr -d '\r' <"$WORK/new/KORVA.INI" | grep -qx 'PROD=TCP:db1,1972:dbuser:s3cret' || fail "the new file lacks the entry"
run "$WORK/new" check
grep -q "no problems found" "$WORK/out" || fail "a file made for the password: $(cat "$WORK/out")"

# The same entry set into a new file: the file takes its folder's permissions.
mkdir "$WORK/set"
run "$WORK/set" set Servers PROD TCP:db1,1972:dbuser:s3cret || fail "set: $(cat "$WORK/out")"
run "$WORK/set" check
grep -q "$exposed" "$WORK/out" || fail "a file made by set: $(cat "$WORK/out")"

# A file that was there keeps its permissions (server add also says what they expose, on the console).
mkdir "$WORK/old"
printf '[Brontel]\r\n' >"$WORK/old/KORVA.INI"
add_with_password "$WORK/old" || fail "server add --password into a file there: exit $?"
tr -d '\r' <"$WORK/old/KORVA.INI" | grep -qx 'PROD=TCP:db1,1972:dbuser:s3cret' || fail "the file there lacks the entry"
run "$WORK/old" check
grep -q "$exposed" "$WORK/out" || fail "a file that was there: $(cat "$WORK/out")"
[ "$(stat -c %a "$WORK/old/KORVA.INI")" = 644 ] || fail "the file that was there changed its mode"

[ $failures = 0 ] && echo "password profile: all checks passed"
exit $((failures != 0))
