#!/usr/bin/env bash
# Builds with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test, end-to-end ones included.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset debug-asan >/dev/null
cmake --build --preset debug-asan
ctest --test-dir build/debug-asan --output-on-failure -j "$(nproc)"
