#!/bin/bash
# Fails when a tracked C or C++ file is not laid out as the repository's .clang-format lays it out, and
# names each such file. Fix with: clang-format -i FILE...
set -u
cd "$(dirname "$0")/.."
mapfile -d '' files < <(git ls-files -z '*.c' '*.cc' '*.cpp' '*.h' '*.hpp')
if drift=$(clang-format --dry-run -Werror "${files[@]}" 2>&1); then
  echo "format: ${#files[@]} C and C++ files as .clang-format lays them out"
  exit 0
fi
echo "$drift" | head -40
echo "format: these files differ from clang-format's layout (clang-format -i FILE):"
echo "$drift" | grep -oE '^[^:]+:[0-9]+:[0-9]+: error' | cut -d: -f1 | sort -u | sed 's/^/  /'
exit 1
