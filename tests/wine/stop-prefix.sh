#!/bin/bash
# Stops the wineserver of one build folder's prefix (and with it any Wine process left in that
# prefix), and only that one. Usage: stop-prefix.sh BUILD_DIR
set -u
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh" "$1"
[ -d "$WINEPREFIX" ] || exit 0
rm -f "$WINEPREFIX/.ql-persistent" "$WINEPREFIX/.ql-display"
wineserver -k >/dev/null 2>&1
wineserver -w >/dev/null 2>&1
exit 0
