#!/usr/bin/env bash
# Builds the game and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
scripts/install-deps.sh "${build_packages[@]}"
cmake --preset play
cmake --build --preset play -j "$(nproc)"
exec build/play/app/zelmora
