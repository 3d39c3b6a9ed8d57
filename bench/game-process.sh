#!/usr/bin/env bash
# The built game as a whole process under a virtual X display (Xvfb): the share of one core it takes in the
# main menu and in a running day, paced to 60 Hz, and its peak memory over the run, against their goals.
# Run by scripts/bench.sh; never part of the test verdict. Usage: bench/game-process.sh GAME_DIR
#   RENDERERS  the SDL render drivers to measure, "auto" for the game's own choice (default: "auto opengl";
#              opengl under Xvfb is Mesa's software OpenGL)
#   SECONDS_EACH  how long each share is measured (default 10), in SAMPLES windows (default 5) whose
#              median is shown: the machine may be shared, and others' work comes and goes
# The share is the process's own processor time (user + system) over the wall time; the machine's load
# average at the time is shown with it.
# The way to a day is the mouse's: past the logos, "New game", the first hero, past the comic, the world
# map's play button, into the day.
set -u
game=$(cd "${1:?game folder}" && pwd)
seconds=${SECONDS_EACH:-10}
samples=${SAMPLES:-5}
renderers=${RENDERERS:-auto opengl}
for tool in Xvfb xdotool bc; do
    command -v "$tool" >/dev/null || { echo "game-process: $tool is missing"; exit 2; }
done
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

for renderer in $renderers; do
    display=$((300 + RANDOM % 400))
    home=$(mktemp -d)
    Xvfb ":$display" -screen 0 800x600x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    sleep 1
    driver=()
    [ "$renderer" != auto ] && driver=(SDL_RENDER_DRIVER="$renderer")
    (cd "$game" && exec env DISPLAY=":$display" HOME="$home" SDL_AUDIODRIVER=dummy "${driver[@]}" ./plumora) \
        >/dev/null 2>&1 &
    pid=$!
    window=""
    for _ in $(seq 40); do
        window=$(DISPLAY=":$display" xdotool search --name Plumora 2>/dev/null | head -n 1)
        [ -n "$window" ] && break
        sleep 0.5
    done
    click() { DISPLAY=":$display" xdotool mousemove --window "$window" "$1" "$2" click 1; }
    hold() {
        DISPLAY=":$display" xdotool mousemove --window "$window" "$1" "$2"
        sleep 0.3
        DISPLAY=":$display" xdotool mousedown 1
        sleep 0.5
        DISPLAY=":$display" xdotool mouseup 1
    }
    menu="" day="" peak="" menuLoad="" dayLoad=""
    if [ -n "$window" ]; then
        sleep 6; click 400 300; sleep 2; click 400 300; sleep 2
        DISPLAY=":$display" xdotool key --window "$window" Escape; sleep 5
        menu=$(median_share "$pid")
        menuLoad=$(load)
        click 160 275; sleep 1; click 160 275; sleep 3
        click 462 330; sleep 1; click 462 330; sleep 8
        click 400 300; sleep 2; click 400 300; sleep 4
        # The world map comes before the day: its play button (bottom right) takes a press held a while.
        hold 738 562; sleep 1; hold 738 562; sleep 8
        day=$(median_share "$pid")
        dayLoad=$(load)
        peak=$(awk '/VmHWM/ {printf "%.0f", $2 / 1024}' "/proc/$pid/status" 2>/dev/null)
    fi
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    kill "$xvfb" 2>/dev/null
    wait "$xvfb" 2>/dev/null
    rm -rf "$home"
    echo "game process, renderer $renderer (Xvfb, 60 Hz; median of $samples windows; $(nproc) processors):"
    printf '  %-44s %6s %%   goal <= 10 %%   %-4s  load %s\n' "share of a core, main menu" "${menu:--}" \
        "$(verdict "$menu" 10)" "${menuLoad:--}"
    printf '  %-44s %6s %%   goal <= 10 %%   %-4s  load %s\n' "share of a core, running day" "${day:--}" \
        "$(verdict "$day" 10)" "${dayLoad:--}"
    printf '  %-44s %6s MB  goal <= 200 MB %s\n' "peak memory, menu and day" "${peak:--}" "$(verdict "$peak" 200)"
done
