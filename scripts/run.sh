#!/usr/bin/env bash
# Installs what is missing, builds what the program needs (no tests, no benchmarks), and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
# The program, its template tables, the data folder's registry files, and the help pages, pictures and
# printable forms it ships.
bash scripts/build.sh Vendro Template Registry Resources
exec build/Vendro "$@"
