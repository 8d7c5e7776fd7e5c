#!/usr/bin/env bash
# Builds everything and runs every test. Does its own set-up on a fresh Debian machine.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
BUILD_DIR=${BUILD_DIR:-build}
WERROR=OFF
[ "${CI:-}" = "true" ] && WERROR=ON
cmake -S . -B "$BUILD_DIR" -G Ninja -DOVANI_WERROR=$WERROR
cmake --build "$BUILD_DIR" -j "$(nproc)"
# The benchmarks must keep building and running; one short pass proves that.
if [ -x "$BUILD_DIR/ovani-bench" ]; then
  "$BUILD_DIR/ovani-bench" --benchmark_min_time=0.01 > "$BUILD_DIR/bench-smoke.txt"
fi
if [ -x scripts/fuzz.sh ]; then
  bash scripts/fuzz.sh
fi
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)"
