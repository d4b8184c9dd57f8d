#!/bin/bash
# Golden-file test of the qlogin tool: runs each line of CASE/commands against a private copy of the
# case's files (KORVAINI points at it), and compares what it prints, its exit status and the profile
# file afterwards with CASE/expected. QL_UPDATE_GOLDEN=1 rewrites CASE/expected instead. The copies
# are private to their owner (mode 0600), as a profile holding passwords should be; CASE/setup, when
# present, is run by bash in the copy's folder first (to give a file other modes, for instance).
# Usage: run-golden.sh QLOGIN CASE_DIR
set -u
qlogin=$(realpath "$1") case=$(realpath "$2")
work=$(mktemp -d "${TMPDIR:-/tmp}/qlogin-golden.XXXXXX")
trap 'rm -rf "$work"' EXIT
find "$case" -maxdepth 1 -type f ! -name commands ! -name expected ! -name setup -exec cp {} "$work" \;
# Signatures sample the modification time, so every file gets the same fixed one.
touch -d @1000000000 "$work"/*
chmod 600 "$work"/*
[ -f "$case/setup" ] && (cd "$work" && bash "$case/setup")
export KORVAINI=$work
profile_before=$(cat "$work/KORVA.INI" 2>/dev/null | od -c)

actual=$(
  while IFS= read -r line || [ -n "$line" ]; do
    [ -z "$line" ] && continue
    eval "set -- $line"
    echo "\$ qlogin $line"
    (cd "$work" && "$qlogin" "$@" 2>&1)
    echo "[exit $?]"
  done <"$case/commands"
  if [ "$(cat "$work/KORVA.INI" 2>/dev/null | od -c)" = "$profile_before" ]; then
    echo "--- KORVA.INI unchanged"
  else
    echo "--- KORVA.INI afterwards (CR shown as \\r):"
    sed 's/\r/\\r/g' "$work/KORVA.INI"
  fi
)
actual=${actual//$work/\$KORVAINI}

if [ "${QL_UPDATE_GOLDEN:-0}" = 1 ]; then
  printf '%s\n' "$actual" >"$case/expected"
  exit 0
fi
if ! diff -u "$case/expected" <(printf '%s\n' "$actual"); then
  echo "run-golden.sh: $(basename "$case"): output differs from expected (QL_UPDATE_GOLDEN=1 rewrites it)"
  exit 1
fi
