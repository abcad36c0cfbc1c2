#!/usr/bin/env bash
# Configures and builds everything into build/. WERROR=1 turns warnings into errors.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVENDRO_WERROR="${WERROR:-OFF}"
cmake --build build -j"$(nproc)"
