#!/usr/bin/env bash
# Plays the debug-asan build for SECONDS with random clicks, drags and keys over the menus and the days,
# under its own Xvfb display and a fresh per-user folder, and fails on a crash, a sanitizer report or a
# leak. When the random play quits the game, it is started again on the same per-user folder.
# Usage: scripts/soak.sh SECONDS [SEED]
#   The seed of the random play is printed; the same seed plays the same moves again (the game's own
#   timing still varies). GAME may name another executable (default: build/debug-asan/plumora).
set -u
cd "$(dirname "$0")/.."
SECONDS_TO_PLAY=${1:?usage: scripts/soak.sh SECONDS [SEED]}
SEED=${2:-$(($(date +%s%N) / 1000 % 32768))}
GAME=$(readlink -f "${GAME:-build/debug-asan/plumora}")
[ -x "$GAME" ] || { echo "no game at $GAME: build the debug-asan preset first" >&2; exit 2; }
E2E_NAME=soak
source tests/e2e/lib/session.sh
echo "soak: seed $SEED for $SECONDS_TO_PLAY s (repeat with: scripts/soak.sh $SECONDS_TO_PLAY $SEED)"
RANDOM=$SEED

# Every report of the sanitizers goes to a file of its own; an error ends the program at once.
export ASAN_OPTIONS="log_path=$WORK/sanitizer:detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="log_path=$WORK/sanitizer:print_stacktrace=1:halt_on_error=1"
export SDL_AUDIODRIVER=dummy

# The files that hold a report (a clean exit still writes the summary of the leak suppressions).
reports() { grep -l -E "ERROR: |runtime error|SUMMARY: " "$WORK"/sanitizer.* 2>/dev/null; }
soak_fail() {
    echo "soak: seed $SEED, after $MOVES moves and $STARTS starts" >&2
    for report in "$WORK"/sanitizer.*; do
        [ -f "$report" ] || continue
        echo "--- $report" >&2
        head -n 60 "$report" >&2
    done
    tail -n 30 "$WORK/moves.log" | sed 's/^/move: /' >&2
    fail "$*"
}
# A run that ended: only a clean exit without a report is fine.
check_ended() {
    wait_exit 30
    [ -n "$RC" ] || soak_fail "the game did not end within 30 s of being asked to"
    [ -z "$(reports)" ] || soak_fail "a sanitizer reported"
    [ "$RC" -eq 0 ] || soak_fail "the game ended with exit code $RC"
}

start_xvfb
MOVES=0
STARTS=0
launch() {
    start_game
    STARTS=$((STARTS + 1))
    wait_window
    echo "start $STARTS" >>"$WORK/moves.log"
}
launch

x() { echo $((RANDOM % 800)); }
y() { echo $((RANDOM % 600)); }
# A click where the menus' buttons are more often than elsewhere: the main menu's column, the panels
# beside it, the question windows, the hero pictures.
menu_click() {
    case $((RANDOM % 4)) in
        0) click_at $((60 + RANDOM % 200)) $((220 + RANDOM % 240)) ;;
        1) click_at $((390 + RANDOM % 220)) $((230 + RANDOM % 250)) ;;
        2) click_at $((300 + RANDOM % 240)) $((150 + RANDOM % 350)) ;;
        *) click_at "$(x)" "$(y)" ;;
    esac
}
# The way into a day from the main menu whatever it shows: NEW GAME (or CONTINUE GAME, which stands
# there with a saved game), Yes to the question if one asks, a hero; then any click closes the intro.
into_a_day() {
    click_at 160 255
    sleep 0.6
    click_at 160 275
    sleep 0.6
    click_at 415 328
    sleep 0.6
    click_at $((400 + RANDOM % 150)) 330
    sleep 3
    click_at "$(x)" "$(y)"
}
KEYS=(Escape space Escape space Return BackSpace a z 1 Tab F1 Left Up)

END=$((SECONDS + SECONDS_TO_PLAY))
while [ "$SECONDS" -lt "$END" ]; do
    if ! kill -0 "$GPID" 2>/dev/null; then
        # The random play may quit through the menus: that must end cleanly.
        check_ended
        launch
        continue
    fi
    [ -z "$(reports)" ] || soak_fail "a sanitizer reported"
    MOVES=$((MOVES + 1))
    r=$((RANDOM % 100))
    if [ "$r" -lt 35 ]; then
        move="click"
        menu_click
    elif [ "$r" -lt 55 ]; then
        move="click anywhere"
        click_at "$(x)" "$(y)"
    elif [ "$r" -lt 75 ]; then
        x1=$(x) y1=$(y) x2=$(x) y2=$(y)
        move="drag $x1 $y1 $x2 $y2"
        xdotool mousemove --window "$WIN" "$x1" "$y1" 2>/dev/null
        sleep 0.15
        xdotool mousedown 1 2>/dev/null
        for step in 1 2 3; do
            xdotool mousemove --window "$WIN" $((x1 + (x2 - x1) * step / 3)) $((y1 + (y2 - y1) * step / 3)) 2>/dev/null
            sleep 0.1
        done
        xdotool mouseup 1 2>/dev/null
    elif [ "$r" -lt 87 ]; then
        k=${KEYS[$((RANDOM % ${#KEYS[@]}))]}
        move="key $k"
        key "$k"
    elif [ "$r" -lt 92 ]; then
        move="right click"
        xdotool mousemove --window "$WIN" "$(x)" "$(y)" click 3 2>/dev/null
    elif [ "$r" -lt 96 ]; then
        move="into a day"
        into_a_day
    else
        move="wait"
        sleep 2
    fi
    echo "$MOVES $move" >>"$WORK/moves.log"
    sleep 0.$((RANDOM % 4))
done

if kill -0 "$GPID" 2>/dev/null; then
    close_window || soak_fail "the close request could not be sent"
fi
check_ended
echo "soak: PASS, seed $SEED, $MOVES moves over $STARTS starts"
