#!/usr/bin/env bash
# Builds the release preset and runs every benchmark under bench/ (never part of the test verdict). The
# report ends with each frame benchmark's share of the 16.7 ms frame of a 60 Hz display, the start-up
# time and the peak memory against their goals, then the game itself as a whole process under Xvfb: its
# share of a core in the main menu and in a running day, and its peak memory. Arguments go to the
# benchmark program (e.g. --benchmark_filter=Frame); with arguments the game process is not measured.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target plumora_bench plumora
(cd build/release && ./plumora_bench "$@")
[ $# -eq 0 ] && bench/game-process.sh build/release
exit 0
