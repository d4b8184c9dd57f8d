#!/bin/bash
# cppcheck and clang-tidy (.clang-tidy, .cppcheck-suppressions) over the project's code, read from the
# compile_commands.json of the memcheck build. clang-tidy takes the library and the tool by default;
# --all adds the tests and examples (about 18 minutes on 2 cores, against a few for the default).
# Usage: scripts/static-checks.sh [--all]; QL_BUILD_DIR picks another build folder.
set -u
cd "$(dirname "$0")/.."
build=${QL_BUILD_DIR:-build/memcheck}
jobs=$(nproc)
cmake --preset memcheck -B "$build" >/dev/null || exit 1
rc=0

echo "=== cppcheck"
cppcheck --project="$build/compile_commands.json" --library=googletest --std=c++20 -j"$jobs" -q \
  --enable=warning,performance,portability,style --inline-suppr --suppress=missingIncludeSystem \
  --suppressions-list=.cppcheck-suppressions -i build/ --error-exitcode=1 \
  --template='{file}:{line}: {severity}: {message} [{id}]' || rc=1

echo "=== clang-tidy"
files='^'"$PWD"'/(base|cli|codec|connection|entry|frame|platform|profile|state|ui)/'
[ "${1:-}" = --all ] && files='^'"$PWD"'/(?!build/)'
# Generated sources (the resource script's output) live under build/ and are not ours to check.
run-clang-tidy -p "$build" -j"$jobs" -quiet "$files" >"$build/clang-tidy.log" 2>&1 || rc=1
grep -E '(error|warning): ' "$build/clang-tidy.log" | sort -u
[ $rc = 0 ] && echo "static checks: clean" || echo "static checks: FINDINGS (above; full log $build/clang-tidy.log)"
exit $rc
