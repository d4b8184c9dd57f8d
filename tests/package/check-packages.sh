#!/bin/bash
# The packages as their users get them. Builds them (scripts/package.sh), then:
#  - Debian packages: their files and links, the library's SONAME and its twelve exported names, lintian
#    (no errors, no warnings); installed with apt on this machine, qlogin --version, its manual page
#    and the linker cache; a C program built through pkg-config and one through find_package(qlogin32),
#    both run. The packages are removed again at the end. The same through cmake --install under a
#    prefix of its own.
#  - the Windows zip: unpacked into an empty folder; a client compiled against its header and linked
#    with its import library by mingw, and one linked by an MSVC-compatible linker (lld-link), run
#    under Wine beside the packaged DLLs; both DLLs' version resources (GetFileVersionInfo) give the
#    version qlogin --version prints.
# Usage: tests/package/check-packages.sh   (as root: it installs and removes the packages)
set -u
cd "$(dirname "$0")/../.."
root=$PWD
here=$root/tests/package
prefix=${QL_BUILD_PREFIX:-build/}
packages=$root/${prefix}packages
work=$(mktemp -d "${TMPDIR:-/tmp}/qlogin32-packages.XXXXXX")
fail=0
problem() { echo "FAIL: $*"; fail=1; }
passed() { echo "ok: $*"; }

installed=()
cleanup() {
  [ ! -d "$work/wine/wineprefix" ] || bash "$root/tests/wine/stop-prefix.sh" "$work/wine"
  [ ${#installed[@]} = 0 ] || apt-get purge -y -qq -o DPkg::Lock::Timeout=300 "${installed[@]}" >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT

echo "=== building the packages (scripts/package.sh)"
bash scripts/package.sh || { echo "FAIL: scripts/package.sh"; exit 1; }
version=$("$root/${prefix}release/cli/qlogin" --version | awk '{ print $2; exit }')
major=${version%%.*}
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
debs=("$packages"/*.deb)
zip=$packages/qlogin32-$version-win32.zip

echo "=== contents"
actual=$(
  for deb in "${debs[@]}"; do
    dpkg-deb -c "$deb" | awk -v p="$(dpkg-deb -f "$deb" Package)" '$1 !~ /^d/ {
      path = $6; sub(/^\.\//, "", path); line = p " " path; if ($7 == "->") line = line " -> " $8; print line }'
  done
  unzip -Z1 "$zip" | grep -v '/$' | sed 's/^/win32.zip /'
)
expected=$(grep -v '^#' "$here/expected-contents.txt" |
  sed "s/@VERSION@/$version/g; s/@MAJOR@/$major/g; s/@MULTIARCH@/$multiarch/g")
if [ "$(sort <<<"$actual")" = "$(sort <<<"$expected")" ]; then
  passed "files and links of ${#debs[@]} Debian packages and the zip"
else
  problem "package contents differ from tests/package/expected-contents.txt (< expected, > built):"
  diff <(sort <<<"$expected") <(sort <<<"$actual") | grep '^[<>]' | sed 's/^/  /'
fi

extracted=$work/extracted
for deb in "${debs[@]}"; do dpkg-deb -x "$deb" "$extracted"; done
library=$extracted/usr/lib/$multiarch/libqlogin32.so.$version
soname=$(readelf -d "$library" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
[ "$soname" = "libqlogin32.so.$major" ] && passed "SONAME $soname" || problem "SONAME is '$soname', not libqlogin32.so.$major"
bash tests/dll/check_so_symbols.sh nm "$library" resources/qlogin32.def resources/qlogin32.map || fail=1

echo "=== lintian"
lintian_out=$(lintian --fail-on error,warning "${debs[@]}" 2>&1)
lintian_rc=$?
lintian_out=$(grep -v 'running with root privileges' <<<"$lintian_out")
[ -z "$lintian_out" ] || echo "$lintian_out"
[ $lintian_rc = 0 ] && passed "lintian: no errors or warnings" || problem "lintian reports errors or warnings"

echo "=== installing with apt"
for deb in "${debs[@]}"; do installed+=("$(dpkg-deb -f "$deb" Package)"); done
if ! DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --reinstall -o DPkg::Lock::Timeout=300 "${debs[@]}" \
  >"$work/apt.log" 2>&1; then
  cat "$work/apt.log"
  problem "apt-get install of the packages"
fi
tool_version=$(qlogin --version 2>&1)
[ "$tool_version" = "qlogin $version"$'\n'"qlogin32 library $version (built in)" ] &&
  passed "installed qlogin --version: ${tool_version//$'\n'/; }" ||
  problem "installed qlogin --version says '$tool_version', not qlogin and its library at $version"
[ -s /usr/share/doc/qlogin/user-guide.md ] && passed "the user guide is installed" ||
  problem "no /usr/share/doc/qlogin/user-guide.md"
MANWIDTH=80 man qlogin 2>/dev/null | grep -q KORVAINI && passed "man qlogin" || problem "man qlogin shows no manual page"
ldconfig -p | grep -q "libqlogin32.so.$major " && passed "libqlogin32.so.$major is in the linker cache" ||
  problem "libqlogin32.so.$major is not in the linker cache"
expected_code=$(qlogin encrypt abc)

echo "=== C programs against the installed library"
if cc -o "$work/by-pkg-config" "$here/consumer/consumer.c" $(pkg-config --cflags --libs qlogin32) 2>&1 &&
  [ "$("$work/by-pkg-config")" = "$expected_code" ]; then
  passed "built through pkg-config (qlogin32 $(pkg-config --modversion qlogin32)) and run"
else
  problem "the pkg-config consumer did not build or run"
fi
[ "$(pkg-config --modversion qlogin32)" = "$version" ] || problem "pkg-config gives version $(pkg-config --modversion qlogin32)"
if cmake -S "$here/consumer" -B "$work/by-cmake" >"$work/cmake.log" 2>&1 &&
  cmake --build "$work/by-cmake" >>"$work/cmake.log" 2>&1 && [ "$("$work/by-cmake/consumer")" = "$expected_code" ]; then
  passed "built through find_package(qlogin32) and run"
else
  cat "$work/cmake.log"
  problem "the find_package(qlogin32) consumer did not build or run"
fi

echo "=== from source: cmake --install under another prefix"
# The .pc file's paths are relative to its own folder, so it is right under any prefix.
source_prefix=$work/source-install
if cmake --install "$root/${prefix}release" --prefix "$source_prefix" >"$work/install.log" 2>&1 &&
  pc_dir=$(dirname "$(find "$source_prefix" -name qlogin32.pc)") &&
  cc -o "$work/from-source" "$here/consumer/consumer.c" $(PKG_CONFIG_PATH=$pc_dir pkg-config --cflags --libs qlogin32) \
    -Wl,-rpath,"$(PKG_CONFIG_PATH=$pc_dir pkg-config --variable=libdir qlogin32)" &&
  [ "$(ldd "$work/from-source" | awk '/libqlogin32/ { print $3 }')" -ef "$pc_dir/../libqlogin32.so.$major" ] &&
  [ "$("$work/from-source")" = "$expected_code" ]; then
  passed "installed under $source_prefix, built through its pkg-config file and run"
else
  cat "$work/install.log"
  problem "a program against the library installed with cmake --install --prefix did not build or run"
fi

echo "=== the Windows zip"
unpacked=$work/unzipped
mkdir "$unpacked"
unzip -q "$zip" -d "$unpacked"
bundle=$unpacked/qlogin32-$version-win32
sdk=$bundle/sdk
bash tests/dll/check_dll_image.sh i686-w64-mingw32-objdump "$bundle/qlogin32.dll" resources/qlogin32.def || fail=1
i686-w64-mingw32-gcc -std=c99 -Wall -Wextra -Werror -I "$sdk" "$here/windows_client.c" "$sdk/qlogin32.lib" -lversion \
  -o "$bundle/client.exe" || problem "mingw could not build a client against the zip's header and import library"
clang --target=i686-pc-windows-msvc -ffreestanding -Wall -Werror -I "$sdk" -c "$here/msvc_client.c" -o "$work/msvc_client.obj" &&
  lld-link /nologo /nodefaultlib /entry:ClientEntry /subsystem:console "$work/msvc_client.obj" "$sdk/qlogin32.lib" \
    /out:"$bundle/msvc_client.exe" || problem "lld-link could not link a client with the zip's import library"
mkdir "$work/wine"
if bash tests/wine/make-prefix.sh "$work/wine" >"$work/wine.log" 2>&1; then
  export QL_WINE_BUILD_DIR=$work/wine
  report=$(cmake/wine-run.sh "$bundle/client.exe" qlogin32.dll qlogin32deu.dll)
  [ $? = 0 ] || problem "the mingw client failed under Wine: $report"
  cmake/wine-run.sh "$bundle/msvc_client.exe" >/dev/null
  msvc_rc=$?
  [ $msvc_rc = 61 ] && passed "lld-link client ran under Wine" || problem "the lld-link client exited with $msvc_rc, not 61"
  [ "$(sed -n 's/^EncryptPswd abc=//p' <<<"$report" | tr -d '\r')" = "$expected_code" ] &&
    passed "mingw client ran under Wine: EncryptPswd as on Linux" || problem "the mingw client's EncryptPswd: $report"
  for dll in qlogin32.dll qlogin32deu.dll; do
    field() { sed -n "s/^$dll $1=//p" <<<"$report" | tr -d '\r'; }
    for name in FileVersion ProductVersion; do
      [ "$(field $name)" = "$version" ] || problem "$dll $name is '$(field $name)', not $version"
    done
    [ "$(field Fixed)" = "$version.0" ] || problem "$dll fixed file version is '$(field Fixed)', not $version.0"
    for name in OriginalFilename InternalName; do
      [ "$(field $name)" = "$dll" ] || problem "$dll $name is '$(field $name)'"
    done
    for name in CompanyName ProductName FileDescription LegalCopyright; do
      [ -n "$(field $name)" ] || problem "$dll has no $name"
    done
  done
  grep -q "^qlogin32deu.dll FileVersion=$version" <<<"$report" && passed "version resources of both DLLs: $version"
else
  cat "$work/wine.log"
  problem "no Wine prefix"
fi

[ $fail = 0 ] && echo "packages: all checks passed" || echo "packages: FAILED"
exit $fail
