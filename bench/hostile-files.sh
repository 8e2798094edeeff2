#!/usr/bin/env bash
# Time to quit and peak memory of the game on files made to hurt it, on the
# real executable in a real window on a virtual X server of its own. Each case
# is a runtime tree of its own; the game is started under /usr/bin/time -v and,
# as soon as its window shows, Escape is pressed five times a second until it
# ends.
# "quit" is the time from the first Escape to the end, "total" from the start;
# a game still running after the limit (OSTREL_HOSTILE_LIMIT seconds, 30) is
# killed and reported as hung.
#
#   bench/hostile-files.sh [staged game folder] [case...]   (default: build/game, every case)
#
# The folder is a staged runtime tree (bin/ostrel, assets/, config/), so two
# builds can be measured side by side, e.g. an old one and this one.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh

game=$(cd "${1:-build/game}" && pwd)
shift || true
if [ ! -x "$game/bin/ostrel" ]; then
    echo "!! No game at $game/bin/ostrel" >&2
    exit 1
fi
limit=${OSTREL_HOSTILE_LIMIT:-30}
# The peak comes from GNU time; python3 writes the large picture.
step "Installing missing packages" ensure_packages time xvfb xdotool python3

export ALSOFT_DRIVERS=null LP_NUM_THREADS=2
work=$(mktemp -d /tmp/ostrel-hostile-XXXXXX)
xvfb_pid=""
game_pid=""
trap stop_benchmark_run EXIT

start_own_xvfb "$work"

shipped=$game/assets/Maps/topdowntest01.tmx
tree=$work/tree

# A fresh tree: every asset linked, the map folder and the player pictures as
# real folders of links so that single files can be replaced.
make_tree() {
    rm -rf "$tree"
    mkdir -p "$tree/bin" "$tree/assets/Maps" "$tree/assets/Player" "$tree/config" "$tree/logs"
    ln -s "$game/bin/ostrel" "$tree/bin/ostrel"
    local entry
    for entry in "$game"/assets/*; do
        case $(basename "$entry") in
            Maps | Player) ;;
            *) ln -s "$entry" "$tree/assets/" ;;
        esac
    done
    for entry in "$game"/assets/Maps/* "$game"/assets/Player/*; do
        ln -s "$entry" "$tree/assets/$(basename "$(dirname "$entry")")/"
    done
    cp "$game/config/settings.txt" "$tree/config/"
}

replace_map() {
    rm -f "$tree/assets/Maps/topdowntest01.tmx"
    cat >"$tree/assets/Maps/topdowntest01.tmx"
}

# The shipped map with `count` more tilesets of its own image after its own.
many_tilesets() {
    local count=$1
    sed -n '1,/<\/tileset>/p' "$shipped"
    awk -v count="$count" 'BEGIN {
        for (i = 1; i <= count; ++i)
            printf " <tileset firstgid=\"%d\" name=\"arena%d\" tilewidth=\"32\" tileheight=\"32\"><image source=\"arena_tiles.png\"/></tileset>\n", 1 + 64 * i, i
    }'
    sed -n '/<\/tileset>/,$p' "$shipped" | sed 1d
}

# The shipped map with `count` objects of one template of about 1 MiB, each
# with the template's picture.
many_templated_objects() {
    local count=$1
    sed '/<\/map>/d' "$shipped"
    echo ' <objectgroup id="90" name="Decor">'
    awk -v count="$count" 'BEGIN {
        for (i = 0; i < count; ++i)
            printf "  <object id=\"%d\" template=\"decor.tx\" x=\"%d\" y=\"%d\"/>\n", 100 + i, 200 + i % 1500, 200 + i % 700
    }'
    echo ' </objectgroup>'
    echo '</map>'
}

decor_template() {
    echo '<?xml version="1.0" encoding="UTF-8"?>'
    echo '<template>'
    printf '<!-- %s -->\n' "$(head -c 1048000 /dev/zero | tr '\0' '-')"
    echo ' <object name="Decor" type="Decor" width="64" height="64">'
    echo '  <properties><property name="Texture" value="Player/black.png"/></properties>'
    echo ' </object>'
    echo '</template>'
}

case_fifo_tileset() {
    rm "$tree/assets/Maps/arena_tiles.png"
    mkfifo "$tree/assets/Maps/arena_tiles.png"
}
case_fifo_texture() {
    rm "$tree/assets/Player/black.png"
    mkfifo "$tree/assets/Player/black.png"
}
case_intmax_spacing() {
    sed 's/<tileset firstgid="1" name="arena"/& spacing="2147483647"/' "$shipped" | replace_map
}
case_tilesets_10000() {
    many_tilesets 10000 | replace_map
}
case_template_10000() {
    decor_template >"$tree/assets/Maps/decor.tx"
    many_templated_objects 10000 | replace_map
}
# A PNG of one colour, which compresses to almost nothing whatever its size.
plain_png() {
    python3 - "$1" "$2" <<'PYTHON'
import struct, sys, zlib
path, side = sys.argv[1], int(sys.argv[2])
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
row = b"\0" + b"\x33\x66\x99\xff" * side
compressor = zlib.compressobj(9)
body = b"".join(compressor.compress(row) for _ in range(side)) + compressor.flush()
with open(path, "wb") as png:
    png.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 8, 6, 0, 0, 0)) +
              chunk(b"IDAT", body) + chunk(b"IEND", b""))
PYTHON
}
case_picture_8192() {
    rm "$tree/assets/Maps/arena_tiles.png"
    plain_png "$tree/assets/Maps/arena_tiles.png" 8192
}
case_settings_100mb() {
    { cat "$game/config/settings.txt"; head -c 100000000 /dev/zero | tr '\0' '\n'; } >"$tree/config/settings.txt"
}

cases=(fifo_tileset fifo_texture intmax_spacing tilesets_10000 template_10000 picture_8192 settings_100mb)
[ "$#" -gt 0 ] && cases=("$@")

measure() {
    local name=$1
    make_tree
    "case_$name"
    local started first_escape="" ended status window
    started=$(date +%s%3N)
    (cd "$tree/bin" && exec /usr/bin/time -v -o "$tree/time.txt" ./ostrel >"$tree/output.txt" 2>&1) &
    game_pid=$!
    status="running"
    while true; do
        if ! kill -0 "$game_pid" 2>/dev/null; then
            local code=0
            wait "$game_pid" || code=$?
            status="exit $code"
            break
        fi
        if [ $(($(date +%s%3N) - started)) -gt $((limit * 1000)) ]; then
            status="hung: killed after ${limit} s"
            pkill -KILL -P "$game_pid" 2>/dev/null || true
            wait "$game_pid" 2>/dev/null || true
            break
        fi
        window=$(xdotool search --name '^Ostrel$' 2>/dev/null | head -n 1 || true)
        if [ -n "$window" ]; then
            [ -z "$first_escape" ] && first_escape=$(date +%s%3N)
            xdotool windowfocus "$window" 2>/dev/null || true
            xdotool keydown Escape 2>/dev/null || true
            sleep 0.1
            xdotool keyup Escape 2>/dev/null || true
            sleep 0.1
        else
            sleep 0.1
        fi
    done
    game_pid=""
    ended=$(date +%s%3N)
    local peak quit
    peak=$(sed -n 's/^\tMaximum resident set size (kbytes): //p' "$tree/time.txt" 2>/dev/null || true)
    if [ -n "$first_escape" ]; then quit="$((ended - first_escape)) ms"; else quit="no window"; fi
    printf '%-16s %-26s quit %10s   total %7d ms   peak %9s kB\n' "$name" "$status" "$quit" "$((ended - started))" \
        "${peak:-?}"
    grep -h "\[ERROR\]\|\[WARNING\]" "$tree/logs/Release.log" 2>/dev/null | cut -c 1-220 | sort | uniq -c |
        sort -rn | head -n 3 | sed 's/^/    /' || true
}

echo "==> Hostile files, game of $game"
for name in "${cases[@]}"; do
    measure "$name"
done
