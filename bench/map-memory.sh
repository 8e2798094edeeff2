#!/usr/bin/env bash
# Peak memory of the game while it loads big maps, and how long it takes to
# quit, on the real executable in a real window on a virtual X server of its
# own. For each map: the shipped level, the shipped level's objects on one
# Background layer of 1000 x 1000 and of 2000 x 2000 tiles (2 MB and 8 MB
# files), and the shipped level with 1,000, 9,990 and 100,000 empty layers
# (1 x 1 cell each) before its own.
#
# Each map is started twice. First the game runs until its memory has stayed
# put for two seconds (the map is loaded, or refused), or for
# MAP_MEMORY_QUIT_LIMIT seconds (default 300: "too slow"); the figure is the
# peak resident memory (VmHWM) of the process, with its exit status when it
# ended by itself. Then Escape is held from two seconds after the window
# shows: the time from the press to the game's exit ("-" when the game had
# already ended, refusing the map).
#
#   bench/map-memory.sh [staged game folder]   (default: build/game)
#
# The folder is a staged runtime tree (bin/ostrel, assets/, config/), so two
# builds can be measured side by side, e.g. an old one and this one.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh

game=$(cd "${1:-build/game}" && pwd)
if [ ! -x "$game/bin/ostrel" ]; then
    echo "!! No game at $game/bin/ostrel" >&2
    exit 1
fi

export ALSOFT_DRIVERS=null LP_NUM_THREADS=2
work=$(mktemp -d /tmp/ostrel-map-memory-XXXXXX)
xvfb_pid=""
game_pid=""
trap stop_benchmark_run EXIT

start_own_xvfb "$work"

shipped=$game/assets/Maps/topdowntest01.tmx

# The shipped level's tileset and objects around one layer of width x height.
big_map() {
    local width=$1 height=$2
    sed -n '1,/<\/tileset>/p' "$shipped" | sed -E "0,/<map /s/ width=\"[0-9]+\" height=\"[0-9]+\"/ width=\"$width\" height=\"$height\"/"
    echo " <layer id=\"1\" name=\"Background\" width=\"$width\" height=\"$height\">"
    echo "  <data encoding=\"csv\">"
    awk -v width="$width" -v height="$height" 'BEGIN {
        row = ""
        for (x = 0; x < width; ++x) row = row (x ? "," : "") (1 + x % 8)
        for (y = 0; y < height; ++y) print row (y < height - 1 ? "," : "")
    }'
    echo "</data>"
    echo " </layer>"
    sed -n '/<objectgroup/,/<\/objectgroup>/p' "$shipped"
    echo "</map>"
}

# The shipped level with `count` empty Background layers before its own.
empty_layers() {
    local count=$1
    sed -n '1,/<\/tileset>/p' "$shipped"
    awk -v count="$count" 'BEGIN {
        for (i = 0; i < count; ++i)
            printf " <layer id=\"%d\" name=\"Background\" width=\"1\" height=\"1\"><data encoding=\"csv\">0</data></layer>\n", 100 + i
    }'
    sed -n '/<layer /,$p' "$shipped"
}

# make_tree <map>: a runtime tree of the game with the map as its level.
make_tree() {
    local map=$1
    local tree=$work/tree
    rm -rf "$tree"
    mkdir -p "$tree/bin" "$tree/assets/Maps" "$tree/config" "$tree/logs"
    ln -s "$game/bin/ostrel" "$tree/bin/ostrel"
    for entry in "$game"/assets/*; do
        [ "$(basename "$entry")" = Maps ] || ln -s "$entry" "$tree/assets/"
    done
    ln -s "$game/assets/Maps/arena_tiles.png" "$tree/assets/Maps/"
    cp "$map" "$tree/assets/Maps/topdowntest01.tmx"
    cp "$game/config/settings.txt" "$tree/config/"
}

# Prints the milliseconds from pressing Escape until the game has ended:
# Escape is held from two seconds after the window shows (the menu is up, or
# the map refused), while the game has nothing to do but get ready for play.
# After MAP_MEMORY_QUIT_LIMIT seconds (default 300) the game is killed and
# the limit printed with a ">".
time_to_quit() {
    local tree=$work/tree started shown=0 window="" pressed="" limit_ms=$((${MAP_MEMORY_QUIT_LIMIT:-300} * 1000))
    started=$(date +%s%3N)
    (cd "$tree/bin" && exec ./ostrel >"$tree/output.txt" 2>&1) &
    game_pid=$!
    while kill -0 "$game_pid" 2>/dev/null; do
        local now
        now=$(date +%s%3N)
        if ((now - started > limit_ms)); then
            kill -KILL "$game_pid" 2>/dev/null || true
            wait "$game_pid" 2>/dev/null || true
            game_pid=""
            xdotool keyup Escape >/dev/null 2>&1 || true
            echo ">$limit_ms"
            return
        fi
        if [ -z "$window" ]; then
            window=$(xdotool search --onlyvisible --pid "$game_pid" --name '^Ostrel$' 2>/dev/null | head -n 1 || true)
            [ -n "$window" ] && shown=$now
        elif [ -z "$pressed" ] && ((now - shown >= 2000)); then
            xdotool windowfocus "$window" keydown Escape >/dev/null 2>&1 || true
            pressed=$(date +%s%3N)
        fi
        sleep 0.02
    done
    wait "$game_pid" 2>/dev/null || true
    game_pid=""
    xdotool keyup Escape >/dev/null 2>&1 || true
    # A map refused ends the game before the window has been up for long.
    if [ -z "$pressed" ]; then
        echo "-"
    else
        echo $(($(date +%s%3N) - pressed))
    fi
}

measure() {
    local name=$1 map=$2
    local tree=$work/tree
    make_tree "$map"

    local started peak=0 last="" same=0 status="running"
    started=$(date +%s%3N)
    (cd "$tree/bin" && exec ./ostrel >"$tree/output.txt" 2>&1) &
    game_pid=$!
    while true; do
        if ! kill -0 "$game_pid" 2>/dev/null; then
            local code=0
            wait "$game_pid" || code=$?
            status="exit $code"
            break
        fi
        local rss hwm
        rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$game_pid/status" 2>/dev/null || true)
        hwm=$(awk '/^VmHWM:/ { print $2 }' "/proc/$game_pid/status" 2>/dev/null || true)
        [ -n "$hwm" ] && peak=$hwm
        if [ -n "$rss" ] && [ "$rss" = "$last" ]; then same=$((same + 1)); else same=0; fi
        last=$rss
        if [ "$same" -ge 20 ] || (($(date +%s%3N) - started > ${MAP_MEMORY_QUIT_LIMIT:-300} * 1000)); then
            status="loaded"
            [ "$same" -ge 20 ] || status="too slow"
            kill -KILL "$game_pid" 2>/dev/null || true
            wait "$game_pid" 2>/dev/null || true
            break
        fi
        sleep 0.1
    done
    game_pid=""
    local seconds
    seconds=$(( $(date +%s%3N) - started ))
    local errors
    errors=$(grep -h "\[ERROR\]" "$tree/logs/Release.log" 2>/dev/null | sed 's/^\[[0-9:]*\]/    /' || true)
    make_tree "$map"
    printf '%-34s %9s kB peak   %-8s after %6d ms (2 s of it settling when loaded); quit %7s ms after Escape\n' \
        "$name ($(stat -c %s "$map") B)" "$peak" "$status" "$seconds" "$(time_to_quit)"
    [ -n "$errors" ] && echo "$errors"
    return 0
}

big_map 1000 1000 >"$work/map1000.tmx"
big_map 2000 2000 >"$work/map2000.tmx"
empty_layers 1000 >"$work/layers1000.tmx"
empty_layers 9990 >"$work/layers9990.tmx"
empty_layers 100000 >"$work/layers100000.tmx"
echo "==> Peak memory while loading, game of $game"
measure "shipped level" "$shipped"
measure "1000 x 1000 tiles" "$work/map1000.tmx"
measure "2000 x 2000 tiles" "$work/map2000.tmx"
measure "1,000 empty layers" "$work/layers1000.tmx"
measure "9,990 empty layers" "$work/layers9990.tmx"
measure "100,000 empty layers" "$work/layers100000.tmx"
