#!/bin/bash
# Makes the Wine prefix of one build folder (about 10 s, once) and starts its persistent wineserver, so
# that each test program starts in a fraction of a second. stop-prefix.sh stops that server again.
# Usage: make-prefix.sh BUILD_DIR
set -u
build=$(cd "$1" && pwd)
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh" "$build"
log=$build/wineprefix.log
stamp=$WINEPREFIX/.ql-ready
# The stamp names the Wine version and the revision of the settings below: a change of either makes
# the prefix again.
version="$(wine --version 2>/dev/null) $WINEARCH settings-2" || { echo "make-prefix.sh: wine is not installed"; exit 1; }

# A server left by an earlier, interrupted run may not be persistent, or may belong to a half-made
# prefix: stop it first. It saves the registry as it ends.
wineserver -k >/dev/null 2>&1
wineserver -w >/dev/null 2>&1

if [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "$version" ]; then
  rm -rf "$WINEPREFIX"
  : >"$log"
  if ! wineboot -i >>"$log" 2>&1 </dev/null; then
    cat "$log"; exit 1
  fi
  # A crashing test program must end with its backtrace on the console, never wait on a crash dialog.
  wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >>"$log" 2>&1 </dev/null
  # No window manager runs on a test display: Wine draws the window frames and captions itself.
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /t REG_SZ /d N /f >>"$log" 2>&1 </dev/null
  wineserver -k >>"$log" 2>&1
  wineserver -w >>"$log" 2>&1
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "make-prefix.sh: wineboot left no registry in $WINEPREFIX"; cat "$log"; exit 1
  fi
  echo "$version" >"$stamp"
fi

# The server daemonises; its output goes to the log so that it holds no pipe of CTest's open. The
# marker tells wine-run.sh to start it persistent again when it restarts the session for a new display.
rm -f "$WINEPREFIX/.ql-display"
wineserver -p >>"$log" 2>&1 </dev/null
rc=$?
[ $rc = 0 ] || { echo "make-prefix.sh: wineserver -p failed ($rc)"; cat "$log"; exit $rc; }
: >"$WINEPREFIX/.ql-persistent"
