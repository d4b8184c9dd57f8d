#!/bin/bash
# Every native test under valgrind's memcheck, in a build without sanitizers (preset memcheck), through
# CTest's own memory check (cmake/QloginMemcheck.cmake says what fails a test).
# Usage: scripts/memcheck.sh [CTEST_ARGS...], e.g. -R test_resolve; QL_BUILD_DIR picks another folder.
set -u
cd "$(dirname "$0")/.."
build=${QL_BUILD_DIR:-build/memcheck}
jobs=$(nproc)
cmake --preset memcheck -B "$build" >/dev/null && cmake --build "$build" -j"$jobs" || exit 1
ctest --test-dir "$build" -T memcheck -j"$jobs" --output-on-failure "$@"
