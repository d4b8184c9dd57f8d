#!/bin/bash
# Runs one Windows program under Wine: the win32 build's cross-compiling emulator for CTest, and the
# demo's way to start the sample client. Usage: wine-run.sh PROGRAM.exe [ARGS...]
# The prefix is the build folder's own (tests/wine/make-prefix.sh makes it); QLOGIN32.dll is found
# through WINEPATH even by programs that have no copy of it beside them.
set -u
exe=$1; shift
build=${QL_WINE_BUILD_DIR:-$(cd "$(dirname "$exe")" && while [ ! -f CMakeCache.txt ] && [ "$PWD" != / ]; do cd ..; done; pwd)}
source "$(dirname "${BASH_SOURCE[0]}")/../tests/wine/wine-env.sh" "$build"
if [ ! -f "$WINEPREFIX/.ql-ready" ]; then
  echo "wine-run.sh: no Wine prefix in $build; make it with tests/wine/make-prefix.sh $build" >&2
  exit 125
fi
# The first Wine program of a session starts the prefix's desktop process, which keeps the display it
# was started with: a program for another display (or for none) would open its windows where nobody
# sees them. So when the display changes from one program to the next, the session starts afresh
# (which ends any Wine program still running in it: the programs of one build folder run one at a time).
session_display=$WINEPREFIX/.ql-display
if [ -f "$session_display" ] && [ "$(cat "$session_display")" != "${DISPLAY:-}" ]; then
  wineserver -k >/dev/null 2>&1
  wineserver -w >/dev/null 2>&1
  [ -f "$WINEPREFIX/.ql-persistent" ] && wineserver -p >>"$build/wineprefix.log" 2>&1 </dev/null
fi
echo "${DISPLAY:-}" >"$session_display"
# Wine maps / to drive Z:, so a Unix folder is Z: followed by the path with backslashes.
dll_dir=$build/frame
export WINEPATH="Z:${dll_dir//\//\\}${WINEPATH:+;$WINEPATH}"
# Output goes through a file: the helper processes Wine starts can hold a pipe open for seconds after
# the program ends, and CTest would wait for them.
out=$(mktemp "${TMPDIR:-/tmp}/wine-run.XXXXXX")
trap 'rm -f "$out"' EXIT
wine "$exe" "$@" >"$out" 2>&1 </dev/null
rc=$?
# A crash of the program itself ends it with an exception code; a segmentation fault of Wine's own
# Unix-side loader (rc 139) is Wine's fault, seen now and then on a fresh prefix after the program
# ended. The program runs once more then, and the crash is said, not hidden.
if [ $rc = 139 ]; then
  echo "wine-run.sh: Wine's loader crashed (SIGSEGV) running $exe; running it once more" >&2
  cat "$out" >&2
  wine "$exe" "$@" >"$out" 2>&1 </dev/null
  rc=$?
fi
cat "$out"
exit $rc
