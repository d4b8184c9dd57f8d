#!/bin/bash
# Times the terminal's server choice on big [Servers] sections: `qlogin login App` on a pseudo-terminal
# (script(1)) with N servers and no server settled, from the start until the whole list and its prompt
# are written (read from script's timing record), then cancelled with q. The growth from one N to the
# next should be about linear. Usage: time_terminal_chooser.sh QLOGIN [N...]
set -eu
qlogin=$(realpath "$1")
shift
[ $# -gt 0 ] || set -- 4000 40000
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
for n in "$@"; do
  {
    printf '[Brontel]\r\n[Servers]\r\n'
    seq -f 'S%06.0f=TCP:host,1972:user:pw\r' 1 "$n"
  } >"$dir/KORVA.INI"
  # The q comes well after the prompt, so the time of the prompt is the chooser's own.
  { sleep "$((2 + n / 20000))"; printf 'q'; } |
    KORVAINI=$dir script -q -T "$dir/timing" -O "$dir/log" -c "$qlogin login App" >/dev/null 2>&1 || true
  # The prompt's end as a byte offset of the output, then the time at which the output got that far.
  prompt_end=$(grep -boa 'cancel' "$dir/log" | head -1 | cut -d: -f1)
  header=$(head -1 "$dir/log" | wc -c)
  awk -v n="$n" -v want="$((prompt_end - header))" '
    { t += $1; bytes += $2; if (bytes >= want) { printf "%6d servers: list and prompt after %.3f s\n", n, t; exit } }' "$dir/timing"
done
