#!/bin/bash
# Every test of the builds: the native build under ASan and UBSan, the win32 build under Wine, the win64
# build under 64-bit Wine; the packages as users get them, and built twice to the same bytes.
# Exits non-zero when anything fails to build or any test fails; ends with the counts of each stage,
# read from the result files ctest writes, and one tally over the ctest builds.
set -u
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh || exit 1
rc=0
summary=()
# The counts of ctest's JUnit file: "N tests: P passed, F failed[, S skipped]", then each failed test.
junit_tally() {
  local xml suite tests failures skipped
  xml=$(tr '\n' ' ' <"$1")
  suite=$(grep -o '<testsuite [^>]*' <<<"$xml" | head -1)
  count() { grep -oE "[[:space:]]$1=\"[0-9]+\"" <<<"$suite" | grep -oE '[0-9]+' || echo 0; }
  tests=$(count tests) failures=$(count failures) skipped=$(($(count skipped) + $(count disabled)))
  echo "$tests tests: $((tests - failures - skipped)) passed, $failures failed$([ $skipped = 0 ] || echo ", $skipped skipped")"
  grep -oE '<testcase name="[^"]*"[^>]*status="fail"' <<<"$xml" | sed -E 's/<testcase name="([^"]*)".*/  failed: \1/'
}
# The same of the results file that `ctest -T memcheck` writes (it writes no JUnit file in that mode).
memcheck_tally() {
  local xml tests failures
  xml=$(tr '\n' ' ' <"$1")
  tests=$(grep -oE '<Test Status="[a-z]+"' <<<"$xml" | wc -l)
  failures=$(grep -oE '<Test Status="failed"' <<<"$xml" | wc -l)
  echo "$tests tests: $((tests - failures)) passed, $failures failed"
  grep -oE '<Test Status="failed">[[:space:]]*<Name>[^<]*' <<<"$xml" | sed -E 's/.*<Name>/  failed: /'
}
junit_files=()
echo "=== format: every tracked C and C++ file as .clang-format lays it out"
if bash scripts/check-format.sh; then summary+=("format: clean"); else summary+=("format: DRIFT"); rc=1; fi
echo "=== dependencies: what the build files and scripts use, against scripts/install-deps.sh"
if bash scripts/check-deps.sh; then summary+=("dependencies: all installed by install-deps.sh"); else summary+=("dependencies: MISSING from install-deps.sh"); rc=1; fi
jobs=$(nproc)
for preset in native win32 win64; do
  echo "=== $preset: configure and build"
  if ! cmake --preset "$preset" >/dev/null || ! cmake --build --preset "$preset" -j"$jobs"; then
    summary+=("$preset: BUILD FAILED")
    rc=1
    continue
  fi
  echo "=== $preset: ctest"
  junit=$PWD/build/$preset/ctest-junit.xml
  rm -f "$junit"
  # Native tests run side by side; the Windows presets run one Wine program at a time.
  parallel=()
  [ "$preset" = native ] && parallel=(-j"$jobs")
  ctest --preset "$preset" "${parallel[@]}" --output-junit "$junit" || rc=1
  if [ -f "$junit" ]; then
    junit_files+=("$junit")
    while IFS= read -r line; do summary+=("$preset: $line"); done < <(junit_tally "$junit")
  else
    summary+=("$preset: NO RESULTS (ctest wrote no $junit)")
    rc=1
  fi
done
echo "=== packages: Debian packages and the Windows zip, built, checked, installed and used"
if bash tests/package/check-packages.sh 2>&1 | tee build/packages-check.log; [ "${PIPESTATUS[0]}" = 0 ]; then
  summary+=("packages: $(grep -c '^ok: ' build/packages-check.log) checks passed")
else
  summary+=("packages: FAILED")
  rc=1
fi
echo "=== reproducible: the packages built again from a copy of the sources elsewhere, compared byte for byte"
if bash tests/package/check-reproducible.sh 2>&1 | tee build/reproducible-check.log; [ "${PIPESTATUS[0]}" = 0 ]; then
  summary+=("reproducible: $(grep -c '^ok: ' build/reproducible-check.log) packages identical")
else
  summary+=("reproducible: FAILED")
  rc=1
fi
echo "=== bench: configure and build (the benchmarks are run by hand; this keeps them compiling)"
if cmake --preset bench >/dev/null && cmake --build --preset bench -j"$jobs"; then
  summary+=("bench: built")
else
  summary+=("bench: BUILD FAILED")
  rc=1
fi
echo "=== fuzz: configure, build, every target over a copy of its corpus"
# clang's libFuzzer targets (fuzz/CMakeLists.txt lists them): a few seconds each, enough to replay
# every seed and kept regression input.
if ! cmake --preset fuzz >/dev/null || ! cmake --build --preset fuzz -j"$jobs" --target fuzz_targets; then
  summary+=("fuzz: BUILD FAILED")
  rc=1
elif fuzz_log=$(bash fuzz/run.sh build/fuzz 3); then
  summary+=("fuzz: all $(wc -l <build/fuzz/fuzz/targets.txt) targets ran clean")
else
  summary+=("fuzz: FAILED")
  rc=1
fi
echo "${fuzz_log:-}"
echo "=== static checks: cppcheck, clang-tidy (library and tool; --all adds the tests)"
if bash scripts/static-checks.sh; then summary+=("static checks: clean"); else summary+=("static checks: FINDINGS"); rc=1; fi
echo "=== valgrind: every native test under memcheck, in a build without sanitizers"
rm -rf build/memcheck/Testing
bash scripts/memcheck.sh || rc=1
# CTest 3.25 writes each test's result into DynamicAnalysis-Test.xml and only the list of tests into
# DynamicAnalysis.xml; older CTest writes both into the latter.
memcheck_results=build/memcheck/Testing/$(head -1 build/memcheck/Testing/TAG 2>/dev/null)/DynamicAnalysis
[ -f "$memcheck_results-Test.xml" ] && memcheck_results+=-Test
memcheck_results+=.xml
if [ -f "$memcheck_results" ] && grep -q '<Test Status="' "$memcheck_results"; then
  while IFS= read -r line; do summary+=("valgrind: $line"); done < <(memcheck_tally "$memcheck_results")
else
  summary+=("valgrind: NO RESULTS (build or ctest failed)")
  rc=1
fi
echo "=== summary"
printf '%s\n' "${summary[@]}"
# One plain tally over the presets' JUnit files: "N passed, M failed".
passed=0 failed=0
for junit in "${junit_files[@]}"; do
  read -r p f < <(junit_tally "$junit" | head -1 | sed -E 's/.*: ([0-9]+) passed, ([0-9]+) failed.*/\1 \2/')
  passed=$((passed + p)) failed=$((failed + f))
done
echo "tests: $passed passed, $failed failed"
[ $rc = 0 ] && echo "all tests passed" || echo "FAILED"
exit $rc
