#!/usr/bin/env bash
# Without a display and without a headless video driver asked for, the game does not run invisibly: it
# ends with "Window not created!" and exit code -1 (255). With SDL_VIDEODRIVER=dummy it runs headless.
# Usage: no-display.sh PATH_TO_GAME
set -u
GAME=$(readlink -f "$1")
WORK=$(mktemp -d /tmp/plumora-nodisplay-XXXXXX)
GPID=""
cleanup() {
    [ -n "$GPID" ] && kill -KILL "$GPID" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    [ -f "$WORK/game.log" ] && sed 's/^/game: /' "$WORK/game.log" >&2
    exit 1
}

export HOME="$WORK/home"
export XDG_DATA_HOME="$HOME/.local/share"
mkdir -p "$HOME"

# Nothing that could lead SDL to a display.
(cd "$WORK" && exec env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy "$GAME") \
    >"$WORK/game.log" 2>&1 &
GPID=$!
RC=""
for _ in $(seq 600); do
    if ! kill -0 "$GPID" 2>/dev/null; then
        wait "$GPID"
        RC=$?
        break
    fi
    sleep 0.1
done
[ -n "$RC" ] || fail "the game still runs after 60 s without a display"
GPID=""
[ "$RC" -eq 255 ] || fail "exit code $RC, not 255"
grep -qx "Window not created!" "$WORK/game.log" || fail "no \"Window not created!\" on stderr"

# Asked for explicitly, headless running stays possible: the game gets past its window and is still
# running a few seconds later.
(cd "$WORK" && exec env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$GAME") \
    >"$WORK/game.log" 2>&1 &
GPID=$!
sleep 3
kill -0 "$GPID" 2>/dev/null || fail "the game ended headless with SDL_VIDEODRIVER=dummy"
kill -TERM "$GPID"
RC=""
for _ in $(seq 300); do
    if ! kill -0 "$GPID" 2>/dev/null; then
        wait "$GPID"
        RC=$?
        break
    fi
    sleep 0.1
done
[ -n "$RC" ] || fail "the headless game did not end after SIGTERM"
GPID=""
[ "$RC" -eq 0 ] || fail "headless exit code $RC"
echo "PASS"
