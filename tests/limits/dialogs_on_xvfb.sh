#!/bin/bash
# Runs the in-process dialog limit test under Wine on a private Xvfb display, in a Wine prefix of its
# own, so that no other test's Wine session is restarted for the display. Both are stopped on every way
# out. Usage: dialogs_on_xvfb.sh BUILD_DIR TEST_EXE
set -u
build=$(cd "$1" && pwd)
exe=$2
source_root=$(cd "$(dirname "$0")/../.." && pwd)
for tool in wine Xvfb; do
  command -v $tool >/dev/null || { echo "missing tool: $tool (scripts/install-deps.sh installs it)"; exit 1; }
done

state=$build/tests/limits/dialogs
mkdir -p "$state"
work=$(mktemp -d "$state/run.XXXXXX")
xvfb_pid=""
cleanup() {
  "$source_root/tests/wine/stop-prefix.sh" "$state" >/dev/null 2>&1
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

exec {display_fd}>"$work/display"
Xvfb -displayfd "$display_fd" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec {display_fd}>&-
for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=:$(head -1 "$work/display")

# The display comes first: the prefix's desktop process keeps the display it was started with.
"$source_root/tests/wine/make-prefix.sh" "$state" >"$work/prefix.log" 2>&1 || { cat "$work/prefix.log"; exit 1; }
export WINEPREFIX=$state/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win32
# Output through a file: Wine's helper processes can hold a pipe open after the program ends.
timeout 100 wine "$exe" >"$work/out.txt" 2>&1 </dev/null
rc=$?
cat "$work/out.txt"
exit $rc
