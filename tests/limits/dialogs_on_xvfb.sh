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

source "$source_root/tests/wine/private-session.sh" "$build/tests/limits/dialogs"
# Output through a file: Wine's helper processes can hold a pipe open after the program ends.
timeout 100 wine "$exe" >"$work/out.txt" 2>&1 </dev/null
rc=$?
cat "$work/out.txt"
exit $rc
