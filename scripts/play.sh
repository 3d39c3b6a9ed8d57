#!/usr/bin/env bash
# Builds the game (release) with its generated data set and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
cd build/release
exec ./plumora
