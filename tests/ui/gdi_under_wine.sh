#!/bin/bash
# Runs test_dialog_gdi_objects.exe (the dialogs opened and cancelled in-process) under Wine on a
# private Xvfb display, in a Wine prefix of its own, with a profile folder of its own.
# Usage: gdi_under_wine.sh BUILD_DIR TEST_EXE
set -u
build=$(cd "$1" && pwd)
test_exe=$2
source_root=$(cd "$(dirname "$0")/../.." && pwd)
run_limit_s=${QL_LIMIT:-150}  # the program's own limit, well inside CTest's (240 s), so the clean-up always runs

for tool in wine Xvfb timeout; do
  command -v $tool >/dev/null || { echo "missing tool: $tool (scripts/install-deps.sh installs it)"; exit 1; }
done

source "$source_root/tests/wine/private-session.sh" "$build/tests/ui/gdi"
# No window manager runs here, so Wine leaves the windows unmanaged: otherwise it waits up to a second
# at each hide for a manager's answer, two seconds a round.
if [ ! -f "$WINEPREFIX/.ql-unmanaged" ]; then
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >"$work/reg.log" 2>&1 </dev/null ||
    { cat "$work/reg.log"; exit 1; }
  : >"$WINEPREFIX/.ql-unmanaged"
fi

# The program makes its own profile folder (tests/support) and names it in KORVAINI.
mkdir -p "$work/bin"
cp "$test_exe" "$build/frame/qlogin32.dll" "$work/bin/" || exit 1
# Output through a file: Wine's helper processes can hold a pipe open after the program ends.
(cd "$work/bin" && timeout "$run_limit_s" wine "$(basename "$test_exe")" >"$work/out.txt" 2>&1 </dev/null)
rc=$?
cat "$work/out.txt"
[ $rc = 124 ] && echo "gdi_under_wine.sh: the program did not end within $run_limit_s s"
exit $rc
