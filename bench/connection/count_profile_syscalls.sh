#!/bin/bash
# Counts the system calls that name the profile file's path in one resolution: strace of
# `qlogin resolve APP` (the decision as the tool shows it) and of `qlogin login APP` (GetLoginInfo
# itself, settled by the profile so that nothing is asked), on a small profile. One resolution should
# read one state of the file: a status read or open, and the open. Usage: count_profile_syscalls.sh QLOGIN
set -eu
qlogin=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
printf '[Brontel]\r\nMServer=PROD\r\nMServer.Ledger=TEST\r\n[Servers]\r\nPROD=TCP:db1,1972:dbuser:pw\r\nTEST=PIPE:db2\r\n' \
  >"$dir/KORVA.INI"
touch -d @1000000000 "$dir/KORVA.INI" # settled: the provider trusts its parse of an older file

for command in "resolve Ledger" "login Ledger"; do
  # shellcheck disable=SC2086 # the command's words are meant to split
  KORVAINI=$dir strace -o "$dir/trace" "$qlogin" $command >/dev/null 2>&1 </dev/null || true
  awk -v path="$dir/KORVA.INI" -v command="$command" '
    index($0, "\"" path "\"") { n++; calls[substr($0, 1, index($0, "(") - 1)]++ }
    END { printf "qlogin %-14s %d system calls name the profile (", command ":", n; sep = ""
          for (c in calls) { printf "%s%s %d", sep, c, calls[c]; sep = ", " } print ")" }' "$dir/trace"
done
