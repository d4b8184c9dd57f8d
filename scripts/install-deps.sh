#!/bin/bash
# Installs what the builds and tests need on Debian 12, as root, only where something is missing.
set -eu
packages=(cmake make g++ gcc git ca-certificates file
  g++-mingw-w64-i686 gcc-mingw-w64-i686 binutils-mingw-w64-i686
  wine wine32 xvfb xdotool x11-apps imagemagick
  googletest libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev libinih-dev
  clang libclang-rt-14-dev)
missing=()
for p in "${packages[@]}"; do
  arch=""
  [ "$p" = wine32 ] && arch=":i386"
  dpkg-query -W -f='${Status}' "$p$arch" 2>/dev/null | grep -q "install ok installed" || missing+=("$p$arch")
done
[ ${#missing[@]} = 0 ] && exit 0
echo "installing: ${missing[*]}"
if ! dpkg --print-foreign-architectures | grep -qx i386; then dpkg --add-architecture i386; fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]/%:i386/:i386}" >/dev/null
