#!/usr/bin/env bash
# Installs what the build, the tests, scripts/bench.sh (python3 writes its table) and scripts/format-check.sh
# (clang-format) need, on Debian 12. The package list lives here and nowhere else.
set -euo pipefail
PACKAGES=(
  qt6-base-dev
  libsqlite3-dev libarchive-dev libxlsxwriter-dev libcsv-dev
  libgtest-dev libbenchmark-dev cmake g++ pkg-config
  xvfb xauth fonts-dejavu-core poppler-utils unzip
  python3
  clang-format
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
