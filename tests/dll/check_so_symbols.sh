#!/bin/bash
# Checks that libqlogin32.so defines exactly the twelve functions of the reviewed export list: the
# names in the .def, which the version script (.map) must list too, and nothing else.
# Usage: check_so_symbols.sh NM LIBRARY DEF MAP
set -u
nm=$1 library=$2 def=$3 map=$4
fail=0
problem() { echo "FAIL: $*"; fail=1; }

from_def=$(awk '/^EXPORTS/ { on = 1; next } on && /@[0-9]+/ { sub(/@[0-9]+$/, "", $1); print $1 }' "$def" | sort)
from_map=$(awk '/global:/ { on = 1; next } /local:/ { on = 0 }
  on { n = split($0, names, ";"); for (i = 1; i <= n; i++) { gsub(/[[:space:]]/, "", names[i]); if (names[i] != "") print names[i] } }' "$map" | sort)
defined=$("$nm" -D --defined-only "$library") || { echo "FAIL: $nm cannot read $library"; exit 1; }
from_library=$(awk '{ print $NF }' <<<"$defined" | sort)

[ "$(wc -l <<<"$from_def")" = 12 ] || problem "the .def lists $(wc -l <<<"$from_def") exports, not 12"
if [ "$from_map" != "$from_def" ]; then
  problem "the version script and the .def list different names"
  diff <(echo "$from_def") <(echo "$from_map") | sed 's/^/  /'
fi
if [ "$from_library" != "$from_def" ]; then
  problem "the library's dynamic symbols differ from the .def"
  diff <(echo "$from_def") <(echo "$from_library") | sed 's/^/  /'
fi
# Every one of them is a function in the text section.
awk '$2 != "T" { print "FAIL: " $NF " is not a text symbol (" $2 ")"; bad = 1 } END { exit bad }' <<<"$defined" || fail=1

[ $fail = 0 ] && echo "$(basename "$library"): exactly the 12 exports of the .def and the version script"
exit $fail
