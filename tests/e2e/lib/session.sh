# Shared by the end-to-end scripts and scripts/soak.sh (sourced, not run): a scratch folder with a fresh home,
# a private Xvfb display, the game started in it, its window found, screenshots, real clicks and keys, and
# the ways a run ends. The sourcing script sets GAME (the executable) first.
#   E2E_NAME   names the scratch folder (default: e2e)
#   KEEP_E2E   set: the scratch folder is kept for a look afterwards

XWDCHECK=${XWDCHECK:-$(dirname "$GAME")/xwdcheck}
XCLOSE=${XCLOSE:-$(dirname "$GAME")/xclose}
WORK=$(mktemp -d "/tmp/plumora-${E2E_NAME:-e2e}-XXXXXX")
XPID=""
GPID=""
WIN=""

e2e_cleanup() {
    [ -n "$GPID" ] && kill -KILL "$GPID" 2>/dev/null
    [ -n "$XPID" ] && kill "$XPID" 2>/dev/null
    if [ -n "${KEEP_E2E:-}" ]; then echo "kept $WORK" >&2; else rm -rf "$WORK"; fi
}
trap e2e_cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    [ -f "$WORK/game.log" ] && sed 's/^/game: /' "$WORK/game.log" >&2
    exit 1
}

# A fresh machine: the home folder exists, nothing under it does.
export HOME="$WORK/home"
export XDG_DATA_HOME="$HOME/.local/share"
mkdir -p "$HOME"

# A display nobody uses: Xvfb picks a free one itself and writes its number. The screen has the
# playfield's size: without a window manager, X never resizes a window asked to go full screen (the
# game's first-run default), so a larger screen would show only part of the picture.
start_xvfb() {
    Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
    XPID=$!
    local disp=""
    for _ in $(seq 100); do
        disp=$(tr -d '[:space:]' <"$WORK/display" 2>/dev/null)
        [ -n "$disp" ] && break
        sleep 0.1
    done
    [ -n "$disp" ] || fail "Xvfb did not start"
    export DISPLAY=":$disp"
}

# The game in the background, from the scratch folder, with the given extra environment (NAME=VALUE ...).
start_game() {
    (cd "$WORK" && exec env "$@" "$GAME") >"$WORK/game.log" 2>&1 &
    GPID=$!
}

wait_window() {
    WIN=""
    for _ in $(seq 600); do
        WIN=$(xdotool search --name '^Plumora$' 2>/dev/null | head -n 1)
        [ -n "$WIN" ] && return 0
        kill -0 "$GPID" 2>/dev/null || fail "the game ended before its window appeared"
        sleep 0.1
    done
    fail "no window titled Plumora"
}

# Sets RC to the game's exit code once it has ended within SECONDS; RC stays empty otherwise.
wait_exit() {
    RC=""
    for _ in $(seq $(($1 * 10))); do
        if ! kill -0 "$GPID" 2>/dev/null; then
            wait "$GPID"
            RC=$?
            GPID=""
            return 0
        fi
        sleep 0.1
    done
}

shot() { xwd -silent -id "$WIN" -out "$1" 2>/dev/null; }

# The pointer moves there first and the button goes down a few frames later, as a hand does: the game
# finds what is under its cursor in the frames between.
click_at() {
    xdotool mousemove --window "$WIN" "$1" "$2" 2>/dev/null
    sleep 0.2
    xdotool click 1 2>/dev/null
}

key() { xdotool key --window "$WIN" "$1" 2>/dev/null; }

# The close request a window manager sends when the player closes the window.
close_window() { "$XCLOSE" "$WIN"; }

# The logo movie and the logo screens take some seconds; then the loading screen, then the main menu. The
# main menu is reached once the game's own cursor follows the mouse: with the pointer moved from one place
# to another and back, the picture changes at both places and is the same again when the pointer is back
# (a fade or an animation changes it on its own). Leaves the pointer at (150, 150).
wait_main_menu() {
    sleep 8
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
            return 0
        fi
        sleep 1
    done
    fail "the cursor never followed the mouse: level 0 was not reached"
}
