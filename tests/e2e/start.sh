#!/usr/bin/env bash
# The real game under Xvfb with a fresh per-user folder: it starts, gets past the logo and the loading
# screen into level 0 (the main menu, whose cursor follows the mouse), draws a picture that is not one flat
# colour, takes a click, ends with exit code 0 when asked to close, and leaves its per-user folder behind.
# Usage: start.sh PATH_TO_GAME   (XWDCHECK may name the screenshot checker; default: beside the game)
set -u
GAME=$(readlink -f "$1")
XWDCHECK=${XWDCHECK:-$(dirname "$GAME")/xwdcheck}
WORK=$(mktemp -d /tmp/plumora-e2e-XXXXXX)
XPID=""
GPID=""

cleanup() {
    [ -n "$GPID" ] && kill -KILL "$GPID" 2>/dev/null
    [ -n "$XPID" ] && kill "$XPID" 2>/dev/null
    if [ -n "${KEEP_E2E:-}" ]; then echo "kept $WORK" >&2; else rm -rf "$WORK"; fi
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    [ -f "$WORK/game.log" ] && sed 's/^/game: /' "$WORK/game.log" >&2
    exit 1
}

# A display nobody uses: Xvfb picks a free one itself and writes its number. The screen has the
# playfield's size: without a window manager, X never resizes a window asked to go full screen (the
# game's first-run default), so a larger screen would show only part of the picture.
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
XPID=$!
DISP=""
for _ in $(seq 100); do
    DISP=$(tr -d '[:space:]' <"$WORK/display" 2>/dev/null)
    [ -n "$DISP" ] && break
    sleep 0.1
done
[ -n "$DISP" ] || fail "Xvfb did not start"
export DISPLAY=":$DISP"
export SDL_AUDIODRIVER=dummy
# A fresh machine: the home folder exists, nothing under it does.
export HOME="$WORK/home"
export XDG_DATA_HOME="$HOME/.local/share"
mkdir -p "$HOME"

(cd "$WORK" && exec "$GAME") >"$WORK/game.log" 2>&1 &
GPID=$!

WIN=""
for _ in $(seq 600); do
    WIN=$(xdotool search --name '^Plumora$' 2>/dev/null | head -n 1)
    [ -n "$WIN" ] && break
    kill -0 "$GPID" 2>/dev/null || fail "the game ended before its window appeared"
    sleep 0.1
done
[ -n "$WIN" ] || fail "no window titled Plumora"

shot() { xwd -silent -id "$WIN" -out "$1" 2>/dev/null; }

# The logo movie and the logo screens take some seconds; then the loading screen, then the main menu. The
# main menu is reached once the game's own cursor follows the mouse: with the pointer moved from one place
# to another and back, the picture changes at both places and is the same again when the pointer is back
# (a fade or an animation changes it on its own).
sleep 8
REACHED=""
for _ in $(seq 60); do
    kill -0 "$GPID" 2>/dev/null || fail "the game ended on its own"
    xdotool mousemove --window "$WIN" 150 150
    sleep 0.7
    shot "$WORK/a.xwd"
    xdotool mousemove --window "$WIN" 620 420
    sleep 0.7
    shot "$WORK/b.xwd"
    xdotool mousemove --window "$WIN" 150 150
    sleep 0.7
    shot "$WORK/c.xwd"
    if "$XWDCHECK" differ "$WORK/a.xwd" "$WORK/b.xwd" 150 150 24 24 2>/dev/null &&
        "$XWDCHECK" differ "$WORK/a.xwd" "$WORK/b.xwd" 620 420 24 24 2>/dev/null &&
        ! "$XWDCHECK" differ "$WORK/a.xwd" "$WORK/c.xwd" 150 150 24 24 2>/dev/null &&
        ! "$XWDCHECK" differ "$WORK/a.xwd" "$WORK/c.xwd" 620 420 24 24 2>/dev/null; then
        REACHED=1
        break
    fi
    sleep 1
done
[ -n "$REACHED" ] || fail "the cursor never followed the mouse: level 0 was not reached"
"$XWDCHECK" flat "$WORK/b.xwd" || fail "the window shows one flat colour"

# A click reaches the game: while the left button is held the cursor shows its pressed frame, and its
# first frame again once the button is released.
xdotool mousemove --window "$WIN" 300 300
sleep 0.7
shot "$WORK/up.xwd"
xdotool mousedown 1
sleep 0.7
shot "$WORK/down.xwd"
xdotool mouseup 1
sleep 0.7
shot "$WORK/released.xwd"
"$XWDCHECK" differ "$WORK/up.xwd" "$WORK/down.xwd" 300 300 24 24 2>/dev/null ||
    fail "the cursor did not change while the button was held: the click did not reach the game"
! "$XWDCHECK" differ "$WORK/up.xwd" "$WORK/released.xwd" 300 300 24 24 2>/dev/null ||
    fail "the cursor did not return to its first frame when the button was released"

# SIGTERM is how SDL reports a close request, like the window's close button.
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
[ -n "$RC" ] || fail "the game did not end after the close request"
GPID=""
[ "$RC" -eq 0 ] || fail "exit code $RC"

CLINIC="$XDG_DATA_HOME/clinic"
for folder in 0 1 2 3 4 5; do
    [ -d "$CLINIC/$folder" ] || fail "no profile folder $folder"
done
for file in profiles.txt lastprofile.txt top10.bin; do
    [ -s "$CLINIC/$file" ] || fail "no $file in the per-user folder"
done
echo "PASS"
