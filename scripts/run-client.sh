#!/usr/bin/env bash
# Builds the client and runs its main job headless: the stand-in servers embedded (unless
# --api-url names real ones), a fresh temporary device folder (unless --data-root names one),
# a scripted player from launch to the out-game scene. Options go to the client (--help lists
# them; --room N plays the battle in a room of N clients instead). Does its own set-up on a fresh
# Debian machine.
# One member of a room in a process of its own: --room-client SEAT --realtime-url URL runs only
# seat SEAT's client (0 to N-1, N from --room, default 4) against the real-time server at URL
# (ws://127.0.0.1:PORT, or wss://HOST[:PORT] elsewhere); seat 0 makes the room and starts the
# game once every member is in, the others join in seat order. Each prints its digest at every
# barrier, as --room does (tests/client/four_process_room.py runs four such processes against
# ovani-realtime-standin).
# A battle taken up again: --data-root DIR --interrupt-at N ends the run N battle frames in, as a
# kill would, leaving the battle's suspend files in DIR/cache; the next run with --data-root DIR
# is offered the unfinished battle at the title, takes it and plays it on to its result.
# --quest Q plays a quest of the kind gallery (9000 to 9003) in place of the fixture quest 903,
# solo or with --room N.
# --defeat with either plays the room's defeat instead: an enemy no serve brings down empties the
# deck, the host answers continue yes once and then no, and every client ends in Gameover.
# Settings:
#   JOBS        parallel build jobs (default: the number of cores)
#   BUILD_DIR   build folder (default build)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
JOBS=${JOBS:-$(nproc)}
BUILD_DIR=${BUILD_DIR:-build}
# The build's own output goes to stderr, so that stdout holds the client's trace alone (--json).
cmake -S . -B "$BUILD_DIR" -G Ninja >&2
cmake --build "$BUILD_DIR" -j "$JOBS" --target ovani-client >&2
exec "$BUILD_DIR/ovani-client" --headless "$@"
