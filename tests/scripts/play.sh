#!/usr/bin/env bash
# scripts/play.sh in a copy of the repository whose deps.sh, cmake and game are stand-ins: it installs what
# is missing, builds the release game and its data set only (not the tests and benchmarks) and starts it.
# Usage: play.sh PATH_TO_SCRIPTS_PLAY_SH
set -u
PLAY=$(readlink -f "$1")
. "$(dirname "${BASH_SOURCE[0]}")/support/scratch.sh" play
mkdir -p "$WORK/repo/scripts" "$WORK/bin"
cp "$PLAY" "$WORK/repo/scripts/play.sh"
stub "$WORK/repo/scripts/deps.sh" 'echo "deps" >>"'"$WORK"'/calls"'
stub "$WORK/bin/cmake" 'echo "cmake $*" >>"'"$WORK"'/calls"
[ "$1" = "--build" ] && { mkdir -p build/release; printf "#!%s\necho game >>\"%s/calls\"\n" "'"$BASH_PATH"'" "'"$WORK"'" >build/release/plumora; chmod +x build/release/plumora; }
exit 0'
for tool in env dirname mkdir chmod; do ln -s "$(command -v $tool)" "$WORK/bin/$tool"; done
ln -s "$BASH_PATH" "$WORK/bin/bash"

PATH="$WORK/bin" bash "$WORK/repo/scripts/play.sh" >"$WORK/out" 2>&1 || fail "exit code $?"
[ "$(head -n 1 "$WORK/calls")" = "deps" ] || fail "the packages were not checked first"
grep -q "^cmake --preset release" "$WORK/calls" || fail "the release preset was not configured"
build=$(grep "^cmake --build" "$WORK/calls")
[ "$build" = "cmake --build --preset release --target plumora" ] || fail "built: $build"
[ "$(tail -n 1 "$WORK/calls")" = "game" ] || fail "the game was not started"
echo "PASS"
