#!/bin/bash
# Installs what the builds, tests and demo need on Debian 12, as root, and only what is missing, so a
# second run costs a second. Wine runs the 32-bit DLL, so the i386 architecture is added first.
# Usage: install-deps.sh [--deb] [--list]   --deb: only what the Debian packages need (scripts/package.sh
# --deb); --list: print the packages, one a line, instead of installing them.
set -eu
# What builds the Debian packages (scripts/package.sh --deb): the release preset's compilers, CLI11 and
# nlohmann-json (the tool's --json output), CPack's Debian generator (dpkg-shlibdeps, file, readelf),
# the compressed manual page and changelog, and git for the last commit's time.
deb_packages=(
  cmake make g++ gcc git file dpkg-dev binutils gzip libcli11-dev nlohmann-json3-dev
)
packages=(
  "${deb_packages[@]}"
  ca-certificates
  g++-mingw-w64-i686 gcc-mingw-w64-i686 binutils-mingw-w64-i686
  # the 64-bit DLL (win64 preset)
  g++-mingw-w64-x86-64 gcc-mingw-w64-x86-64 binutils-mingw-w64-x86-64
  # libraries: GoogleTest (its sources are built for the Windows tests), Google Benchmark, inih
  googletest libgtest-dev libgmock-dev libbenchmark-dev libinih-dev
  clang libclang-rt-14-dev
  # Wine for the Windows tests (wine64 for the 64-bit DLL). Recommends are not installed, so the parts
  # of them that dialogs need are named here: Wine's own fonts and the X extensions its display driver
  # loads at run time.
  wine wine32:i386 wine64 fonts-wine
  libxrender1:i386 libxrandr2:i386 libxi6:i386 libxcursor1:i386 libxinerama1:i386 libxcomposite1:i386
  libxfixes3:i386 libxext6:i386
  # dialogs driven by keystrokes on a virtual screen, and screenshots of them; the locales in which
  # the dialog tests pick the English and the German resource module
  xvfb xdotool x11-apps imagemagick locales
  # system calls per file signature (bench/codec/count_syscalls.sh)
  strace
  # static and dynamic checks (scripts/static-checks.sh, scripts/memcheck.sh), the layout check
  # (scripts/check-format.sh)
  clang-tidy cppcheck valgrind clang-format
  # the benchmarks' reference INI parser is found through pkg-config
  pkg-config
  # packages (scripts/package.sh, tests/package): the Windows import library (llvm-dlltool) and a
  # client linked by lld-link; lintian; the zip; the Windows installers (wixl, msibuild and msiinfo of
  # msitools, faketime for their fixed time); the manual page read (groff, man)
  llvm-14 lld lintian zip unzip wixl msitools faketime groff-base man-db
)
locales=(en_US de_AT)
list=false debian_only=false
for option in "$@"; do
  case $option in
    --deb) packages=("${deb_packages[@]}") locales=() debian_only=true ;;
    --list) list=true ;;
    *) echo "usage: install-deps.sh [--deb] [--list]" >&2; exit 2 ;;
  esac
done
# --list: the packages, one a line (the test script checks them against what the build files use).
if $list; then printf '%s\n' "${packages[@]}"; exit 0; fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} != 0 ]; then
  echo "install-deps.sh: installing ${missing[*]}"
  if ! $debian_only && ! dpkg --print-foreign-architectures | grep -qx i386; then dpkg --add-architecture i386; fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
for l in "${locales[@]+"${locales[@]}"}"; do
  locale -a 2>/dev/null | grep -qiE "^$l\.utf-?8$" && continue
  echo "install-deps.sh: generating the locale $l.UTF-8"
  localedef -i "$l" -c -f UTF-8 "$l.UTF-8"
done
