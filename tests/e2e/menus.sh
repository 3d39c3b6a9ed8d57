#!/usr/bin/env bash
# A player's first minutes with real clicks under Xvfb: from the main menu NEW GAME, a hero, the story
# comic clicked away, the world map's play button pressed, the tutorial day begun, the in-game menu opened with Escape, MAIN MENU and its question
# answered Yes, back on the main menu, OPTIONS and CREDITS with the roll ended by a held press, and the
# window closed by its close button: exit code 0. Each screen is checked on the picture where it shows (the
# pictures are kept with KEEP_E2E=1).
# Usage: menus.sh PATH_TO_GAME   (XWDCHECK and XCLOSE may name the helper programs; default: beside the game)
set -u
GAME=$(readlink -f "$1")
E2E_NAME=menus
source "$(dirname "$0")/lib/session.sh"

# Where the pictures differ from one screen to the next: the picture changed there.
changed() { "$XWDCHECK" differ "$WORK/$1.xwd" "$WORK/$2.xwd" "${@:3}" 2>/dev/null; }
# Screens that take a moment (a level being built, a panel fading in) are waited for, not timed.
wait_change() {
    local from=$1 to=$2 what=$3
    shift 3
    for _ in $(seq 40); do
        kill -0 "$GPID" 2>/dev/null || fail "the game ended while waiting for $what"
        sleep 0.5
        shot "$WORK/$to.xwd"
        changed "$from" "$to" "$@" && return 0
    done
    fail "$what did not show"
}

start_xvfb
export SDL_AUDIODRIVER=dummy
start_game
wait_window
wait_main_menu
# The button is polled on some screens, so a press is held as a hand holds it.
hold_at() {
    xdotool mousemove --window "$WIN" "$1" "$2" 2>/dev/null
    sleep 0.2
    xdotool mousedown 1 2>/dev/null
    sleep 0.5
    xdotool mouseup 1 2>/dev/null
}
# The pointer rests in the sky, away from every panel, whenever a screen is shot.
rest() {
    xdotool mousemove --window "$WIN" 560 40
    sleep 0.5
}
rest
shot "$WORK/menu.xwd"

# NEW GAME (the main menu's panel stands at (0, 140); without a saved game its first button is 115 below):
# the hero choice opens beside the menu at (340, 140), the doctors' pictures in its middle.
click_at 160 275
rest
wait_change menu heroes "the hero choice" 400 260 180 120

# The first doctor: the menu level ends and the story comic fades in over the whole screen.
click_at 430 330
rest
wait_change heroes comic "the story comic" 20 20 300 100
sleep 2
shot "$WORK/comic.xwd"

# A click once it stands fades it out, and the world map is built: the four wards, no day won yet.
hold_at 400 300
rest
wait_change comic map "the world map" 300 150 200 200
sleep 3
shot "$WORK/map.xwd"

# Its play button (the bottom right corner) fades it to black, and the tutorial day is built: a ward, running.
hold_at 738 562
rest
wait_change map day "the tutorial day" 300 150 200 200
sleep 3
shot "$WORK/day.xwd"
changed menu day 400 20 300 60 || fail "the tutorial day looks like the main menu"

# Escape opens the in-game menu over the darkened day: its title board stands above the panel.
key Escape
rest
wait_change day ingame "the in-game menu" 340 60 160 90
sleep 1
shot "$WORK/ingame.xwd"

# MAIN MENU (the panel at (260, 100), the entry 189 below): a saved game exists, so the return question
# opens over it at (261, 200); Yes (128 below the window's top) goes back.
click_at 420 309
rest
wait_change ingame question "the return question" 290 300 250 100
click_at 415 328
rest
wait_change question back "the main menu again" 400 20 300 60
sleep 2
shot "$WORK/back.xwd"
# The same sky as at the start, the menu's greeting at the bottom again.
! changed menu back 320 20 460 100 || fail "the sky of the main menu is not back"
! changed menu back 0 570 800 20 || fail "the greeting of the main menu is not back"
"$XWDCHECK" flat "$WORK/back.xwd" || fail "the window shows one flat colour"

# OPTIONS (third now that CONTINUE GAME leads the menu), then CREDITS on its panel (the panel at (340, 140),
# the button 249 below): the roll covers the whole screen with its own picture, the sky included.
click_at 160 346
rest
wait_change back options "the options panel" 400 200 200 250
sleep 1
shot "$WORK/options.xwd"
click_at 430 405
rest
wait_change options credits "the credits roll" 20 20 300 100
# The first press only starts the wait; one well over a second later ends the roll, which fades out and gives the options panel back.
sleep 2
hold_at 400 300
sleep 3
hold_at 400 300
rest
wait_change credits aftercredits "the options panel after the credits" 20 20 300 100
sleep 1
shot "$WORK/aftercredits.xwd"
! changed options aftercredits 360 160 280 350 || fail "the options panel is not as it was before the credits"

# The window's close button: the program ends cleanly.
close_window || fail "the close request could not be sent"
wait_exit 30
[ -n "$RC" ] || fail "the game did not end when its window was closed"
[ "$RC" -eq 0 ] || fail "exit code $RC"
[ -s "$XDG_DATA_HOME/clinic/0/save.dat" ] || fail "leaving the main menu wrote no save.dat"
echo "PASS"
