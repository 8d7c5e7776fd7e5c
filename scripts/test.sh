#!/usr/bin/env bash
# Builds everything and runs every test. Does its own set-up on a fresh Debian machine.
#   1. the layer check; the build, every header on its own, the build budget (no compilation
#      over its limit of CPU seconds, set against the build's mean compilation, or of peak
#      memory, scripts/build-cost.py --check), the benchmark smoke run, the tests, the main job
#      and every gallery quest solo and in a room of two, whose runs fire every enemy skill;
#   2. the whole suite again under the address and undefined-behaviour sanitizers, in a clang
#      tree that builds the fuzz targets too, which then run on their seeds;
#   3. the threading tests (threads, tasks, timers, queues, dispatchers) under the thread
#      sanitizer;
#   4. on every run, pass or fail, what the main build cost (scripts/build-cost.py), then one
#      summary line: how many steps passed, failed and were left out.
# Settings:
#   JOBS        parallel build and test jobs (default: the number of cores)
#   BUILD_DIR   main build folder (default build); the sanitizer builds sit beside it in
#               $BUILD_DIR-asan and $BUILD_DIR-tsan
#   SANITIZE    0 leaves out steps 2 and 3 (default 1)
# Under CI (CI=true) the trees carry line tables only (-g1), enough for every failure's stack,
# and each tree's objects are deleted once its tests have run, so that the whole run fits a
# machine with little free disk; the free space is printed before each tree. Every CI tree is
# built once from nothing, so it compiles its units in batches (OVANI_UNITY, OVANI_TEST_UNITY).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
JOBS=${JOBS:-$(nproc)}
export JOBS
BUILD_DIR=${BUILD_DIR:-build}
SANITIZE=${SANITIZE:-1}
WERROR=OFF
DEBUG_FLAGS=()
UNITY_FLAGS=()
if [ "${CI:-}" = "true" ]; then
  WERROR=ON
  DEBUG_FLAGS=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
               "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG")
  # Every tree is built once from nothing: the libraries and the tests are compiled in batches,
  # which parse their shared headers once a batch (unity-alone.txt names the units built on
  # their own).
  UNITY_FLAGS=(-DOVANI_UNITY=ON -DOVANI_TEST_UNITY=ON)
fi
disk() { echo "== free disk before $1: $(df -h --output=avail . | tail -1 | tr -d ' ')"; }
# Only CI drops a finished tree's objects: a developer's next run rebuilds only what changed.
drop_objects() { [ "${CI:-}" = "true" ] && find "$1" -name '*.o' -delete || true; }
# The step under way and those done, for the summary.
STEP="layer check"
PASSED=()
# How long each step took, for the summary: CI has a time limit to keep well inside.
TIMES=()
STEP_START=$SECONDS
next() { PASSED+=("$STEP"); TIMES+=("$STEP $((SECONDS - STEP_START)) s"); STEP="$1"; STEP_START=$SECONDS; }
summary() {
  local rc=$1 skipped=0
  python3 scripts/build-cost.py "$BUILD_DIR" 15 || true
  [ "$SANITIZE" = "0" ] && skipped=3
  TIMES+=("$STEP $((SECONDS - STEP_START)) s")
  echo "== step times: $(printf '%s, ' "${TIMES[@]}" | sed 's/, $//'); in all $SECONDS s"
  if [ "$rc" -eq 0 ]; then
    PASSED+=("$STEP")
    local list
    list=$(printf '%s, ' "${PASSED[@]}")
    echo "== passed: ${list%, }"
    echo "summary: ${#PASSED[@]} passed, 0 failed, $skipped skipped"
  else
    echo "== failed: $STEP (exit $rc)"
    echo "summary: ${#PASSED[@]} passed, 1 failed, $skipped skipped"
  fi
}
trap 'summary $?' EXIT

python3 scripts/check-layers.py
next "build"
disk "the main build"
cmake -S . -B "$BUILD_DIR" -G Ninja -DOVANI_WERROR=$WERROR -DOVANI_BUILD_COST=ON "${DEBUG_FLAGS[@]}" "${UNITY_FLAGS[@]}"
cmake --build "$BUILD_DIR" -j "$JOBS"
next "headers"
cmake --build "$BUILD_DIR" -j "$JOBS" --target check-headers
next "build budget"
python3 scripts/build-cost.py --check "$BUILD_DIR"
next "benchmark smoke run"
# The benchmarks must keep building and running; one short pass proves that.
if [ -x "$BUILD_DIR/ovani-bench" ]; then
  "$BUILD_DIR/ovani-bench" --benchmark_min_time=0.01 > "$BUILD_DIR/bench-smoke.txt"
fi
next "tests"
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS"
next "main job"
# The README's main job on a fresh device folder must reach the out-game scene.
"$BUILD_DIR/ovani-client" --headless --frames 3600 > "$BUILD_DIR/main-job.txt" 2>&1 || { cat "$BUILD_DIR/main-job.txt"; exit 1; }
next "gallery quests"
# Every quest of the kind gallery (tests/fixtures/api/gallery_quests.json, which the master
# fixtures' script writes) is won solo from the out-game and in a room of two (the frame bounds
# leave room for the waves the families add; a won battle ends well before them). The main job's
# servers live in its own process, so the quests run side by side. Their traces are JSON, whose
# coverage blocks then show that every enemy skill with an actuator fires in some run, alone and
# in a room (scripts/check-gallery-skills.py).
gallery_quest() {
  local quest=$1 log="$BUILD_DIR/gallery-$1"
  "$BUILD_DIR/ovani-client" --headless --frames 3600 --battle-frames 54000 --quest "$quest" --json > "$log-solo.json" 2>&1 ||
    { echo "== gallery quest $quest, solo, failed:"; cat "$log-solo.json"; return 1; }
  "$BUILD_DIR/ovani-client" --headless --room 2 --frames 54000 --quest "$quest" --json > "$log-room.json" 2>&1 ||
    { echo "== gallery quest $quest, room of two, failed:"; cat "$log-room.json"; return 1; }
}
export -f gallery_quest
export BUILD_DIR
# Only this run's traces count.
rm -f "$BUILD_DIR"/gallery-*-solo.* "$BUILD_DIR"/gallery-*-room.*
python3 -c 'import json, sys; print("\n".join(json.load(open(sys.argv[1]))))' tests/fixtures/api/gallery_quests.json |
  xargs -P "$JOBS" -I{} bash -c 'gallery_quest {}'
python3 scripts/check-gallery-skills.py "$BUILD_DIR"
# The build cost report at the end reads the .cost records and the ninja log, not the objects.
drop_objects "$BUILD_DIR"

[ "$SANITIZE" = "0" ] && exit 0
# Sanitizer builds leave warnings to the main build: at -O1 with instrumentation the compiler
# warns about things the main build has already proved harmless.
SANITIZER_FLAGS=(-G Ninja -DOVANI_BENCH=OFF -DOVANI_TEST_PCH=ON -DOVANI_WERROR=OFF "${UNITY_FLAGS[@]}")

next "address and undefined-behaviour sanitizers"
echo "== address and undefined-behaviour sanitizers: every test"
ASAN_DIR="$BUILD_DIR-asan"
disk "the sanitizer build"
# The libFuzzer targets need clang, and the suite under the sanitizers takes any compiler: one
# clang tree serves both, so the code is compiled twice in all rather than three times.
CC_BIN=$(command -v clang || command -v clang-14)
CXX_BIN=$(command -v clang++ || command -v clang++-14)
cmake -S . -B "$ASAN_DIR" "${SANITIZER_FLAGS[@]}" -DCMAKE_C_COMPILER="$CC_BIN" -DCMAKE_CXX_COMPILER="$CXX_BIN" \
  -DOVANI_SANITIZE=address,undefined -DOVANI_FUZZ=ON
cmake --build "$ASAN_DIR" -j "$JOBS"
ASAN_OPTIONS=detect_stack_use_after_return=1:strict_init_order=1:check_initialization_order=1 \
UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$ASAN_DIR" --output-on-failure -j "$JOBS"
next "fuzz targets"
FUZZ_DIR="$ASAN_DIR" bash scripts/fuzz.sh
drop_objects "$ASAN_DIR"

next "thread sanitizer"
echo "== thread sanitizer: threads, tasks, timers, queues and dispatchers"
TSAN_DIR="$BUILD_DIR-tsan"
TSAN_BINARIES=(engine_tests framework_tests net_tests)
# Whole suites whose name speaks of concurrency; a new suite of that kind joins by its name.
TSAN_FILTER='*Thread*.*:*Task*.*:*Timer*.*:*Queue*.*:*Dispatcher*.*:*Semaphore*.*:*WebSocket*.*:*Socket*.*:*CommandHandler*.*:*Loopback*.*'
disk "the thread sanitizer build"
cmake -S . -B "$TSAN_DIR" "${SANITIZER_FLAGS[@]}" -DOVANI_SANITIZE=thread
cmake --build "$TSAN_DIR" -j "$JOBS" --target "${TSAN_BINARIES[@]}"
for binary in "${TSAN_BINARIES[@]}"; do
  TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/scripts/tsan.supp" \
    "$TSAN_DIR/$binary" --gtest_filter="$TSAN_FILTER" --gtest_brief=1
done
