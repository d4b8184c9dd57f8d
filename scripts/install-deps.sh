#!/bin/bash
# Installs what the builds, tests and demo need on Debian 12, as root, and only what is missing, so a
# second run costs a second. Wine runs the 32-bit DLL, so the i386 architecture is added first.
set -eu
packages=(
  # both builds
  cmake make g++ gcc git ca-certificates file
  g++-mingw-w64-i686 gcc-mingw-w64-i686 binutils-mingw-w64-i686
  # libraries: GoogleTest (its sources are built for the win32 tests), Google Benchmark, CLI11, inih,
  # nlohmann-json (the tool's --json output)
  googletest libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev libinih-dev nlohmann-json3-dev
  clang libclang-rt-14-dev
  # Wine for the win32 tests. Recommends are not installed, so the parts of them that dialogs need
  # are named here: Wine's own fonts and the X extensions its display driver loads at run time.
  wine wine32:i386 fonts-wine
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
  # client linked by lld-link; dpkg-shlibdeps, file and readelf for CPack's Debian packages; lintian;
  # the zip; the manual page formatted and read (groff, man); the version in the packages' changelog
  llvm-14 lld dpkg-dev binutils lintian zip unzip groff-base man-db gzip
)
locales=(en_US de_AT)
# --list: the packages, one a line (the test script checks them against what the build files use).
if [ "${1:-}" = --list ]; then printf '%s\n' "${packages[@]}"; exit 0; fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} != 0 ]; then
  echo "install-deps.sh: installing ${missing[*]}"
  if ! dpkg --print-foreign-architectures | grep -qx i386; then dpkg --add-architecture i386; fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
for l in "${locales[@]}"; do
  locale -a 2>/dev/null | grep -qiE "^$l\.utf-?8$" && continue
  echo "install-deps.sh: generating the locale $l.UTF-8"
  localedef -i "$l" -c -f UTF-8 "$l.UTF-8"
done
