#!/usr/bin/env bash
# Soak run: the game built with AddressSanitizer and UndefinedBehaviorSanitizer
# plays in a real window on a virtual X server of its own for SOAK_SECONDS
# (default 600) with random keys, clicks and wheel steps on every screen, while
# its resident memory is sampled every 10 s. Fails on a crash, a sanitizer
# report, an unclean exit, or memory still growing after the first minute.
#
#   SOAK_SECONDS  length of the run (default 600)
#   SOAK_SEED     seed of the random input (default 1: every run is the same)
#   SOAK_DIR      where the run's tree, log, output and rss.csv go (default: a
#                 new folder under /tmp, kept and printed at the end)
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh

SOAK_SECONDS=${SOAK_SECONDS:-600}
SOAK_SEED=${SOAK_SEED:-1}
SAMPLE_SECONDS=10
# Memory may settle during the first minute; after it, it must stay flat.
SETTLE_SECONDS=60
ALLOWED_GROWTH_PERCENT=10

step "Installing missing packages" ensure_packages "${OSTREL_RUNTIME_PACKAGES[@]}" "${OSTREL_TEST_PACKAGES[@]}"
step "Configuring (sanitizers)" configure_sanitizer_build
step "Building the game (sanitizers)" cmake --build build-sanitize -j "$(build_jobs)" --target ostrel stage_runtime

export_sanitizer_options
# No sound card is needed: OpenAL's null backend plays to nowhere.
export ALSOFT_DRIVERS=null

game_dir=$PWD/build-sanitize/game
soak_dir=${SOAK_DIR:-$(mktemp -d /tmp/ostrel-soak-XXXXXX)}
mkdir -p "$soak_dir"
rm -rf "$soak_dir/bin" "$soak_dir/assets" "$soak_dir/config" "$soak_dir/logs"
mkdir -p "$soak_dir/bin" "$soak_dir/config" "$soak_dir/logs"
ln -s "$game_dir/bin/ostrel" "$soak_dir/bin/ostrel"
ln -s "$game_dir/assets" "$soak_dir/assets"
# Four players, so every player's keys drive someone.
sed -e 's/^players = .*/players = 4/' config/settings.txt >"$soak_dir/config/settings.txt"
csv=$soak_dir/rss.csv

xvfb_pid=""
game_pid=""
cleanup() {
    if [ -n "$game_pid" ] && kill -0 "$game_pid" 2>/dev/null; then
        kill -KILL "$game_pid" 2>/dev/null || true
    fi
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
}
trap cleanup EXIT

# Xvfb picks a free display number itself and tells it through fd 3.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$soak_dir/display" \
    >"$soak_dir/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$soak_dir/display" ] && break
    sleep 0.1
done
if [ ! -s "$soak_dir/display" ]; then
    echo "!! Xvfb did not start" >&2
    exit 1
fi
export DISPLAY=":$(tr -d '[:space:]' <"$soak_dir/display")"

(cd "$soak_dir/bin" && exec ./ostrel) >"$soak_dir/stdout.txt" 2>"$soak_dir/stderr.txt" &
game_pid=$!
start_time=$(date +%s)

window=""
for _ in $(seq 600); do
    window=$(xdotool search --onlyvisible --name '^Ostrel$' 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
done
if [ -z "$window" ]; then
    echo "!! The game showed no window; its error output:" >&2
    tail -n 40 "$soak_dir/stderr.txt" >&2
    exit 1
fi
echo "==> Soaking for ${SOAK_SECONDS} s on display $DISPLAY (seed $SOAK_SEED, files in $soak_dir)"

RANDOM=$SOAK_SEED
# Every player's keys and Space; never Escape, which closes the game.
keys=(w a s d Shift_L Up Left Down Right Shift_R i j k l u KP_8 KP_4 KP_5 KP_6 KP_0 space)
# The screens' buttons: play, options and credits on the main menu, and the
# back button of options and credits. Quit is never clicked on purpose.
buttons=("960 498" "960 648" "960 798" "147 98")
key_presses=0
clicks=0
wheel_steps=0
drags=0

random_point() {
    # Anywhere but the main menu's quit button.
    while true; do
        point_x=$((RANDOM % 1920))
        point_y=$((RANDOM % 1080))
        if ! ((point_x >= 853 && point_x <= 1067 && point_y >= 890 && point_y <= 1006)); then
            return
        fi
    done
}

milliseconds() {
    printf '0.%03d' "$1"
}

sample_memory() {
    local seconds=$1 rss
    rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$game_pid/status" 2>/dev/null || true)
    [ -n "$rss" ] && echo "$seconds,$rss" >>"$csv"
}

echo "seconds,rss_kib" >"$csv"
next_sample=0
while true; do
    now=$(($(date +%s) - start_time))
    if ! kill -0 "$game_pid" 2>/dev/null; then
        echo "!! The game ended by itself after $now s" >&2
        break
    fi
    if ((now >= next_sample)); then
        sample_memory "$now"
        next_sample=$((next_sample + SAMPLE_SECONDS))
    fi
    ((now >= SOAK_SECONDS)) && break

    # The options screen may re-create the window (fullscreen), so it is
    # looked up again every time; points are in window coordinates.
    # Without a window manager a new window may sit partly off the screen.
    window=$(xdotool search --onlyvisible --name '^Ostrel$' 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && xdotool windowmove "$window" 0 0 >/dev/null 2>&1
    choice=$((RANDOM % 100))
    if [ -z "$window" ] && ((choice >= 45)); then
        sleep 0.1
        continue
    fi
    if ((choice < 45)); then
        # One key, or two at once (a direction and a dash, two players).
        first=${keys[RANDOM % ${#keys[@]}]}
        second=${keys[RANDOM % ${#keys[@]}]}
        if ((RANDOM % 3 == 0)); then
            xdotool keydown "$first" keydown "$second" >/dev/null 2>&1 || true
            sleep "$(milliseconds $((50 + RANDOM % 900)))"
            xdotool keyup "$first" keyup "$second" >/dev/null 2>&1 || true
            key_presses=$((key_presses + 2))
        else
            xdotool keydown "$first" >/dev/null 2>&1 || true
            sleep "$(milliseconds $((30 + RANDOM % 900)))"
            xdotool keyup "$first" >/dev/null 2>&1 || true
            key_presses=$((key_presses + 1))
        fi
    elif ((choice < 60)); then
        read -r point_x point_y <<<"${buttons[RANDOM % ${#buttons[@]}]}"
        xdotool mousemove --window "$window" "$point_x" "$point_y" sleep 0.05 click 1 >/dev/null 2>&1 || true
        clicks=$((clicks + 1))
    elif ((choice < 85)); then
        random_point
        xdotool mousemove --window "$window" "$point_x" "$point_y" sleep 0.03 click $((1 + RANDOM % 3)) >/dev/null 2>&1 || true
        clicks=$((clicks + 1))
    elif ((choice < 95)); then
        random_point
        steps=$((1 + RANDOM % 5))
        xdotool mousemove --window "$window" "$point_x" "$point_y" click --repeat "$steps" --delay 20 $((4 + RANDOM % 2)) \
            >/dev/null 2>&1 || true
        wheel_steps=$((wheel_steps + steps))
    else
        random_point
        from_x=$point_x
        from_y=$point_y
        random_point
        xdotool mousemove --window "$window" "$from_x" "$from_y" mousedown 1 sleep 0.05 \
            mousemove --window "$window" "$point_x" "$point_y" \
            sleep 0.05 mouseup 1 >/dev/null 2>&1 || true
        drags=$((drags + 1))
    fi
    sleep "$(milliseconds $((20 + RANDOM % 200)))"
done

failed=0
running_seconds=$(($(date +%s) - start_time))
status="none"
if kill -0 "$game_pid" 2>/dev/null; then
    # Let go of everything, then close the game with its own key.
    for key in "${keys[@]}"; do
        xdotool keyup "$key" >/dev/null 2>&1 || true
    done
    xdotool keydown Escape sleep 0.3 keyup Escape >/dev/null 2>&1 || true
    for _ in $(seq 1200); do
        kill -0 "$game_pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$game_pid" 2>/dev/null; then
        echo "!! The game did not end within 120 s of Escape" >&2
        failed=1
    fi
fi
set +e
wait "$game_pid"
status=$?
set -e
game_pid=""

if [ "$status" != "0" ]; then
    echo "!! The game's exit status was $status" >&2
    failed=1
fi
if grep -Eq 'ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|SUMMARY: (Address|Leak|Undefined)' \
    "$soak_dir/stderr.txt"; then
    echo "!! A sanitizer reported a fault; the first lines of the report:" >&2
    grep -E -m 20 -A 20 'ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:' "$soak_dir/stderr.txt" >&2 || true
    failed=1
fi

# Figures.
first_rss=$(awk -F, 'NR == 2 { print $2 }' "$csv")
settled_rss=$(awk -F, -v t="$SETTLE_SECONDS" 'NR > 1 && $1 >= t { print $2; exit }' "$csv")
last_rss=$(awk -F, 'NR > 1 { v = $2 } END { print v }' "$csv")
peak_rss=$(awk -F, 'NR > 1 && $2 > m { m = $2 } END { print m }' "$csv")
samples=$(($(wc -l <"$csv") - 1))
games=$(grep -c 'Registered key W$' "$soak_dir/logs/Release.log" || true)
games=$((games > 0 ? games - 1 : 0))

echo "==> Soak figures"
echo "   ran:            ${running_seconds} s (asked for ${SOAK_SECONDS} s), exit status $status"
echo "   input:          $key_presses key presses, $clicks clicks, $wheel_steps wheel steps, $drags drags"
echo "   games started:  $games"
echo "   RSS samples:    $samples, every ${SAMPLE_SECONDS} s, in $csv"
echo "   RSS first:      ${first_rss:-?} KiB"
echo "   RSS at ${SETTLE_SECONDS} s:    ${settled_rss:-?} KiB"
echo "   RSS last:       ${last_rss:-?} KiB"
echo "   RSS peak:       ${peak_rss:-?} KiB"

if [ -z "$settled_rss" ] || ((running_seconds < SETTLE_SECONDS + SAMPLE_SECONDS)); then
    echo "   (too short a run to judge memory after the first minute)"
else
    growth=$(awk -v a="$settled_rss" -v b="$last_rss" 'BEGIN { printf "%.1f", (b - a) * 100 / a }')
    echo "   RSS growth after ${SETTLE_SECONDS} s: ${growth} %"
    if ((last_rss * 100 > settled_rss * (100 + ALLOWED_GROWTH_PERCENT))); then
        echo "!! Resident memory grew by more than ${ALLOWED_GROWTH_PERCENT} % after the first minute" >&2
        failed=1
    fi
fi

if ((failed)); then
    echo "!! Soak run failed; everything is in $soak_dir" >&2
    exit 1
fi
echo "==> Soak run passed; everything is in $soak_dir"
