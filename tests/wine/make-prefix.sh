#!/bin/bash
# Makes the Wine prefix of one build folder (about 10 s the first time) and leaves its wineserver running.
set -u
build=$1
export WINEPREFIX=$build/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win32
log=$build/wineprefix.log
wineboot -i >"$log" 2>&1 </dev/null
rc=$?
[ $rc = 0 ] || cat "$log"
exit $rc
