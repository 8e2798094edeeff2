#!/usr/bin/env bash
# Sets up, builds and starts Ostrel.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh

step "Installing missing packages" ensure_packages "${OSTREL_RUNTIME_PACKAGES[@]}"
step "Configuring (Release)" quietly cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DOSTREL_BUILD_TESTS=OFF
step "Building" cmake --build build -j "$(build_jobs)"

echo "==> Starting Ostrel"
cd build/game/bin
exec ./ostrel
