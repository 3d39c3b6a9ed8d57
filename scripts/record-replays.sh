#!/usr/bin/env bash
# Re-records the stored event logs of the replays (tests/replay/expected) after an intended change of
# behaviour, then shows what changed. Usage: scripts/record-replays.sh [SCENARIO...]  (default: all)
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset debug-asan >/dev/null
cmake --build --preset debug-asan --target test_replay
filter='Scenarios/Replay.*'
if [ "$#" -gt 0 ]; then
    filter=''
    for name in "$@"; do filter="${filter:+$filter:}Scenarios/Replay.*/$name"; done
fi
(cd build/debug-asan &&
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy PLUMORA_RECORD_REPLAYS=1 ./test_replay --gtest_filter="$filter")
git status --short tests/replay/expected
git diff --stat -- tests/replay/expected
