#!/bin/bash
# Every test of both builds: the native build under ASan and UBSan, the win32 build under Wine.
# Exits non-zero when anything fails to build or any test fails; ends with ctest's summary of each.
set -u
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh || exit 1
rc=0
summary=()
echo "=== dependencies: what the build files and scripts use, against scripts/install-deps.sh"
if bash scripts/check-deps.sh; then summary+=("dependencies: all installed by install-deps.sh"); else summary+=("dependencies: MISSING from install-deps.sh"); rc=1; fi
jobs=$(nproc)
for preset in native win32; do
  echo "=== $preset: configure and build"
  if ! cmake --preset "$preset" >/dev/null || ! cmake --build --preset "$preset" -j"$jobs"; then
    summary+=("$preset: BUILD FAILED")
    rc=1
    continue
  fi
  echo "=== $preset: ctest"
  log=build/$preset/ctest.log
  # Native tests run side by side; the win32 preset runs one Wine program at a time.
  parallel=()
  [ "$preset" = native ] && parallel=(-j"$jobs")
  ctest --preset "$preset" "${parallel[@]}" 2>&1 | tee "$log"
  [ "${PIPESTATUS[0]}" = 0 ] || rc=1
  while IFS= read -r line; do summary+=("$preset: $line"); done \
    < <(grep -E 'tests passed|tests failed|Total Test time|^[[:space:]]+[0-9]+ - ' "$log")
done
echo "=== packages: Debian packages and the Windows zip, built, checked, installed and used"
if bash tests/package/check-packages.sh 2>&1 | tee build/packages-check.log; [ "${PIPESTATUS[0]}" = 0 ]; then
  summary+=("packages: $(grep -c '^ok: ' build/packages-check.log) checks passed")
else
  summary+=("packages: FAILED")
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
# clang's libFuzzer targets: a few seconds each, enough to replay every seed and kept regression input.
fuzz_targets=(fuzz_entry fuzz_nibble fuzz_signature fuzz_provider_read fuzz_provider_write fuzz_profile_value)
if ! cmake --preset fuzz >/dev/null || ! cmake --build --preset fuzz -j"$jobs" --target "${fuzz_targets[@]}"; then
  summary+=("fuzz: BUILD FAILED")
  rc=1
elif fuzz_log=$(bash fuzz/run.sh build/fuzz 3 "${fuzz_targets[@]}"); then
  summary+=("fuzz: all ${#fuzz_targets[@]} targets ran clean")
else
  summary+=("fuzz: FAILED")
  rc=1
fi
echo "${fuzz_log:-}"
echo "=== static checks: cppcheck, clang-tidy (library and tool; --all adds the tests)"
if bash scripts/static-checks.sh; then summary+=("static checks: clean"); else summary+=("static checks: FINDINGS"); rc=1; fi
echo "=== valgrind: every native test under memcheck, in a build without sanitizers"
mkdir -p build/memcheck
bash scripts/memcheck.sh 2>&1 | tee build/memcheck/memcheck.log
[ "${PIPESTATUS[0]}" = 0 ] || rc=1
# Reworded so the tally below counts each test once, by the two presets.
summary+=("valgrind: $(grep -E 'tests passed|BUILD|Error' build/memcheck/memcheck.log | head -1 |
  sed 's/tests failed out of/under memcheck failed of/')")
echo "=== summary"
printf '%s\n' "${summary[@]}"
# One plain tally over both presets: "N passed, M failed".
printf '%s\n' "${summary[@]}" | awk '/tests failed out of/ { failed += $(NF-5); total += $NF }
  END { printf "tests: %d passed, %d failed\n", total - failed, failed }'
[ $rc = 0 ] && echo "all tests passed" || echo "FAILED"
exit $rc
