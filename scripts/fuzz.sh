#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (address and undefined-behaviour sanitizers) in a
# build folder of their own and runs each for a short while on its seeds. A crash, a sanitizer
# report or a failed check stops the script with the reproducer under $FUZZ_DIR/artifacts.
#   FUZZ_DIR      build folder (default build-fuzz); one already configured with OVANI_FUZZ (the
#                 sanitizer tree of scripts/test.sh) is used as it is
#   FUZZ_SECONDS  run time per target (default 20)
set -euo pipefail
cd "$(dirname "$0")/.."
FUZZ_DIR=${FUZZ_DIR:-build-fuzz}
FUZZ_SECONDS=${FUZZ_SECONDS:-20}

CC_BIN=$(command -v clang || command -v clang-14)
CXX_BIN=$(command -v clang++ || command -v clang++-14)
if ! grep -qs '^OVANI_FUZZ:BOOL=ON' "$FUZZ_DIR/CMakeCache.txt"; then
  # Line tables only: a crash's stack names its lines, at a fraction of full debug information.
  cmake -S . -B "$FUZZ_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" \
    -DCMAKE_C_COMPILER="$CC_BIN" -DCMAKE_CXX_COMPILER="$CXX_BIN" -DOVANI_FUZZ=ON -DOVANI_BENCH=OFF
fi
cmake --build "$FUZZ_DIR" --target fuzz_msgpack_reader fuzz_packer_open fuzz_api_envelope fuzz_phoenix_frame fuzz_room_events \
  fuzz_json_from_json fuzz_wave_assets fuzz_suspend_files -j "${JOBS:-$(nproc)}"

mkdir -p "$FUZZ_DIR/artifacts" "$FUZZ_DIR/logs"
run() {
  local target=$1 seeds=$2
  # New inputs go to a working corpus; the seeds in the tree stay as they are.
  local corpus="$FUZZ_DIR/corpus/$target"
  mkdir -p "$corpus"
  "$FUZZ_DIR/$target" -max_total_time="$FUZZ_SECONDS" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$FUZZ_DIR/artifacts/$target-" "$corpus" "fuzz/seeds/$seeds" \
    > "$FUZZ_DIR/logs/$target.txt" 2>&1
}
# Each target is one process on one core: they run side by side, each to its own log, printed
# in a fixed order once all have ended.
TARGETS=(fuzz_msgpack_reader:reader fuzz_packer_open:packer fuzz_api_envelope:envelope fuzz_phoenix_frame:phoenix
         fuzz_room_events:events fuzz_json_from_json:json fuzz_wave_assets:waves fuzz_suspend_files:suspend)
declare -A PIDS
for entry in "${TARGETS[@]}"; do
  run "${entry%%:*}" "${entry##*:}" &
  PIDS[${entry%%:*}]=$!
done
failed=0
for entry in "${TARGETS[@]}"; do
  target=${entry%%:*}
  status=0
  wait "${PIDS[$target]}" || status=$?
  echo "== $target: ${FUZZ_SECONDS}s on fuzz/seeds/${entry##*:} (exit $status)"
  cat "$FUZZ_DIR/logs/$target.txt"
  [ "$status" -eq 0 ] || failed=1
done
[ "$failed" -eq 0 ] || exit 1
# Under CI the objects go once every target has run; a reproducer under artifacts/ stays.
[ "${CI:-}" = "true" ] && find "$FUZZ_DIR" -name '*.o' -delete
exit 0
