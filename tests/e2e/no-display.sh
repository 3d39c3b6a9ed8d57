#!/usr/bin/env bash
# Without a display and without a headless video driver asked for, the game does not run invisibly: it
# ends with "Window not created!" and exit code -1 (255). With SDL_VIDEODRIVER=dummy it runs headless.
# Usage: no-display.sh PATH_TO_GAME
set -u
GAME=$(readlink -f "$1")
E2E_NAME=nodisplay
source "$(dirname "$0")/lib/session.sh"

# Nothing that could lead SDL to a display.
start_game -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy
wait_exit 60
[ -n "$RC" ] || fail "the game still runs after 60 s without a display"
[ "$RC" -eq 255 ] || fail "exit code $RC, not 255"
grep -qx "Window not created!" "$WORK/game.log" || fail "no \"Window not created!\" on stderr"

# Asked for explicitly, headless running stays possible: the game gets past its window and is still
# running a few seconds later.
start_game -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
sleep 3
kill -0 "$GPID" 2>/dev/null || fail "the game ended headless with SDL_VIDEODRIVER=dummy"
kill -TERM "$GPID"
# Still loading on a busy machine (the sanitizers slow every picture and sound read), it may take a while
# to reach the point where it sees the request.
wait_exit 120
[ -n "$RC" ] || fail "the headless game did not end after SIGTERM"
[ "$RC" -eq 0 ] || fail "headless exit code $RC"
echo "PASS"
