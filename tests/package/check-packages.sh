#!/bin/bash
# The packages as their users get them. Builds them (scripts/package.sh), then:
#  - Debian packages: their files and links, the library's SONAME and its twelve exported names, lintian
#    (no errors, no warnings); installed with apt on this machine, qlogin --version, its manual page
#    and the linker cache; a C program built through pkg-config and one through find_package(qlogin32),
#    both run. The packages are removed again at the end. The same through cmake --install under a
#    prefix of its own.
#  - the Windows zip: unpacked into an empty folder, its SHA256SUMS checked; for x86 and x64 each, the
#    DLL images, a client compiled against its header and linked with its import library by mingw, and
#    one linked by an MSVC-compatible linker (lld-link), run under Wine (a 64-bit prefix for x64) beside
#    the packaged DLLs; both DLLs' version resources (GetFileVersionInfo) give the version qlogin
#    --version prints; qlogin.exe imports system DLLs only, and its path and explain, run from the
#    unpacked zip under Wine on the sample profile, name that file and the decision for an application.
#  - the installers: each installed silently (msiexec /qn) into a Wine prefix of this check's own that
#    has a KORVA.INI, a client in another folder loading qlogin32.dll by name and calling it by ordinal,
#    qlogin.exe beside the DLLs in the system folder, the profile the same after the installation and the
#    removal, no DLL (nor qlogin.exe) left after the removal; an upgrade to a later version replaces the
#    earlier one.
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
  for prefix_dir in "$work"/wine-*/; do
    [ ! -d "$prefix_dir/wineprefix" ] || bash "$root/tests/wine/stop-prefix.sh" "$prefix_dir"
  done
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
zip=$packages/qlogin32-$version-windows.zip

echo "=== contents"
actual=$(
  for deb in "${debs[@]}"; do
    dpkg-deb -c "$deb" | awk -v p="$(dpkg-deb -f "$deb" Package)" '$1 !~ /^d/ {
      path = $6; sub(/^\.\//, "", path); line = p " " path; if ($7 == "->") line = line " -> " $8; print line }'
  done
  unzip -Z1 "$zip" | grep -v '/$' | sed 's/^/windows.zip /'
  for msi in "$packages"/*.msi; do
    arch=${msi%.msi} arch=${arch##*-}
    msiinfo export "$msi" File | awk -F'\t' -v a="$arch" 'NR > 3 { n = split($3, name, "|"); print a ".msi " name[n] }'
  done
)
expected=$(grep -v '^#' "$here/expected-contents.txt" |
  sed "s/@VERSION@/$version/g; s/@MAJOR@/$major/g; s/@MULTIARCH@/$multiarch/g")
if [ "$(sort <<<"$actual")" = "$(sort <<<"$expected")" ]; then
  passed "files and links of ${#debs[@]} Debian packages, the zip and the installers"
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
# Installed under /usr, the header and the library are in the system's folders, which pkg-config leaves
# out: no -I or -L at all.
pc_flags=$(pkg-config --cflags --libs qlogin32 | xargs)
[ "$pc_flags" = "-lqlogin32" ] && passed "pkg-config gives just -lqlogin32" ||
  problem "pkg-config gives '$pc_flags', not just -lqlogin32 (paths not the system's own?)"
if cmake -S "$here/consumer" -B "$work/by-cmake" >"$work/cmake.log" 2>&1 &&
  cmake --build "$work/by-cmake" >>"$work/cmake.log" 2>&1 && [ "$("$work/by-cmake/consumer")" = "$expected_code" ]; then
  passed "built through find_package(qlogin32) and run"
else
  cat "$work/cmake.log"
  problem "the find_package(qlogin32) consumer did not build or run"
fi

echo "=== from source: cmake --install under another prefix"
# The .pc file names the prefix it was installed under.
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
bundle=$unpacked/qlogin32-$version
sdk=$bundle/sdk
(cd "$bundle" && sha256sum -c --quiet SHA256SUMS) && passed "the zip's SHA256SUMS match its files" ||
  problem "the zip's SHA256SUMS do not match its files"
# A Wine prefix of each architecture, made once and used by the zip's and the installers' checks.
wine_prefix() {
  mkdir -p "$work/wine-$1"
  echo "$1" >"$work/wine-$1/wine-arch"
  bash tests/wine/make-prefix.sh "$work/wine-$1" >"$work/wine-$1.log" 2>&1 || { cat "$work/wine-$1.log"; return 1; }
}
run_in() { QL_WINE_BUILD_DIR=$work/wine-$1 cmake/wine-run.sh "${@:2}"; }
for arch in x86 x64; do
  case $arch in
    x86) triplet=i686-w64-mingw32 msvc=i686-pc-windows-msvc machine=x86 wine=win32 ;;
    x64) triplet=x86_64-w64-mingw32 msvc=x86_64-pc-windows-msvc machine=x64 wine=win64 ;;
  esac
  echo "--- $arch"
  binaries=$bundle/$arch
  bash tests/dll/check_dll_image.sh --stripped "$triplet-objdump" "$binaries/qlogin32.dll" "$sdk/$arch/qlogin32.def" \
    "$binaries/qlogin32deu.dll" || fail=1
  "$triplet-gcc" -std=c99 -Wall -Wextra -Werror -I "$sdk" "$here/windows_client.c" "$sdk/$arch/qlogin32.lib" -lversion \
    -o "$binaries/client.exe" || problem "mingw could not build an $arch client against the zip's header and import library"
  clang --target=$msvc -ffreestanding -Wall -Werror -I "$sdk" -c "$here/msvc_client.c" -o "$work/msvc_client.obj" &&
    lld-link /nologo /nodefaultlib /machine:$machine /entry:ClientEntry /subsystem:console "$work/msvc_client.obj" \
      "$sdk/$arch/qlogin32.lib" /out:"$binaries/msvc_client.exe" ||
    problem "lld-link could not link an $arch client with the zip's import library"
  "$triplet-gcc" -std=c99 -Wall -Wextra -Werror "$here/ordinal_client.c" -o "$work/ordinal_client-$arch.exe" ||
    problem "mingw could not build the $arch client that loads the library by name"
  wine_prefix $wine || { problem "no $wine Wine prefix"; continue; }
  report=$(run_in $wine "$binaries/client.exe" qlogin32.dll qlogin32deu.dll)
  [ $? = 0 ] || problem "the $arch mingw client failed under Wine: $report"
  run_in $wine "$binaries/msvc_client.exe" >/dev/null
  msvc_rc=$?
  [ $msvc_rc = 61 ] && passed "$arch lld-link client ran under Wine" || problem "the $arch lld-link client exited with $msvc_rc, not 61"
  [ "$(sed -n 's/^EncryptPswd abc=//p' <<<"$report" | tr -d '\r')" = "$expected_code" ] &&
    passed "$arch mingw client ran under Wine: EncryptPswd as on Linux" || problem "the $arch mingw client's EncryptPswd: $report"
  for dll in qlogin32.dll qlogin32deu.dll; do
    field() { sed -n "s/^$dll $1=//p" <<<"$report" | tr -d '\r'; }
    for name in FileVersion ProductVersion; do
      [ "$(field $name)" = "$version" ] || problem "$arch $dll $name is '$(field $name)', not $version"
    done
    [ "$(field Fixed)" = "$version.0" ] || problem "$arch $dll fixed file version is '$(field Fixed)', not $version.0"
    for name in OriginalFilename InternalName; do
      [ "$(field $name)" = "$dll" ] || problem "$arch $dll $name is '$(field $name)'"
    done
    for name in CompanyName ProductName FileDescription LegalCopyright; do
      [ -n "$(field $name)" ] || problem "$arch $dll has no $name"
    done
  done
  grep -q "^qlogin32deu.dll FileVersion=$version" <<<"$report" && passed "$arch version resources of both DLLs: $version"
  # The admins' tool as a deployer runs it from the unpacked zip, on the sample profile beside it: whole
  # in itself (system DLLs only), it names the file and shows an application's decision.
  imports=$("$triplet-objdump" -p "$binaries/qlogin.exe" | sed -n 's/^\s*DLL Name: //p' | tr '[:upper:]' '[:lower:]' | sort -u | xargs)
  [ "$imports" = "advapi32.dll gdi32.dll kernel32.dll msvcrt.dll user32.dll" ] &&
    passed "$arch qlogin.exe imports system DLLs only" || problem "$arch qlogin.exe imports $imports"
  sample_folder="Z:${bundle//\//\\}"
  tool=$(KORVAINI=$sample_folder run_in $wine "$binaries/qlogin.exe" path | tr -d '\r')
  grep -qxF "$sample_folder\KORVA.INI" <<<"$tool" && grep -qxF "from KORVAINI ($sample_folder)" <<<"$tool" &&
    grep -qx "the file exists" <<<"$tool" && passed "$arch qlogin.exe path names the zip's sample profile" ||
    problem "$arch qlogin.exe path: $tool"
  tool=$(KORVAINI=$sample_folder run_in $wine "$binaries/qlogin.exe" explain Ledger | tr -d '\r')
  grep -qx "application key MServer.Ledger: TEST  <- decides" <<<"$tool" &&
    grep -qx "connect string: CN_NP:db2\[6001\]" <<<"$tool" &&
    passed "$arch qlogin.exe explain Ledger: TEST, by its application key" || problem "$arch qlogin.exe explain Ledger: $tool"
done

echo "=== the Windows installers"
# An installer as an admin rolls it out: installed silently into a Windows (prefix) that already has a
# profile file, then a client in a folder of its own finds the library by name; the profile is the same
# byte for byte after the installation and after the removal, and the removal leaves no DLL.
# (installer, prefix, system folder of that architecture in that Windows)
msi_cases=(
  "x86 win32 system32"
  "x86 win64 syswow64"
  "x64 win64 system32"
)
msiexec_in() { run_in "$1" msiexec "${@:2}"; }
windows_path() { echo "Z:${1//\//\\}"; }
# Whether the product of an installer is installed: Windows Installer registers it for Add/Remove Programs.
installed() {
  local code
  code=$(msiinfo export "$2" Property | awk -F'\t' '$1 == "ProductCode" { print $2 }' | tr -d '\r')
  run_in "$1" reg query "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$code" >/dev/null 2>&1
}
for case in "${msi_cases[@]}"; do
  read -r arch wine folder <<<"$case"
  msi=$packages/qlogin32-$version-$arch.msi
  drive=$work/wine-$wine/wineprefix/drive_c
  system=$drive/windows/$folder
  label="$arch installer in $wine Windows"
  [ -d "$drive" ] || { problem "$label: no prefix"; continue; }
  profile=$drive/windows/KORVA.INI
  printf '[Brontel]\r\nSAMPLE=ONE ; the admin'"'"'s own\r\n' >"$profile"
  cp -p "$profile" "$work/profile-before"
  client_dir=$drive/client-$arch
  mkdir -p "$client_dir"
  cp "$work/ordinal_client-${arch}.exe" "$client_dir/client.exe"
  if ! msiexec_in "$wine" /i "$(windows_path "$msi")" /qn >"$work/msiexec.log" 2>&1; then
    cat "$work/msiexec.log"; problem "$label: msiexec /i failed"; continue
  fi
  [ -f "$system/qlogin32.dll" ] && [ -f "$system/qlogin32deu.dll" ] && [ -f "$system/qlogin.exe" ] &&
    cmp -s "$system/qlogin32.dll" "$bundle/$arch/qlogin32.dll" && passed "$label: both DLLs and qlogin.exe in $folder" ||
    problem "$label: the DLLs and qlogin.exe are not in $folder"
  report=$(run_in "$wine" "$client_dir/client.exe" | tr -d '\r')
  module=$(sed -n 's/^Module=//p' <<<"$report" | tr '[:upper:]' '[:lower:]')
  [ "$(sed -n 's/^EncryptPswd abc=//p' <<<"$report")" = "$expected_code" ] && [[ $module == *"\\qlogin32.dll" ]] &&
    passed "$label: a client elsewhere loads qlogin32.dll by name ($module) and calls it by ordinal" ||
    problem "$label: the client elsewhere: $report"
  cmp -s "$profile" "$work/profile-before" && passed "$label: the existing KORVA.INI is untouched by the installation" ||
    problem "$label: the installation changed KORVA.INI"
  if [ "$arch $wine" = "x86 win32" ]; then
    # An upgrade: the same files as a later version, which replaces this one (the same upgrade code).
    IFS=. read -r v_major v_minor v_patch <<<"$version"
    later=$v_major.$v_minor.$((v_patch + 1))
    cp -r "$bundle" "$work/later-bundle"
    rm -rf "$work/later-bundle/x64" && mkdir -p "$work/later"
    SOURCE_DATE_EPOCH=0 bash packaging/make-msi.sh "$work/later-bundle" "$later" "$work/later" >/dev/null
    later_msi=$work/later/qlogin32-$later-$arch.msi
    msiexec_in "$wine" /i "$(windows_path "$later_msi")" /qn >/dev/null 2>&1 || problem "$label: the upgrade to $later failed"
    if ! installed "$wine" "$msi" && installed "$wine" "$later_msi" && cmp -s "$system/qlogin32.dll" "$bundle/$arch/qlogin32.dll"; then
      passed "$label: $later replaced $version"
    else
      problem "$label: after the upgrade to $later, $version is $(installed "$wine" "$msi" || echo "not ")still installed"
    fi
    msi=$later_msi
  fi
  msiexec_in "$wine" /x "$(windows_path "$msi")" /qn >"$work/msiexec.log" 2>&1 ||
    { cat "$work/msiexec.log"; problem "$label: msiexec /x failed"; }
  left=$(find "$system" "$drive"/Program\ Files* -maxdepth 1 \( -iname 'qlogin32*' -o -iname qlogin.exe \))
  [ -z "$left" ] && passed "$label: removed, no DLL, no qlogin.exe and no documents left" ||
    problem "$label: left after the removal: $left"
  cmp -s "$profile" "$work/profile-before" && passed "$label: the existing KORVA.INI is untouched by the removal" ||
    problem "$label: the removal changed or removed KORVA.INI"
done
for wine in win32 win64; do [ ! -d "$work/wine-$wine/wineprefix" ] || bash tests/wine/stop-prefix.sh "$work/wine-$wine"; done

[ $fail = 0 ] && echo "packages: all checks passed" || echo "packages: FAILED"
exit $fail
