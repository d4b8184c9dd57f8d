#!/bin/bash
# Runs qlogin's codec commands on fixed inputs and compares what they print, and their exit status,
# with cli_codec_expected.txt. Usage: cli_codec_test.sh QLOGIN EXPECTED
set -u
qlogin=$1 expected=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# A 1000-byte file of "ab<CR><LF>" lines with a fixed time (0x5F3A1234), the same on every machine.
for _ in $(seq 250); do printf 'ab\r\n'; done >"$dir/lines.txt"
touch -d @1597641268 "$dir/lines.txt"

run() {
  { printf '$ qlogin'; printf ' %q' "$@"; echo; } | sed "s|$dir|DIR|g"
  "$qlogin" "$@" 2>&1 | sed "s|$dir|DIR|g"
  echo "[exit ${PIPESTATUS[0]}]"
}
{
  run encrypt abc
  run encrypt ABC
  run encrypt ''
  run encode Az
  run encode "$(printf '\xe9')"
  run decode '417:'
  run decode 414
  run signature "$dir/lines.txt"
  run signature "$dir/missing.txt"
  run signature "$dir"
} >"$dir/actual.txt"
diff -u "$expected" "$dir/actual.txt"
