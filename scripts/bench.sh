#!/usr/bin/env bash
# Builds the release preset and runs every benchmark under bench/ (never part of the test verdict). The
# report ends with each frame benchmark's share of the 16.7 ms frame of a 60 Hz display and the process's
# peak memory. Arguments go to the benchmark program (e.g. --benchmark_filter=Frame).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target plumora_bench
cd build/release
exec ./plumora_bench "$@"
