#!/usr/bin/env bash
# Real play of the shipped level, build against build: the real executable of
# each build in a real 1920 x 1080 window on a virtual X server of this
# script's own, four players on the keyboard walking scripted rounds while the
# spawners fire, no frame-rate limit. The builds take turns, round after
# round, so both see the same machine. Frames are counted where they reach
# the screen (each buffer swap, or the copies of the changed parts of one
# frame), with the draw calls and the process CPU, by
# bench/FrameCounter.cpp preloaded into the game; the game is not changed, so
# any build can be measured, one from before these benchmarks too.
#
#   bench/real_play.sh <build folder> [<other build folder>...]
# Each folder holds a staged game (game/bin/ostrel, game/assets); the first
# one also bench/libostrel_frame_counter.so (configured with
# -DOSTREL_BUILD_BENCHMARKS=ON). Nothing is rebuilt here.
#
#   REAL_PLAY_CORES    cores for the game and the X server, as taskset -c
#                      takes them ("0,1"), or "all" (default)
#   REAL_PLAY_ROUNDS   turns each build takes (default 10)
#   REAL_PLAY_SECONDS  seconds measured per turn, after 1 s of play (default 3)
#
# Each turn is a fresh start of the game and a game of its own, measured
# while all four players are likely alive: bullets end a game within some
# seconds, and a screen of results or a menu draws far fewer frames than
# play. A turn that has left the arena by its end (a patch of the floor no
# longer looks as it did when the measuring began) is not counted, and said so.
#
# Prints each turn, then per build: frames per second (median and range of
# the turns, and of their one-second samples), process CPU per frame (median
# and range of the turns) and draw calls per frame, and the first build's
# frame rate and CPU per frame against each other's.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh

if [ $# -lt 1 ]; then
    echo "usage: $0 <build folder> [<other build folder>...]" >&2
    exit 2
fi
builds=()
for folder in "$@"; do
    folder=$(cd "$folder" && pwd)
    if [ ! -x "$folder/game/bin/ostrel" ]; then
        echo "!! No staged game in $folder (game/bin/ostrel)" >&2
        exit 1
    fi
    builds+=("$folder")
done
counter=${builds[0]}/bench/libostrel_frame_counter.so
if [ ! -f "$counter" ]; then
    echo "!! Not built: $counter" >&2
    exit 1
fi

cores=${REAL_PLAY_CORES:-all}
rounds=${REAL_PLAY_ROUNDS:-10}
seconds=${REAL_PLAY_SECONDS:-3}
warm_up=1
pin=()
[ "$cores" != all ] && pin=(taskset -c "$cores")

export ALSOFT_DRIVERS=null
work=$(mktemp -d /tmp/ostrel-real-play-XXXXXX)
xvfb_pid=""
game_pid=""
walker_pid=""
cleanup() {
    [ -n "$walker_pid" ] && kill "$walker_pid" 2>/dev/null || true
    stop_benchmark_run
}
trap cleanup EXIT

# The X server does its share of every frame (the picture is copied to it),
# so it is pinned with the game.
start_own_xvfb "$work"
[ ${#pin[@]} -gt 0 ] && taskset -pc "$cores" "$xvfb_pid" >/dev/null

# One runtime tree per build: its own assets, settings for four players on
# the keyboard and no frame-rate limit.
for index in "${!builds[@]}"; do
    tree=$work/tree$index
    mkdir -p "$tree/bin" "$tree/config" "$tree/logs"
    ln -s "${builds[$index]}/game/bin/ostrel" "$tree/bin/ostrel"
    ln -s "${builds[$index]}/game/assets" "$tree/assets"
    sed -E -e 's/^players *=.*/players = 4/' -e 's/^fps *=.*/fps = 0/' -e 's/^fullscreen *=.*/fullscreen = FALSE/' \
        -e 's/^width *=.*/width = 1920/' -e 's/^height *=.*/height = 1080/' -e 's/^(player[1-4]\.useController) *=.*/\1 = FALSE/' \
        "${builds[$index]}/game/config/settings.txt" >"$tree/settings.txt"
done

# Each player walks a square of its own, a quarter turn apart, so that all
# four cross the arena.
walk() {
    local moves=("w a s d" "Up Left Down Right" "i j k l" "KP_8 KP_4 KP_5 KP_6")
    local step=0
    while true; do
        local down=() up=()
        for player in 0 1 2 3; do
            read -r -a keys <<<"${moves[$player]}"
            down+=(keydown "${keys[$(((step + player) % 4))]}")
            up+=(keyup "${keys[$(((step + player) % 4))]}")
        done
        xdotool "${down[@]}" sleep 0.6 "${up[@]}" >/dev/null 2>&1 || return 0
        step=$((step + 1))
    done
}

wait_for_window() {
    local window=""
    for _ in $(seq 600); do
        window=$(xdotool search --onlyvisible --pid "$game_pid" --name '^Ostrel$' 2>/dev/null | head -n 1 || true)
        [ -n "$window" ] && break
        kill -0 "$game_pid" 2>/dev/null || return 1
        sleep 0.05
    done
    [ -n "$window" ] && echo "$window"
}

# The mean colour of a patch of the arena's floor, bottom left, where the
# players and bullets cover only a little of it.
floor_colour() {
    import -window root -crop 200x200+200+700 +repage -format '%[fx:mean]' info: 2>/dev/null || echo 0
}

# turn <build index> <round>: appends "fps cpu_us_per_frame draw_calls_per_frame" to turns<index>
# and the one-second frame rates to samples<index>.
turn() {
    local index=$1 round=$2 tree=$work/tree$1 counts=$work/counts$1-$2
    cp "$tree/settings.txt" "$tree/config/settings.txt"
    (cd "$tree/bin" && OSTREL_FRAME_COUNTS=$counts LD_PRELOAD=$counter exec "${pin[@]}" ./ostrel) \
        >"$tree/output.txt" 2>&1 &
    game_pid=$!
    local window
    if ! window=$(wait_for_window); then
        echo "!! The game of ${builds[$index]} did not open its window: $(tail -n 3 "$tree/output.txt")" >&2
        exit 1
    fi
    xdotool windowmove --sync "$window" 0 0 >/dev/null 2>&1 || true
    xdotool windowfocus --sync "$window" >/dev/null 2>&1 || true
    # Wait for the menu to take clicks, then press its play button.
    sleep 2
    xdotool mousemove --window "$window" 960 498 sleep 0.1 click 1 sleep 0.1 mousemove --window "$window" 5 1075 \
        >/dev/null
    walk &
    walker_pid=$!
    sleep "$warm_up"
    local from floor_before
    from=$(wc -l <"$counts")
    floor_before=$(floor_colour)
    sleep "$seconds"
    local to floor_after
    to=$(wc -l <"$counts")
    floor_after=$(floor_colour)
    [ -n "${REAL_PLAY_SCREENSHOTS:-}" ] && import -window root "$REAL_PLAY_SCREENSHOTS-$index-$round.png" 2>/dev/null
    kill "$walker_pid" 2>/dev/null || true
    wait "$walker_pid" 2>/dev/null || true
    walker_pid=""
    xdotool keyup w a s d Up Left Down Right i j k l KP_8 KP_4 KP_5 KP_6 >/dev/null 2>&1 || true
    kill -KILL "$game_pid" 2>/dev/null || true
    wait "$game_pid" 2>/dev/null || true
    game_pid=""

    if ! awk -v a="$floor_before" -v b="$floor_after" 'BEGIN { d = a - b; exit !(d < 0.05 && d > -0.05) }'; then
        echo "   round $round, ${builds[$index]}: not counted, the game had left the arena"
        return
    fi
    # The lines between the start and the end of the measured time.
    sed -n "$((from + 1)),${to}p" "$counts" >"$counts.window"
    awk 'NR > 1 { printf "%.2f\n", ($2 - frames) * 1000 / ($1 - ms) } { ms = $1; frames = $2 }' \
        "$counts.window" >>"$work/samples$index"
    local line
    line=$(awk 'NR == 1 { ms = $1; f = $2; d = $3; c = $4 } END {
        printf "%.2f %.0f %.1f", ($2 - f) * 1000 / ($1 - ms), ($4 - c) / ($2 - f), ($3 - d) / ($2 - f) }' "$counts.window")
    echo "$line" >>"$work/turns$index"
    read -r fps cpu calls <<<"$line"
    local shown
    shown=$(grep -c 'Registered key W$' "$tree/logs/Release.log" 2>/dev/null || true)
    echo "   round $round, ${builds[$index]}: $fps fps, $cpu us CPU per frame, $calls draw calls per frame" \
        "(game started: $([ "${shown:-0}" -ge 1 ] && echo yes || echo NO))"
}

median() {
    sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

echo "==> Real play, shipped level, 4 players, cores: $cores ($(nproc) on the machine, load $(cut -d' ' -f1-3 /proc/loadavg))"
for round in $(seq "$rounds"); do
    for index in "${!builds[@]}"; do
        turn "$index" "$round"
    done
done

first_fps=""
first_cpu=""
for index in "${!builds[@]}"; do
    if [ ! -s "$work/turns$index" ]; then
        echo "   ${builds[$index]}: no turn counted"
        continue
    fi
    fps=$(median <"$work/samples$index")
    low=$(sort -g "$work/samples$index" | head -n 1)
    high=$(sort -g "$work/samples$index" | tail -n 1)
    turn_fps=$(awk '{ print $1 }' "$work/turns$index" | median)
    turn_low=$(awk '{ print $1 }' "$work/turns$index" | sort -g | head -n 1)
    turn_high=$(awk '{ print $1 }' "$work/turns$index" | sort -g | tail -n 1)
    cpu=$(awk '{ print $2 }' "$work/turns$index" | median)
    cpu_low=$(awk '{ print $2 }' "$work/turns$index" | sort -g | head -n 1)
    cpu_high=$(awk '{ print $2 }' "$work/turns$index" | sort -g | tail -n 1)
    calls=$(awk '{ print $3 }' "$work/turns$index" | median)
    counted=$(wc -l <"$work/turns$index")
    echo "   ${builds[$index]}, $counted turns: $turn_fps fps median of turns ($turn_low-$turn_high)," \
        "$fps median of one-second samples ($low-$high); $cpu us CPU per frame ($cpu_low-$cpu_high);" \
        "$calls draw calls per frame"
    if [ -z "$first_fps" ]; then
        first_fps=$turn_fps
        first_cpu=$cpu
    else
        awk -v a="$first_fps" -v b="$turn_fps" -v ca="$first_cpu" -v cb="$cpu" -v other="${builds[$index]}" 'BEGIN {
            printf "   %s against %s: %.2fx the frames per second, %.2fx less CPU per frame\n", "'"${builds[0]}"'", other, a / b, cb / ca }'
    fi
done
