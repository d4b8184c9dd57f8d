#!/bin/bash
# Builds the release and win32 presets and writes the packages into build/packages/:
#   libqlogin32-1, libqlogin32-dev, qlogin   Debian packages (CPack, from build/release)
#   qlogin32-VERSION-win32.zip              qlogin32.dll, qlogin32deu.dll, the sample profile, a text for
#                                           deployers, and sdk/ (header, import library, .def)
# QL_BUILD_PREFIX chooses the build folders (default "build/").
set -eu
source "$(dirname "$0")/build-folders.sh"
out=$root/${prefix}packages

bash scripts/install-deps.sh
echo "=== release: configure and build"
cmake --preset release -B "$release" >/dev/null
cmake --build "$release" -j"$jobs"
version=$("$release/cli/qlogin" --version | awk '{ print $NF }')

rm -rf "$out"
mkdir -p "$out"
echo "=== Debian packages of qlogin32 $version"
cpack --config "$release/CPackConfig.cmake" -G DEB -B "$out" >"$out/cpack.log" 2>&1 || { cat "$out/cpack.log"; exit 1; }
rm -rf "$out/_CPack_Packages"

echo "=== win32: configure and build qlogin32.dll and qlogin32deu.dll"
cmake --preset win32 -B "$win32" >/dev/null
cmake --build "$win32" -j"$jobs" --target qlogin32 qlogin32deu
bundle=qlogin32-$version-win32
stage=$(mktemp -d "${TMPDIR:-/tmp}/qlogin32-zip.XXXXXX")
trap 'rm -rf "$stage"' EXIT
cmake --install "$win32" --component windows --prefix "$stage/$bundle" >/dev/null
# Without the symbols and the debugging sections of the static C++ runtime: less than half the size.
i686-w64-mingw32-strip --strip-unneeded "$stage/$bundle"/*.dll
# Windows readers expect CRLF line ends in the text files.
for text in README-Windows.txt KORVA.INI; do sed -i 's/\r*$/\r/' "$stage/$bundle/$text"; done
(cd "$stage" && zip -q -r -X "$out/$bundle.zip" "$bundle")

echo "=== packages in ${out#"$root"/}"
ls -l "$out"/*.deb "$out"/*.zip | awk '{ n = split($NF, p, "/"); printf "  %9d bytes  %s\n", $5, p[n] }'
