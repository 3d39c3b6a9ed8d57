#!/usr/bin/env bash
# The real game under Xvfb with a fresh per-user folder: it starts, gets past the logo and the loading
# screen into level 0 (the main menu, whose cursor follows the mouse), draws a picture that is not one flat
# colour, takes a click, ends with exit code 0 when asked to close, and leaves its per-user folder behind.
# Usage: start.sh PATH_TO_GAME   (XWDCHECK and XCLOSE may name the helper programs; default: beside the game)
set -u
GAME=$(readlink -f "$1")
source "$(dirname "$0")/lib/session.sh"

start_xvfb
export SDL_AUDIODRIVER=dummy
start_game
wait_window
wait_main_menu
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
wait_exit 30
[ -n "$RC" ] || fail "the game did not end after the close request"
[ "$RC" -eq 0 ] || fail "exit code $RC"

CLINIC="$XDG_DATA_HOME/clinic"
for folder in 0 1 2 3 4 5; do
    [ -d "$CLINIC/$folder" ] || fail "no profile folder $folder"
done
for file in profiles.txt lastprofile.txt top10.bin; do
    [ -s "$CLINIC/$file" ] || fail "no $file in the per-user folder"
done
echo "PASS"
