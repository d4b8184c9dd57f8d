#!/bin/bash
# Every native test under valgrind's memcheck, in a build without sanitizers (preset memcheck): a test
# fails on any invalid access, use of an undefined value or definite/indirect leak, in the test program
# and in every program of the build tree it starts (the qlogin tool under the golden-file scripts).
# Usage: scripts/memcheck.sh [CTEST_ARGS...], e.g. -R test_resolve; QL_BUILD_DIR picks another folder.
set -u
cd "$(dirname "$0")/.."
build=${QL_BUILD_DIR:-build/memcheck}
jobs=$(nproc)
cmake --preset memcheck -B "$build" >/dev/null && cmake --build "$build" -j"$jobs" || exit 1
# Status 99 rather than 1: 1 is an ordinary failure status of qlogin, which the golden files record.
# Programs outside the build tree (bash, diff, sed in the scripts) are not traced.
options="--error-exitcode=99 --leak-check=full --errors-for-leak-kinds=definite,indirect"
options+=" --show-leak-kinds=definite,indirect --track-origins=yes --num-callers=30"
options+=" --trace-children=yes --trace-children-skip=/usr/*,/bin/*,/sbin/*,/lib/*"
options+=" --suppressions=$PWD/scripts/memcheck-bash.supp"
# ctest reads how to run memcheck from this file, which include(CTest) would otherwise write.
cat >"$build/DartConfiguration.tcl" <<CONF
SourceDirectory: $PWD
BuildDirectory: $PWD/$build
MemoryCheckCommand: $(command -v valgrind)
MemoryCheckCommandOptions: $options
CONF
ctest --test-dir "$build" -T memcheck -j"$jobs" --output-on-failure "$@"
