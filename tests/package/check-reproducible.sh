#!/bin/bash
# Two builds of the packages, byte for byte the same: the packages already in build/packages (from this
# checkout, by scripts/package.sh) against those that a fresh copy of the same source files (tracked
# and not ignored, as they are in the working tree) in another folder, under another time zone, builds
# with the same SOURCE_DATE_EPOCH. Names each artefact that differs and its first differing
# member (a .deb's file, a zip entry, an .msi stream or table).
# Usage: tests/package/check-reproducible.sh [PACKAGES_DIR [OTHER_PACKAGES_DIR]]
#   PACKAGES_DIR defaults to build/packages (run scripts/package.sh first); given OTHER_PACKAGES_DIR, the
#   two folders are compared and nothing is built.
set -u
cd "$(dirname "$0")/../.."
root=$PWD
first=$(cd "${1:-build/packages}" && pwd) || { echo "FAIL: no packages to compare; run scripts/package.sh"; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/qlogin32-reproducible.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The first member of two packages of one kind that differs: "MEMBER differs" and how.
first_difference() {
  local kind=$1 a=$2 b=$3 x=$work/a y=$work/b found
  rm -rf "$x" "$y"
  mkdir -p "$x" "$y"
  case $kind in
    deb)
      dpkg-deb -R "$a" "$x" && dpkg-deb -R "$b" "$y"
      # Contents first, then what the archives hold beyond them (order, modes, owners, times).
      found=$(diff -rq --no-dereference "$x" "$y" | head -1)
      [ -z "$found" ] && found=$(diff <(dpkg-deb -c "$a") <(dpkg-deb -c "$b") | sed -n '2{s/^< /file entry: /p;q}')
      [ -z "$found" ] && found=$(diff <(ar tv "$a") <(ar tv "$b") | sed -n '2{s/^< /ar member: /p;q}') ;;
    zip)
      unzip -q "$a" -d "$x" && unzip -q "$b" -d "$y"
      # SHA256SUMS differs whenever a file it lists does: name that file.
      found=$(diff -rq -x SHA256SUMS "$x" "$y" | head -1)
      [ -z "$found" ] && found=$(diff -rq "$x" "$y" | head -1)
      [ -z "$found" ] && found=$(diff <(zipinfo -l -T "$a" | sed 1d) <(zipinfo -l -T "$b" | sed 1d) | sed -n '2{s/^< /zip entry: /p;q}') ;;
    msi)
      local table stream
      for table in $(msiinfo tables "$a"); do
        cmp -s <(msiinfo export "$a" "$table") <(msiinfo export "$b" "$table") ||
          { found="table $table: $(diff <(msiinfo export "$a" "$table") <(msiinfo export "$b" "$table") | sed -n 2p)"; break; }
      done
      for stream in $([ -n "$found" ] || msiinfo streams "$a"); do
        cmp -s <(msiinfo extract "$a" "$stream") <(msiinfo extract "$b" "$stream") || { found="stream $stream"; break; }
      done ;;
    *) found=$(diff "$a" "$b" | sed -n 2p) ;;
  esac
  echo "$found"
}

if [ $# -ge 2 ]; then
  second=$(cd "$2" && pwd) || { echo "FAIL: no folder $2"; exit 1; }
else
  echo "=== second build: a copy of the sources in another folder and time zone"
  mkdir "$work/copy"
  git ls-files -z -co --exclude-standard | while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done |
    tar --null -T - -cf - | tar -xf - -C "$work/copy" || { echo "FAIL: copying the sources"; exit 1; }
  epoch=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
  if ! (cd "$work/copy" && SOURCE_DATE_EPOCH=$epoch TZ=Pacific/Kiritimati bash scripts/package.sh >"$work/package.log" 2>&1); then
    tail -30 "$work/package.log"
    echo "FAIL: scripts/package.sh in the copy"
    exit 1
  fi
  second=$work/copy/build/packages
fi

fail=0
artefacts=$( (cd "$first" && ls; cd "$second" && ls) | sort -u)
for name in $artefacts; do
  if [ ! -f "$first/$name" ] || [ ! -f "$second/$name" ]; then
    echo "FAIL: $name is in one build only"; fail=1
  elif cmp -s "$first/$name" "$second/$name"; then
    echo "ok: $name identical ($(stat -c %s "$first/$name") bytes)"
  else
    where=$(first_difference "${name##*.}" "$first/$name" "$second/$name" 2>&1)
    echo "FAIL: $name differs${where:+, first at: $where}"
    fail=1
  fi
done
[ $fail = 0 ] && echo "reproducible: both builds gave the same $(wc -w <<<"$artefacts") files" || echo "reproducible: FAILED"
exit $fail
