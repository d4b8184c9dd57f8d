#!/bin/bash
# The main job: builds both targets and shows the library at work.
set -eu
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset native >/dev/null && cmake --build --preset native -j"$(nproc)"
cmake --preset win32 >/dev/null && cmake --build --preset win32 -j"$(nproc)"
