#!/bin/bash
# Counts the system calls of one file signature natively: strace of `qlogin signature` from the open
# of the file to its close, for files of 1 KiB, 1 MiB and 1 GiB (sparse; a nonzero byte at each
# sampled offset, so that no sample ends the sampling early). Usage: count_syscalls.sh QLOGIN
set -eu
qlogin=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

for size in 1024 1048576 1073741824; do
  file=$dir/sparse-$size.bin
  truncate -s "$size" "$file"
  # The sampled offsets, in double precision as the library computes them.
  awk -v s="$size" 'BEGIN { a = int(s * 0.118); e = int(s * 0.618); t = int((e - a + 1) / 157);
                           if (t < 1) t = 1; for (o = a; o <= e && n < 253; o += t) { print o; n++ } }' |
    while read -r offset; do printf x | dd of="$file" bs=1 seek="$offset" conv=notrunc status=none; done
  strace -o "$dir/trace" "$qlogin" signature "$file" >/dev/null
  awk -v f="$file" -v size="$size" '
    index($0, "\"" f "\"") && /open/ { on = 1; split($0, r, "= "); fd = r[2] + 0 }
    on { n++; calls[substr($0, 1, index($0, "(") - 1)]++ }
    on && $0 ~ "^close\\(" fd "\\)" { on = 0 }
    END { printf "%11d bytes: %d system calls (", size, n; sep = ""
          for (c in calls) { printf "%s%s %d", sep, c, calls[c]; sep = ", " } print ")" }' "$dir/trace"
done
