#!/bin/bash
# A soak of QLOGIN32.dll under Wine, for a person to run and read (a run, not a test): one client process
# makes CALLS GetLoginInfo calls and profile reads while a second process keeps rewriting the profile
# file, then loads, calls and frees the DLL CYCLES times. The client prints its private bytes, next
# free TLS index and handles at the start, after the calls and at the end, and what GetLoginInfo gave.
# Runs in a Wine prefix and on an Xvfb display of its own (nothing else's Wine session is touched).
# Usage: scripts/soak.sh [CALLS [CYCLES]]   (defaults 10000 and 2000; QL_BUILD_PREFIX as for the
# other scripts chooses the build folder)
set -eu
source "$(dirname "$0")/build-folders.sh"
calls=${1:-10000}
cycles=${2:-2000}
state=$root/${prefix}soak

cmake --preset win32 -B "$win32" >/dev/null
cmake --build "$win32" -j"$jobs" --target qlogin32 dll_soak >"$state.build.log" 2>&1 ||
  { cat "$state.build.log"; echo "soak: the build failed"; exit 1; }
rm -f "$state.build.log"

source "$root/tests/wine/private-session.sh" "$state"
cp "$win32/tests/dll/dll_soak.exe" "$win32/frame/qlogin32.dll" "$work/"
# KORVAINI names the folder of the library's profile file, which the rewriter rewrites.
export KORVAINI="Z:${work//\//\\}"
profile_windows="$KORVAINI\\KORVA.INI"
stop_windows="Z:${work//\//\\}\\stop"
# The profile the client reads: its application's server P, whose entry the rewriter keeps changing.
printf '[Brontel]\r\nMServer.Soak=P\r\nTimeout=30\r\n[Servers]\r\nP=TCP:db1,1972:dbuser:pw\r\n' >"$work/KORVA.INI"

cd "$work"
echo "soak: $calls GetLoginInfo calls and profile reads against a rewriter, then $cycles load/free cycles"
# Output through files: Wine's helper processes can hold a pipe open after a program ends.
wine dll_soak.exe rewrite "$profile_windows" "$stop_windows" >rewriter.txt 2>&1 </dev/null &
rewriter=$!
status=0
wine dll_soak.exe client "$profile_windows" "$calls" "$cycles" >client.txt 2>&1 </dev/null || status=$?
: >"$work/stop"
wait "$rewriter" || status=$?
cat client.txt rewriter.txt
exit $status
