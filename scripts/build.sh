#!/usr/bin/env bash
# Configures and builds into build/: every target, or only the targets named as arguments.
# WERROR=ON turns warnings into errors.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVENDRO_WERROR="${WERROR:-OFF}"
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build build -j"$(nproc)" "${targets[@]}"
