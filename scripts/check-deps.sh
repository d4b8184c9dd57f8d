#!/bin/bash
# Checks that scripts/install-deps.sh installs everything the build files and the scripts use, so the
# README's commands work on a fresh machine and not only on ours. What is used, as this machine
# resolves it:
#   - find_package (its package configuration file; PkgConfig needs the pkg-config program),
#     find_program, pkg_check_modules, programs run by COMMAND, the compilers and tools of the presets
#     and the toolchain file, and the programs CPack's Debian generator runs;
#   - every external program the shell scripts (*.sh, .ci/run) call.
# Each must come from a package that install-deps.sh lists, that one of those depends on (recommends
# are not installed), or that every Debian system has (Essential or Priority required).
# Run after scripts/install-deps.sh; exits non-zero and names what is missing.
set -u
cd "$(dirname "$0")/.."
fail=0
problem() { echo "FAIL: $*"; fail=1; }

mapfile -t listed < <(bash scripts/install-deps.sh --list)
# The listed packages and everything they depend on, architecture qualifiers dropped.
covered=$(
  {
    printf '%s\n' "${listed[@]}"
    apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks --no-replaces \
      --no-enhances "${listed[@]}" 2>/dev/null | sed -E 's/^ *\|?(Pre)?Depends: //; s/<[^>]*>//g'
    dpkg-query -W -f='${Package} ${Essential} ${Priority}\n' | awk '$2 == "yes" || $3 == "required" { print $1 }'
  } | awk '{ print $1 }' | sed 's/:.*//' | sort -u
)

# What is used: a file on this machine (a program, a configuration file) and where it is used; a
# program or module that is not installed at all is a failure at once.
declare -A used_files=()
require_file() { [ -n "${used_files[$3]:-}" ] || used_files[$3]="$1 ($2)"; }
require_program() {
  local path
  if path=$(type -P "$1"); then require_file "program $1" "$2" "$path"; else problem "program $1 ($2) is not installed"; fi
}

cmake_files=$(git ls-files 'CMakeLists.txt' '*/CMakeLists.txt' '*.cmake' '*.cmake.in')
# One CMake command per record, with its arguments on one line: NAME(ARGS) for each call of NAME.
cmake_calls() {
  local name=$1 file
  for file in $cmake_files; do
    tr '\n' ' ' <"$file" | grep -oiE "(^|[^a-z_])$name\([^)]*\)" | sed -E "s/^[^a-z_]?//I; s/^$name\(//I; s/\)$//" |
      sed "s|^|$file |"
  done
}

# find_package: the package's configuration file, or the program a find module needs.
while read -r file name _; do
  [ "$name" = qlogin32 ] && continue # this project's own package, used by its package checks
  if [ "$name" = PkgConfig ]; then require_program pkg-config "find_package(PkgConfig) in $file"; continue; fi
  config=$(find /usr/lib /usr/share -maxdepth 5 -ipath '*cmake*' \( -iname "${name}Config.cmake" -o -iname "${name}-config.cmake" \) 2>/dev/null | head -1)
  if [ -n "$config" ]; then
    require_file "find_package($name)" "$file" "$config"
  else
    problem "find_package($name) in $file: no package configuration file for it on this machine"
  fi
done < <(cmake_calls find_package)

# find_program: the first of its names that is installed.
while read -r file variable rest; do
  names=$(sed -E 's/\b(NAMES|REQUIRED|NO_[A-Z_]+|PATHS|HINTS|DOC)\b//g' <<<"$rest")
  found=""
  for name in $names; do type -P "$name" >/dev/null && { found=$name; break; }; done
  if [ -n "$found" ]; then require_program "$found" "find_program($variable) in $file"; else problem "find_program($variable) in $file: none of $names is installed"; fi
done < <(cmake_calls find_program)

# pkg_check_modules: each module's .pc file.
while read -r file prefix rest; do
  for module in $(sed -E 's/\b(REQUIRED|QUIET|IMPORTED_TARGET|GLOBAL|NO_CMAKE_PATH|NO_CMAKE_ENVIRONMENT_PATH)\b//g' <<<"$rest"); do
    if pc=$(pkg-config --path "$module" 2>/dev/null); then
      require_file "pkg-config module $module" "$file" "$pc"
    else
      problem "pkg-config module $module ($file) is not installed"
    fi
  done
done < <(cmake_calls pkg_check_modules)

# Programs run by COMMAND, the compilers and tools the presets and the toolchain file name, and what
# CPack's Debian generator runs for the options set here.
targets=$(cat $cmake_files | grep -oE '(add_executable|add_library|ql_test)\((NAME +)?[A-Za-z0-9_]+' | sed -E 's/.*[( ]//' | sort -u)
for file in $cmake_files; do
  for program in $(grep -oE 'COMMAND +[A-Za-z][A-Za-z0-9._+-]*' "$file" | awk '{ print $2 }' | sort -u); do
    grep -qx -- "$program" <<<"$targets" || require_program "$program" "COMMAND in $file"
  done
  for program in $(grep -oE 'set\((CMAKE_[A-Z]+_COMPILER|QL_[A-Z_]*TOOL) +[a-z][A-Za-z0-9._+-]*\)' "$file" | sed -E 's/.* //; s/\)$//'); do
    require_program "$program" "$file"
  done
done
# The mingw-w64 toolchain files name their tools by the target triplet (cmake/mingw-w64.cmake).
for triplet in $(cat $cmake_files | sed -nE 's/^set\(QL_MINGW_TRIPLET +([a-z0-9_-]+)\)/\1/p' | sort -u); do
  for tool in gcc-posix g++-posix windres dlltool strip; do require_program "$triplet-$tool" "cmake/mingw-w64.cmake"; done
done
for program in $(grep -oE '"CMAKE_[A-Z]+_COMPILER": *"[^"]+"' CMakePresets.json | sed -E 's/.*: *"//; s/"$//' | sort -u); do
  require_program "$program" "CMakePresets.json"
done
if grep -q CPACK_DEBIAN_PACKAGE_SHLIBDEPS $cmake_files; then
  require_program dpkg-shlibdeps "CPACK_DEBIAN_PACKAGE_SHLIBDEPS"
  require_program file "CPACK_DEBIAN_PACKAGE_SHLIBDEPS"
fi
grep -q CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS $cmake_files && require_program readelf "CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS"

# Shell scripts: the first word of each command (after |, ;, &&, ||, $(, `, (, {, !, and after
# assignments, keywords and wrappers such as timeout or command -v) that is an external program. Words
# that are no program on this machine (text in messages) are passed over.
scripts=$(git ls-files '*.sh' .ci/run)
functions=$(cat $scripts | sed -nE 's/^[[:space:]]*(function[[:space:]]+)?([A-Za-z_][A-Za-z0-9_-]*)[[:space:]]*\(\)[[:space:]]*\{?.*$/\2/p' | sort -u)
for script in $scripts; do
  for word in $(sed -e 's/^[[:space:]]*#.*//' "$script" | sed -E 's/(\|\||&&|\||;|\$\(|`|\(|\{|!)/\n/g' |
    awk '{ i = 1
      while (i <= NF && ($i ~ /^[A-Za-z_][A-Za-z0-9_]*=/ || $i ~ /^(then|do|else|elif|if|while|until|time|exec|command|timeout|xargs|env|nice|nohup|[0-9.]+[smh]?|-[A-Za-z-]+)$/)) i++
      if (i <= NF && $i ~ /^[A-Za-z][A-Za-z0-9._+-]*$/) print $i }' | sort -u); do
    grep -qx -- "$word" <<<"$functions" && continue
    [ "$(type -t "$word")" = file ] || continue
    require_program "$word" "$script"
  done
done

# The package of each file used, in one query (also through links, and under /bin for /usr/bin on a
# merged /usr, where dpkg knows a file by its old path).
declare -A owners=()
candidates() { printf '%s\n' "$1" "$(readlink -f "$1")" "${1/#\/usr\/bin\//\/bin\/}" "${1/#\/usr\/sbin\//\/sbin\/}"; }
while IFS= read -r line; do
  owners[${line#*: }]=$(sed 's/: .*//; s/,.*//; s/:.*//' <<<"$line")
done < <(for f in "${!used_files[@]}"; do candidates "$f"; done | sort -u | xargs -r dpkg -S 2>/dev/null | grep -v '^diversion')
for f in "${!used_files[@]}"; do
  package=""
  for candidate in $(candidates "$f"); do package=${owners[$candidate]:-}; [ -n "$package" ] && break; done
  if [ -z "$package" ]; then
    problem "${used_files[$f]} is $f, which no Debian package installed"
  elif ! grep -qx -- "$package" <<<"$covered"; then
    problem "${used_files[$f]} comes from package $package, which scripts/install-deps.sh does not install"
  fi
done

[ $fail = 0 ] && echo "dependencies: ${#used_files[@]} files used by the build files and scripts, each installed by scripts/install-deps.sh"
exit $fail
