#!/bin/bash
# Runs fuzz targets of a built fuzz preset, each for SECONDS on a scratch copy of its seed corpus, so a
# run never adds files to the tree. Usage: fuzz/run.sh BUILD_DIR SECONDS [TARGET...] (default: every
# target of BUILD_DIR/fuzz/targets.txt, which fuzz/CMakeLists.txt writes).
# Exits non-zero when any target finds a failure; its input is kept in BUILD_DIR/fuzz-runs/<target>/.
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=$1
seconds=$2
shift 2
targets=("$@")
[ ${#targets[@]} -gt 0 ] || mapfile -t targets <"$build/fuzz/targets.txt"
rc=0
for target in "${targets[@]}"; do
  work=$build/fuzz-runs/$target
  rm -rf "$work/corpus" && mkdir -p "$work/corpus" "$work/artifacts"
  cp "$here/corpus/$target"/* "$work/corpus/"
  if "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
      -artifact_prefix="$work/artifacts/" "$work/corpus" >"$work/log" 2>&1; then
    echo "$target: ok, $(grep -Eo 'stat::number_of_executed_units: *[0-9]+' "$work/log" | grep -Eo '[0-9]+$') runs in ${seconds}s"
  else
    echo "$target: FAILED (log $work/log, input in $work/artifacts/)"
    grep -E 'fuzz check failed|ERROR:|SUMMARY:' "$work/log" | head -5
    rc=1
  fi
done
exit $rc
