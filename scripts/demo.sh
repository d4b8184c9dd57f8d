#!/bin/bash
# The main job: builds both targets and shows the library at work: the qlogin tool on sample inputs,
# then QLOGIN32.dll under Wine in a sample client that loads it by name and calls it by ordinal, on the
# sample profile file examples/KORVA.INI.
# QL_BUILD_PREFIX chooses the build folders (default "build/": build/native and build/win32).
set -eu
cd "$(dirname "$0")/.."
root=$PWD
prefix=${QL_BUILD_PREFIX:-build/}
native=$root/${prefix}native
win32=$root/${prefix}win32
out=$root/${prefix}demo
jobs=$(nproc)

section() { printf '\n=== %s\n' "$*"; }
# Runs a step quietly; its output is shown only when it fails.
quietly() {
  local log=$out/step.log
  if ! "$@" >"$log" 2>&1; then
    cat "$log"; echo "demo: failed: $*"; exit 1
  fi
}
# Shows a command as typed and what it prints.
show() { printf '$ %s\n' "$*"; "$@" 2>&1 | sed 's/^/  /'; }

bash scripts/install-deps.sh
mkdir -p "$out"

section "Building: native (libqlogin32.so and qlogin) and win32 (qlogin32.dll and the sample client)"
quietly cmake --preset native -B "$native"
quietly cmake --build "$native" -j"$jobs" --target qlogin32 qlogin
quietly cmake --preset win32 -B "$win32"
quietly cmake --build "$win32" -j"$jobs" --target qlogin32 sample_client
ls -l "$native/frame/libqlogin32.so" "$native/cli/qlogin" "$win32/frame/qlogin32.dll" | awk '{ print "  " $5 " bytes  " $NF }'

# The sample profile file goes to a scratch folder: the server dialog rewrites it.
profile_dir=$out/profile
rm -rf "$profile_dir"; mkdir -p "$profile_dir"
cp examples/KORVA.INI "$profile_dir/KORVA.INI"
sample=$out/sample.bin
# A file to sign, the same on every machine: 1000 bytes and a fixed modification time.
yes 'qlogin32 sample file to sign' | head -c 1000 >"$sample"
touch -d '2024-01-02 03:04:05 UTC' "$sample"

qlogin() { "$native/cli/qlogin" "$@"; }
sample_client() { cmake/wine-run.sh "$win32/examples/sample_client.exe" "$@"; }

section "The qlogin tool (native)"
show qlogin encrypt abc
show qlogin encrypt ABC
show qlogin encode Az
show qlogin decode '417:'
show qlogin signature "${sample#"$root"/}"

section "QLOGIN32.dll under Wine: a client that loads it by name and calls it by ordinal"
quietly bash tests/wine/make-prefix.sh "$win32"
trap 'bash "$root/tests/wine/stop-prefix.sh" "$win32"' EXIT
export KORVAINI="Z:${profile_dir//\//\\}"
echo "KORVAINI=$KORVAINI"
show sample_client Ledger "Z:${sample//\//\\}"
