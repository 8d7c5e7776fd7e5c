#!/usr/bin/env bash
# Builds the client and runs its main job headless: the stand-in servers embedded (unless
# --api-url names real ones), a fresh temporary device folder (unless --data-root names one),
# a scripted player from launch to the out-game scene. Options go to the client (--help lists
# them). Does its own set-up on a fresh Debian machine.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja
cmake --build "$BUILD_DIR" -j "$(nproc)" --target ovani-client
exec "$BUILD_DIR/ovani-client" --headless "$@"
