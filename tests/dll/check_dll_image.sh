#!/bin/bash
# Checks the built QLOGIN32.dll against the reviewed export list: PE32 for i386 (PE32+ for x86-64 when
# OBJDUMP is the x86-64 one), module name
# "QLOGIN32.dll" in the export directory, exactly the names and ordinals of the .def, relocatable, and
# imports from system DLLs only (the C++ runtime is linked in, never imported), no TLS directory
# (Windows refuses DisableThreadLibraryCalls for a module with static TLS), no C-runtime initialiser
# that the DLL's own entry point would leave unrun, and no time stamp. Each resource module named
# after the .def must hold no code: no entry point, no imports, no TLS directory.
# Usage: check_dll_image.sh [--stripped] OBJDUMP DLL DEF [RESOURCE_DLL...]
set -u
stripped=false
[ "${1:-}" = --stripped ] && { stripped=true; shift; }
objdump=$1 dll=$2 def=$3
shift 3
fail=0
problem() { echo "FAIL: $*"; fail=1; }
# The data directory lists "Entry 9 <address> <size> Thread Storage Directory [.tls]"; both are 0 when
# the image has no TLS directory.
tls_directory() { awk '/Thread Storage Directory/ { print $3, $4; exit }' <<<"$1"; }

headers=$("$objdump" -p "$dll") || { echo "FAIL: $objdump cannot read $dll"; exit 1; }
sections=$("$objdump" -h "$dll")

case $(basename "$objdump") in
  x86_64-*) format=pei-x86-64 magic=020b kind=PE32+ ;;
  *) format=pei-i386 magic=010b kind=PE32 ;;
esac
grep -q "file format $format\$" <<<"$headers" || problem "not a $format image"
grep -Eq "^Magic[[:space:]]+$magic[[:space:]]+\\(${kind/+/\\+}\\)" <<<"$headers" || problem "optional header is not $kind"
grep -Eq '^[[:space:]]+DLL$' <<<"$headers" || problem "image is not marked as a DLL"
# Without relocations the DLL could not load where a client already uses its preferred base.
grep -Eq '[[:space:]]\.reloc[[:space:]]' <<<"$sections" || problem "no .reloc section"

# No time in the image, so that the same sources give the same bytes: the file header's time stamp (four
# bytes at 8 past the PE signature, whose offset is at 0x3c), the export and the resource directories'.
time_stamps() {
  local pe
  pe=$(od -An -t u4 -j 60 -N 4 "$1" | tr -d ' ')
  od -An -t u4 -j $((pe + 8)) -N 4 "$1" | tr -d ' '
  awk '/^Time\/Date stamp/ { print $NF } / Time: / { sub(/.* Time: /, ""); sub(/,.*/, ""); print }' <<<"$2"
}
[ -z "$(time_stamps "$dll" "$headers" | grep -v '^0*$')" ] || problem "the image holds a time stamp"

tls=$(tls_directory "$headers")
[[ $tls =~ ^0+\ 0+$ ]] || problem "image has a TLS directory ($tls): thread notifications cannot be switched off"

# The DLL starts through its own entry point, which runs the TLS callbacks (the table between its two
# markers, .CRT$XLA and .CRT$XLZ) and the static constructors (.ctors), but none of the runtime's C and
# C++ initialiser tables (.CRT$XI*, .CRT$XC*, sorted before the callbacks; .CRT$XP*, .CRT$XT*, after
# them). The linker merges them all into .CRT: anything there outside the callback table is an
# initialiser or terminator that would never run.
pointer_size=4
grep -Eq '^Magic[[:space:]]+020b' <<<"$headers" && pointer_size=8
read -r crt_index crt_size < <(awk '$2 == ".CRT" { print $1, $3 }' <<<"$sections")
# A stripped image (--stripped: the packages') has no symbols to find the markers by; its sections are
# those of the build's image, which is checked with them.
if [ -n "${crt_index:-}" ] && ! $stripped; then
  symbols=$("$objdump" -t "$dll")
  crt_offset() {
    awk -v sec="[(]sec +$((crt_index + 1))[)]" -v name="$1" '$0 ~ sec && $NF ~ name { print $(NF - 1); exit }' <<<"$symbols"
  }
  first=$(crt_offset tlsCallbacksBegin) last=$(crt_offset tlsCallbacksEnd)
  if [ -z "$first" ] || [ -z "$last" ]; then
    problem "no symbols for the TLS callback table's markers in .CRT"
  elif [ "$((first))" != 0 ] || [ "$((last + pointer_size))" != "$((16#$crt_size))" ]; then
    problem ".CRT holds more than the TLS callback table (markers at $first and $last of $((16#$crt_size)) bytes):" \
      "an initialiser the DLL's own entry point never runs"
  fi
fi

name=$(awk '/^Name[[:space:]]/ { print $NF; exit }' <<<"$headers")
[ "$name" = "QLOGIN32.dll" ] || problem "export directory names the module '$name', not 'QLOGIN32.dll'"

# The reviewed list: "name @ordinal" lines of the .def's EXPORTS.
want=$(awk '/^EXPORTS/ { on = 1; next } on && /@[0-9]+/ { sub(/@[0-9]+$/, "", $1); sub(/@/, "", $2); print $2, $1 }' "$def" | sort -n)
[ "$(wc -l <<<"$want")" = 12 ] || problem "the .def lists $(wc -l <<<"$want") exports, not 12"

# objdump lists each name with its index in the address table; the ordinal is index + base.
base=$(awk '/^Ordinal Base/ { print $NF; exit }' <<<"$headers")
have=$(awk -v base="${base:-1}" '
  /^\[Ordinal\/Name Pointer\] Table/ { on = 1; next }
  on && /^[[:space:]]*$/ { on = 0 }
  on { gsub(/[][]/, " "); print $1 + base, $2 }' <<<"$headers" | sort -n)
if [ "$have" != "$want" ]; then
  problem "exported names and ordinals differ from the .def"
  diff <(echo "$want") <(echo "$have") | sed 's/^/  /'
fi
# Every ordinal has a name: an unnamed slot would be a function callable only by a number nobody reviewed.
slots=$(awk '/Export Address Table[[:space:]]+[0-9a-fA-F]+$/ { print $NF; exit }' <<<"$headers")
[ "$((16#${slots:-0}))" = 12 ] || problem "export address table has $((16#${slots:-0})) slots, not 12"

allowed='^(kernel32|user32|gdi32|msvcrt|advapi32|comctl32|comdlg32|shell32|shlwapi|ole32|oleaut32|version|ntdll)\.dll$'
while read -r dll_name; do
  lower=$(tr '[:upper:]' '[:lower:]' <<<"$dll_name")
  [[ $lower =~ $allowed ]] || problem "imports $dll_name, which is not a system DLL"
done < <(awk '/DLL Name:/ { print $NF }' <<<"$headers")

for resource_dll in "$@"; do
  module=$(basename "$resource_dll")
  resource_headers=$("$objdump" -p "$resource_dll") || { problem "$objdump cannot read $resource_dll"; continue; }
  [[ $(tls_directory "$resource_headers") =~ ^0+\ 0+$ ]] || problem "$module has a TLS directory"
  grep -Eq '^AddressOfEntryPoint[[:space:]]+0+$' <<<"$resource_headers" || problem "$module has an entry point"
  ! grep -q 'DLL Name:' <<<"$resource_headers" || problem "$module imports code"
  [ -z "$(time_stamps "$resource_dll" "$resource_headers" | grep -v '^0*$')" ] || problem "$module holds a time stamp"
done

[ $fail = 0 ] && echo "QLOGIN32.dll: $kind ($format), 12 exports at their ordinals, system imports only:" \
  $(awk '/DLL Name:/ { print $NF }' <<<"$headers")
exit $fail
