#!/usr/bin/env bash
# Builds the release preset and runs every benchmark under bench/ (never part of the test verdict).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target plumora_bench
cd build/release
exec ./plumora_bench "$@"
