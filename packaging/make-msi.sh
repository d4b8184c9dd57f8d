#!/bin/bash
# Makes the Windows installer of each architecture folder (x86/, x64/) of an unpacked Windows bundle
# with wixl: qlogin32-VERSION-ARCH.msi in OUT. The files of the architecture folder go into the system
# folder, the documents beside it (every other file of the bundle's top folder) into
# Program Files\qlogin32; sdk/ is for developers and stays in the zip.
# Every code in the installer follows from its inputs, so the same files give the same .msi: the
# upgrade code is fixed for good (one per architecture: a 32-bit and a 64-bit installation live side by
# side), the product code follows from the version, the package code from the files, and each
# component's code from the file's place.
# Usage: SOURCE_DATE_EPOCH=TIME make-msi.sh BUNDLE VERSION OUT
set -eu
bundle=$1 version=$2 out=$(cd "$3" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
manufacturer=$(sed -n 's/^Copyright: [0-9-]* //p' "$bundle/LICENSE.txt" | tr -d '\r')

# A name-based UUID (version 5 layout) of a text.
name_uuid() {
  local h
  h=$(printf '%s' "$1" | sha1sum)
  printf '%s-%s-5%s-%x%s-%s\n' "${h:0:8}" "${h:8:4}" "${h:13:3}" $(((16#${h:16:1} & 3) | 8)) "${h:17:3}" "${h:20:12}" |
    tr a-f A-F
}

# The identifier of a file's component and file entry.
entry_id() { tr -c 'A-Za-z0-9_.\n' _ <<<"${1}_$(basename "$2")"; }
# The Component elements of files in one place (system or docs) of one architecture.
components() {
  local arch=$1 place=$2 win64=$3 file id
  shift 3
  for file in "$@"; do
    id=$(entry_id "$place" "$file")
    echo "          <Component Id=\"$id\" Guid=\"$(name_uuid "qlogin32 component $arch $place/$(basename "$file")")\" Win64=\"$win64\">"
    echo "            <File Id=\"$id\" Name=\"$(basename "$file")\" Source=\"$file\" KeyPath=\"yes\" />"
    echo "          </Component>"
  done
}
# The feature's references to them.
component_refs() {
  local place=$1 file
  shift
  for file in "$@"; do echo "      <ComponentRef Id=\"$(entry_id "$place" "$file")\" />"; done
}

template=$(<"$here/qlogin32.wxs.in")
for arch in x86 x64; do
  [ -d "$bundle/$arch" ] || continue
  case $arch in
    x86) platform=x86 win64=no system=SystemFolder programs=ProgramFilesFolder upgrade=13CC3F19-298B-4536-AC3B-33496953A119 ;;
    x64) platform=x64 win64=yes system=System64Folder programs=ProgramFiles64Folder upgrade=6895BF1D-0291-4916-B425-322677BB3527 ;;
  esac
  # Paths relative to the bundle, where wixl runs (it takes no absolute source paths).
  mapfile -t binaries < <(cd "$bundle" && find "$arch" -maxdepth 1 -type f | sort)
  mapfile -t documents < <(cd "$bundle" && find . -maxdepth 1 -type f ! -name SHA256SUMS | sed 's|^\./||' | sort)
  binary_xml=$(components "$arch" system "$win64" "${binaries[@]}")
  document_xml=$(components "$arch" docs "$win64" "${documents[@]}")
  refs=$(component_refs system "${binaries[@]}"; component_refs docs "${documents[@]}")
  contents=$(cd "$bundle" && cat "${binaries[@]}" "${documents[@]}" | sha256sum)
  wxs=$template
  wxs=${wxs//@PRODUCT_CODE@/$(name_uuid "qlogin32 product $version $arch")}
  package_code=$(name_uuid "qlogin32 package $version $arch $contents")
  wxs=${wxs//@PACKAGE_CODE@/$package_code}
  wxs=${wxs//@UPGRADE_CODE@/$upgrade}
  wxs=${wxs//@VERSION@/$version}
  wxs=${wxs//@ARCH@/$arch}
  wxs=${wxs//@MANUFACTURER@/$manufacturer}
  wxs=${wxs//@SYSTEM_FOLDER@/$system}
  wxs=${wxs//@PROGRAM_FILES_FOLDER@/$programs}
  wxs=${wxs//@BINARIES@/$binary_xml}
  wxs=${wxs//@DOCUMENTS@/$document_xml}
  wxs=${wxs//@COMPONENT_REFS@/$refs}
  source_file=$(mktemp "${TMPDIR:-/tmp}/qlogin32-$arch.XXXXXX.wxs")
  printf '%s\n' "$wxs" >"$source_file"
  msi=$out/qlogin32-$version-$arch.msi
  # wixl stamps the summary with the clock's time and a random package code: the time is made the
  # release's (faketime), and the package code is set to the one that follows from the files.
  if ! (cd "$bundle" && TZ=UTC faketime -f "$(date -u -d "@$SOURCE_DATE_EPOCH" '+%Y-%m-%d %H:%M:%S')" \
    wixl -a "$platform" -o "$msi" "$source_file"); then
    echo "make-msi.sh: wixl failed on this source:"; cat "$source_file"; rm -f "$source_file"; exit 1
  fi
  msibuild "$msi" -s "$(sed -n 's/.*Package .*Description="\([^"]*\)".*/\1/p' "$source_file")" "$manufacturer" \
    "$(msiinfo suminfo "$msi" | sed -n 's/^Template: //p')" "{$package_code}"
  rm -f "$source_file"
done
