#!/usr/bin/env bash
# Checks the layer rule of src/ and the formatting, builds with AddressSanitizer and
# UndefinedBehaviorSanitizer (warnings are errors) and runs every test, end-to-end ones included.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/check-layers.sh
scripts/check-format.sh
cmake --preset debug-asan >/dev/null
cmake --build --preset debug-asan
ctest --test-dir build/debug-asan --output-on-failure -j "$(nproc)"
