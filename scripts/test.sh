#!/bin/bash
# Every test of both builds: the native build under ASan and UBSan, the win32 build under Wine.
set -eu
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)
cmake --preset native >/dev/null
cmake --build --preset native -j"$jobs"
cmake --preset win32 >/dev/null
cmake --build --preset win32 -j"$jobs"
rc=0
ctest --preset native -j"$jobs" || rc=1
ctest --preset win32 || rc=1
exit $rc
