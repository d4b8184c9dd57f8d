#!/bin/bash
# Builds the release, win32 and win64 presets and writes the packages into build/packages/:
#   libqlogin32-1, libqlogin32-dev, qlogin   Debian packages (CPack, from build/release)
#   qlogin32-VERSION-windows.zip            x86/ and x64/ (qlogin32.dll, qlogin32deu.dll, qlogin.exe), the sample
#                                           profile, a text for deployers, the licence, sdk/ (header,
#                                           each architecture's import library and .def) and SHA256SUMS
#   qlogin32-VERSION-x86.msi, -x64.msi      the Windows installers (wixl)
#   SHA256SUMS                              of the packages
# Every file comes out byte for byte the same from the same commit, in any folder and time zone: the
# one time in them is the last commit's (SOURCE_DATE_EPOCH, when not set already).
# Usage: scripts/package.sh [--deb]   (--deb: the Debian packages only, with only what they need installed)
# QL_BUILD_PREFIX chooses the build folders (default "build/").
set -eu
source "$(dirname "$0")/build-folders.sh"
out=$root/${prefix}packages
debian_only=false
case "${1:-}" in
  --deb) debian_only=true ;;
  "") ;;
  *) echo "usage: scripts/package.sh [--deb]" >&2; exit 2 ;;
esac

if $debian_only; then bash scripts/install-deps.sh --deb; else bash scripts/install-deps.sh; fi
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct) ||
    { echo "package.sh: not a git checkout; set SOURCE_DATE_EPOCH to the release's time" >&2; exit 1; }
fi
# Zip entries hold local times, and sorted lists depend on the locale.
export SOURCE_DATE_EPOCH TZ=UTC LC_ALL=C

# SHA256SUMS of every file below the working folder, in name order ("sha256sum -c SHA256SUMS" checks them).
write_checksums() { find . -type f ! -name SHA256SUMS | sed 's|^\./||' | sort | xargs -r sha256sum >SHA256SUMS; }

echo "=== release: configure and build"
cmake --preset release -B "$release" >/dev/null
cmake --build "$release" -j"$jobs"
version=$("$release/cli/qlogin" --version | awk '{ print $2; exit }')

rm -rf "$out"
mkdir -p "$out"
echo "=== Debian packages of qlogin32 $version"
cpack --config "$release/CPackConfig.cmake" -G DEB -B "$out" >"$out/cpack.log" 2>&1 || { cat "$out/cpack.log"; exit 1; }
rm -rf "$out/_CPack_Packages" "$out/cpack.log"

stage=$(mktemp -d "${TMPDIR:-/tmp}/qlogin32-windows.XXXXXX")
trap 'rm -rf "$stage"' EXIT
if ! $debian_only; then
  bundle=qlogin32-$version
  for arch in x86 x64; do
    case $arch in
      x86) preset=win32 folder=$win32 triplet=i686-w64-mingw32 ;;
      x64) preset=win64 folder=$win64 triplet=x86_64-w64-mingw32 ;;
    esac
    echo "=== $preset: configure and build qlogin32.dll, qlogin32deu.dll and qlogin.exe ($arch)"
    cmake --preset "$preset" -B "$folder" >/dev/null
    cmake --build "$folder" -j"$jobs" --target qlogin32 qlogin32deu qlogin
    cmake --install "$folder" --component windows --prefix "$stage/$bundle" >/dev/null
    # Without the symbols and the debugging sections of the static C++ runtime: less than half the size.
    # strip writes the PE header's time stamp anew, from SOURCE_DATE_EPOCH: 0, as the linker left it.
    SOURCE_DATE_EPOCH=0 "$triplet-strip" --strip-unneeded "$stage/$bundle/$arch"/*.dll "$stage/$bundle/$arch"/*.exe
  done
  # Windows readers expect CRLF line ends in the text files.
  for text in README-Windows.txt KORVA.INI LICENSE.txt; do sed -i 's/\r*$/\r/' "$stage/$bundle/$text"; done
  (cd "$stage/$bundle" && write_checksums)
  find "$stage" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +

  echo "=== the zip"
  # Entries in name order, with their fixed times and no Unix extra fields (owner, access times).
  (cd "$stage" && find "$bundle" -type f | sort | zip -q -X -D "$out/$bundle-windows.zip" -@)

  echo "=== the installers (wixl)"
  bash packaging/make-msi.sh "$stage/$bundle" "$version" "$out"
fi

(cd "$out" && write_checksums)
echo "=== packages in ${out#"$root"/} (SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH)"
ls -l "$out"/* | awk '{ n = split($NF, p, "/"); printf "  %9d bytes  %s\n", $5, p[n] }'
