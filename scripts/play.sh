#!/usr/bin/env bash
# Builds the game (release) with its generated data set and starts it. Only the game and its data are
# built: the tests and benchmarks are the business of scripts/test.sh and scripts/bench.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target plumora
cd build/release
exec ./plumora
