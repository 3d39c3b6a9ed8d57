#!/usr/bin/env bash
# Checks the layer rule of src/ and the formatting, builds with AddressSanitizer and
# UndefinedBehaviorSanitizer (warnings are errors), runs every test, end-to-end ones included, the fuzz
# targets for a few seconds each (scripts/fuzz.sh) and a minute of random play (scripts/soak.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/check-layers.sh
scripts/check-format.sh
cmake --preset debug-asan >/dev/null
cmake --build --preset debug-asan
ctest --test-dir build/debug-asan --output-on-failure -j "$(nproc)"
# A few seconds of each fuzz target: one that no longer builds or fails at once fails the run.
scripts/fuzz.sh 5
# A minute of random play over the menus and the days; its seed is printed to repeat a failure.
scripts/soak.sh 60
