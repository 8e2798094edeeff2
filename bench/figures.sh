#!/usr/bin/env bash
# The whole game's figures, measured on the real Release executable in a real
# window on a virtual X server:
#   - time from start to the window being mapped, and to the first frame shown
#     (the first screenshot of the window's middle that is not black), median
#     of FIGURES_RUNS starts (default 5);
#   - resident memory (VmRSS) on the main menu, and in play on the shipped map;
#   - CPU use on the main menu under the 60 fps limit: (utime + stime) over
#     FIGURES_CPU_SECONDS (default 10 s), divided by that time.
# The frame's CPU time and the memory with 2000 bullets in flight come from
# the ostrel_game_bench benchmark.
#
# With OSTREL_BASELINE set to another build folder (one with game/bin/ostrel,
# used as it is and never rebuilt), that build is measured in the same run,
# its starts taking turns with ours, so both see the same machine load.
# With OSTREL_DISPLAY set, the game windows open on that X display instead
# of on a server of this script's own.
#
#   bench/figures.sh [build folder]    (default: build-bench, as bench.sh uses)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh

build_dir=${1:-build-bench}
runs=${FIGURES_RUNS:-5}
cpu_seconds=${FIGURES_CPU_SECONDS:-10}
settle_seconds=5

if [ ! -x "$build_dir/game/bin/ostrel" ]; then
    step "Configuring (Release)" cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
step "Building the game (Release)" cmake --build "$build_dir" -j "$(build_jobs)" --target ostrel stage_runtime >/dev/null

builds=("$PWD/$build_dir")
names=("this build")
if [ -n "${OSTREL_BASELINE:-}" ]; then
    if [ ! -x "$OSTREL_BASELINE/game/bin/ostrel" ]; then
        echo "!! No game in the baseline build: $OSTREL_BASELINE/game/bin/ostrel" >&2
        exit 1
    fi
    builds+=("$(cd "$OSTREL_BASELINE" && pwd)")
    names+=("baseline")
fi

export ALSOFT_DRIVERS=null
work=$(mktemp -d /tmp/ostrel-figures-XXXXXX)
# One runtime tree per build, each of the game's own shape.
for index in "${!builds[@]}"; do
    mkdir -p "$work/$index/bin" "$work/$index/config" "$work/$index/logs"
    ln -s "${builds[$index]}/game/bin/ostrel" "$work/$index/bin/ostrel"
    ln -s "${builds[$index]}/game/assets" "$work/$index/assets"
done

xvfb_pid=""
game_pid=""
trap stop_benchmark_run EXIT

if [ -n "${OSTREL_DISPLAY:-}" ]; then
    export DISPLAY=$OSTREL_DISPLAY
else
    start_own_xvfb "$work"
fi
if ! xdpyinfo >/dev/null 2>&1; then
    echo "!! No X server answers on $DISPLAY" >&2
    exit 1
fi

now_ms() {
    date +%s%3N
}

# start_game <build index>
start_game() {
    local tree="$work/$1"
    cp config/settings.txt "$tree/config/settings.txt"
    (cd "$tree/bin" && exec ./ostrel) >"$tree/stdout.txt" 2>"$tree/stderr.txt" &
    game_pid=$!
}

stop_game() {
    xdotool keydown --window "$window" Escape sleep 0.2 keyup --window "$window" Escape >/dev/null 2>&1 ||
        xdotool keydown Escape sleep 0.2 keyup Escape >/dev/null 2>&1 || true
    wait "$game_pid" 2>/dev/null || true
    game_pid=""
}

# Waits for a game window that belongs to the game just started; prints its id.
wait_for_window() {
    local window=""
    while [ -z "$window" ]; do
        window=$(xdotool search --onlyvisible --pid "$game_pid" --name '^Ostrel$' 2>/dev/null | head -n 1 || true)
        if [ -z "$window" ]; then
            window=$(xdotool search --onlyvisible --name '^Ostrel$' 2>/dev/null | head -n 1 || true)
        fi
        if [ -z "$window" ]; then
            kill -0 "$game_pid" 2>/dev/null || return 1
            sleep 0.005
        fi
    done
    echo "$window"
}
# Waits until the middle of the window shows anything but black.
wait_for_first_frame() {
    local window=$1 mean
    while true; do
        mean=$(import -silent -window "$window" -crop 400x300+760+390 +repage -format '%[fx:mean]' info: 2>/dev/null ||
            echo 0)
        awk -v m="$mean" 'BEGIN { exit !(m > 0) }' && return 0
        kill -0 "$game_pid" 2>/dev/null || return 1
    done
}

rss_kib() {
    awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"
}

cpu_ticks() {
    # utime and stime, fields 14 and 15; the name in field 2 has no blanks here.
    awk '{ print $14 + $15 }' "/proc/$1/stat"
}

median() {
    sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# measure <build index>: the figures of one build, into the arrays of that index.
declare -A mapped_times frame_times menu_rss menu_cpu play_rss

measure_start() {
    local index=$1 run=$2 started mapped shown
    started=$(now_ms)
    start_game "$index"
    window=$(wait_for_window)
    mapped=$(now_ms)
    wait_for_first_frame "$window"
    shown=$(now_ms)
    mapped_times[$index]+="$((mapped - started)) "
    frame_times[$index]+="$((shown - started)) "
    echo "   ${names[$index]}, start $run: window mapped after $((mapped - started)) ms, first frame after $((shown - started)) ms"
}

measure_running() {
    local index=$1 ticks_before ticks_after ticks_per_second
    sleep "$settle_seconds"
    menu_rss[$index]=$(rss_kib "$game_pid")
    ticks_before=$(cpu_ticks "$game_pid")
    sleep "$cpu_seconds"
    ticks_after=$(cpu_ticks "$game_pid")
    ticks_per_second=$(getconf CLK_TCK)
    menu_cpu[$index]=$(awk -v d=$((ticks_after - ticks_before)) -v hz="$ticks_per_second" -v s="$cpu_seconds" \
        'BEGIN { printf "%.1f", d / hz / s * 100 }')

    # The play button of the main menu; without a window manager the window may
    # sit partly off the screen.
    xdotool windowmove --sync "$window" 0 0 >/dev/null 2>&1 || true
    xdotool mousemove --window "$window" 960 498 sleep 0.1 click 1 >/dev/null
    sleep "$settle_seconds"
    play_rss[$index]=$(rss_kib "$game_pid")
    stop_game
    # Every game start registers the players' keys again (the log is complete
    # once the game has ended).
    if (($(grep -c 'Registered key W$' "$work/$index/logs/Release.log") < 2)); then
        echo "!! The play button did not start a game (${names[$index]})" >&2
        exit 1
    fi
}

# The builds take turns at every start; the last start of each stays for the
# main menu and play figures.
for run in $(seq "$runs"); do
    for index in "${!builds[@]}"; do
        measure_start "$index" "$run"
        if ((run < runs)); then
            stop_game
        else
            measure_running "$index"
        fi
    done
done

for index in "${!builds[@]}"; do
    echo "==> Whole-game figures, ${names[$index]} (Release, $DISPLAY, $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg))"
    echo "   start to window mapped, median of $runs:  $(printf '%s\n' ${mapped_times[$index]} | median) ms"
    echo "   start to first frame shown, median of $runs: $(printf '%s\n' ${frame_times[$index]} | median) ms"
    echo "   resident memory on the main menu:        ${menu_rss[$index]} KiB"
    echo "   resident memory in play (shipped map):   ${play_rss[$index]} KiB"
    echo "   CPU on the main menu at the 60 fps limit: ${menu_cpu[$index]} % of one core (utime + stime over ${cpu_seconds} s)"
done
