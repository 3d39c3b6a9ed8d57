#!/usr/bin/env bash
# The built game as a whole process under a virtual X display (Xvfb): the share of one core it takes in the
# main menu and in a running day, paced to 60 Hz, and its peak memory over the run, against their goals.
# Run by scripts/bench.sh; never part of the test verdict. Usage: bench/game-process.sh GAME_DIR
#   RENDERERS  the SDL render drivers measured on an 800 x 600 screen without a window manager, "auto" for
#              the game's own choice (default: "auto opengl"; opengl under Xvfb is Mesa's software OpenGL; "" for none)
#   SCREENS    the desktops measured full screen, with the game's own choice of renderer, under a window
#              manager (openbox, installed here when missing) that gives the window the whole screen, as a
#              player's desktop does on the first run (default: "1280x800 1920x1080"; "" for none)
#   SECONDS_EACH  how long each share is measured (default 10), in SAMPLES windows (default 5) whose
#              median is shown: the machine may be shared, and others' work comes and goes
# The share is the process's own processor time (user + system) over the wall time; the machine's load
# average at the time is shown with it.
# The way to a day is the mouse's: past the logos, "New game", the first hero, past the comic, the world
# map's play button, into the day. Positions are playfield pixels, turned into the window's as the game
# letter-boxes its playfield.
set -u
game=$(cd "${1:?game folder}" && pwd)
seconds=${SECONDS_EACH:-10}
samples=${SAMPLES:-5}
renderers=${RENDERERS-auto opengl}
screens=${SCREENS-1280x800 1920x1080}
for tool in Xvfb xdotool bc; do
    command -v "$tool" >/dev/null || { echo "game-process: $tool is missing"; exit 2; }
done
if [ -n "$screens" ] && ! command -v openbox >/dev/null; then
    # Only the measurement needs a window manager; the game does not.
    if [ "$(id -u)" -eq 0 ]; then
        { apt-get update -qq && apt-get install -y -qq openbox; } >/dev/null 2>&1
    elif command -v sudo >/dev/null; then
        { sudo apt-get update -qq && sudo apt-get install -y -qq openbox; } >/dev/null 2>&1
    fi
    command -v openbox >/dev/null || { echo "game-process: openbox is missing; full screen not measured"; screens=""; }
fi
hz=$(getconf CLK_TCK)

# Processor ticks (user + system) of the process so far.
ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null; }
# The share of one core the process takes over $2 seconds, in per cent.
core_share() {
    local a b
    a=$(ticks "$1") || return 1
    sleep "$2"
    b=$(ticks "$1") || return 1
    echo "scale=1; ($b - $a) * 100 / ($hz * $2)" | bc
}
# The median of $samples shares of windows of $seconds / $samples seconds each.
median_share() {
    local window each=() i
    window=$(echo "scale=3; $seconds / $samples" | bc)
    for ((i = 0; i < samples; ++i)); do
        each+=("$(core_share "$1" "$window")") || return 1
    done
    printf '%s\n' "${each[@]}" | sort -g | awk '{v[NR] = $1} END {if (NR) print v[int((NR + 1) / 2)]}'
}
load() { awk '{print $1}' /proc/loadavg; }
verdict() { # value goal
    if [ -z "$1" ]; then echo "not measured"; elif [ "$(echo "$1 <= $2" | bc)" = 1 ]; then echo "ok"; else echo "OVER"; fi
}

# measure RENDERER SCREEN WM MENU_GOAL DAY_GOAL: one run of the game from a fresh per-user folder.
measure() {
    local renderer=$1 screen=$2 wm=$3 menuGoal=$4 dayGoal=$5
    local home xvfb display wmPid="" pid window="" size="" menu="" day="" peak="" menuLoad="" dayLoad=""
    local ww=0 wh=0 scale left top WIDTH="" HEIGHT="" X Y SCREEN WINDOW
    home=$(mktemp -d)
    # A display of its own: Xvfb picks a free number and tells it on the pipe.
    exec 3< <(exec Xvfb -displayfd 1 -screen 0 "${screen}x24" -nolisten tcp 2>/dev/null)
    xvfb=$!
    read -r -t 10 display <&3 || display=""
    exec 3<&-
    if [ -z "$display" ]; then
        echo "game process, renderer $renderer, $screen: Xvfb did not start"
        kill "$xvfb" 2>/dev/null
        rm -rf "$home"
        return
    fi
    if [ "$wm" = yes ]; then
        DISPLAY=":$display" openbox --sm-disable >/dev/null 2>&1 &
        wmPid=$!
        sleep 1
    fi
    local driver=()
    [ "$renderer" != auto ] && driver=(SDL_RENDER_DRIVER="$renderer")
    (cd "$game" && exec env DISPLAY=":$display" HOME="$home" SDL_AUDIODRIVER=dummy "${driver[@]}" ./plumora) \
        >/dev/null 2>&1 &
    pid=$!
    for _ in $(seq 40); do
        window=$(DISPLAY=":$display" xdotool search --name Plumora 2>/dev/null | head -n 1)
        [ -n "$window" ] && break
        sleep 0.5
    done
    # Playfield pixels to the window's: the 800 x 600 playfield scaled to fit and centred.
    place() {
        local x y
        x=$(echo "$left + $1 * $scale" | bc)
        y=$(echo "$top + $2 * $scale" | bc)
        echo "${x%.*} ${y%.*}"
    }
    click() { DISPLAY=":$display" xdotool mousemove --window "$window" $(place "$1" "$2") click 1; }
    hold() {
        DISPLAY=":$display" xdotool mousemove --window "$window" $(place "$1" "$2")
        sleep 0.3
        DISPLAY=":$display" xdotool mousedown 1
        sleep 0.5
        DISPLAY=":$display" xdotool mouseup 1
    }
    if [ -n "$window" ]; then
        sleep 6
        eval "$(DISPLAY=":$display" xdotool getwindowgeometry --shell "$window" 2>/dev/null)"
        ww=${WIDTH:-800} wh=${HEIGHT:-600}
        size="${ww} x ${wh}"
        scale=$(echo "scale=6; a = $ww / 800; b = $wh / 600; if (a < b) a else b" | bc)
        left=$(echo "scale=6; ($ww - 800 * $scale) / 2" | bc)
        top=$(echo "scale=6; ($wh - 600 * $scale) / 2" | bc)
        click 400 300; sleep 2; click 400 300; sleep 2
        DISPLAY=":$display" xdotool key --window "$window" Escape; sleep 5
        menu=$(median_share "$pid")
        menuLoad=$(load)
        click 160 275; sleep 1; click 160 275; sleep 3
        click 429 330; sleep 1; click 429 330; sleep 8
        click 400 300; sleep 2; click 400 300; sleep 4
        # The world map comes before the day: its play button (bottom right) takes a press held a while.
        hold 738 562; sleep 1; hold 738 562; sleep 8
        day=$(median_share "$pid")
        dayLoad=$(load)
        peak=$(awk '/VmHWM/ {printf "%.0f", $2 / 1024}' "/proc/$pid/status" 2>/dev/null)
    fi
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    [ -n "$wmPid" ] && { kill "$wmPid" 2>/dev/null; wait "$wmPid" 2>/dev/null; }
    kill "$xvfb" 2>/dev/null
    wait "$xvfb" 2>/dev/null
    rm -rf "$home"
    local where="$screen screen"
    [ "$wm" = yes ] && where="full screen on a $screen desktop"
    echo "game process, renderer $renderer, $where (Xvfb, 60 Hz; window ${size:-not found};" \
        "median of $samples windows; $(nproc) processors):"
    printf '  %-44s %6s %%   goal <= %2s %%   %-4s  load %s\n' "share of a core, main menu" "${menu:--}" \
        "$menuGoal" "$(verdict "$menu" "$menuGoal")" "${menuLoad:--}"
    printf '  %-44s %6s %%   goal <= %2s %%   %-4s  load %s\n' "share of a core, running day" "${day:--}" \
        "$dayGoal" "$(verdict "$day" "$dayGoal")" "${dayLoad:--}"
    printf '  %-44s %6s MB  goal <= 200 MB %s\n' "peak memory, menu and day" "${peak:--}" "$(verdict "$peak" 200)"
}

for renderer in $renderers; do
    measure "$renderer" 800x600 no 10 10
done
# Full screen on the software renderer: the playfield scaled to the desktop costs about what the window
# does, as only what changed is scaled.
for screen in $screens; do
    measure auto "$screen" yes 5 8
done
