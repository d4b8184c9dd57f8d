# Sourced by the scripts that build: the project root (made the working folder) and the build folders
# of the release, win32 and win64 presets. QL_BUILD_PREFIX chooses them (default "build/": build/release...).
cd "$(dirname "${BASH_SOURCE[0]}")/.."
root=$PWD
prefix=${QL_BUILD_PREFIX:-build/}
release=$root/${prefix}release
win32=$root/${prefix}win32
win64=$root/${prefix}win64
jobs=$(nproc)
