#!/usr/bin/env bash
# The whole frame of this build against a baseline build, in the same run:
# four players and 2000 bullets, each build's ostrel_game_bench taking turns
# with the other, once on every core and once pinned to two cores (a small
# laptop). Prints each figure and the ratios the frame-cost goals are stated
# in.
#
#   bench/side_by_side.sh <this build folder> <baseline build folder>
# Both folders need bench/ostrel_game_bench (configured with
# -DOSTREL_BUILD_BENCHMARKS=ON); neither is rebuilt here.
set -euo pipefail

ours=$1/bench/ostrel_game_bench
baseline=$2/bench/ostrel_game_bench
rounds=${SIDE_BY_SIDE_ROUNDS:-3}
# The two cores of the "small laptop" runs.
two_cores=${SIDE_BY_SIDE_CORES:-0,1}
for executable in "$ours" "$baseline"; do
    if [ ! -x "$executable" ]; then
        echo "!! Not built: $executable" >&2
        exit 1
    fi
done
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"

# run <executable> [pinning...]: prints "real_us cpu_us draw_calls" of wholeFrame.
run() {
    local executable=$1
    shift
    "$@" "$executable" --benchmark_filter='^wholeFrame/' --benchmark_min_time=2 --benchmark_format=csv 2>/dev/null |
        awk -F, '
            /^name,/ { for (i = 1; i <= NF; ++i) { gsub(/"/, "", $i); column[$i] = i } next }
            /^"?wholeFrame\// {
                calls = ("draw_calls_per_frame" in column) ? $column["draw_calls_per_frame"] : "-"
                if (calls == "") calls = "-"
                print $column["real_time"], $column["cpu_time"], calls
            }'
}

declare -A figures
for round in $(seq "$rounds"); do
    for pinning in all two; do
        for build in ours baseline; do
            executable=$ours
            [ "$build" = baseline ] && executable=$baseline
            if [ "$pinning" = two ]; then
                result=$(run "$executable" taskset -c "$two_cores")
            else
                result=$(run "$executable")
            fi
            figures[$build,$pinning]+="$result"$'\n'
            echo "   round $round, $pinning cores, $build: $result (real us, process CPU us, draw calls per frame)"
        done
    done
done

# median <build> <pinning> <field>
median() {
    printf '%s' "${figures[$1,$2]}" | awk -v f="$3" 'NF { print $f }' | sort -g |
        awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# fps_range <build> <pinning>: the lowest and highest frame rate of the rounds.
fps_range() {
    printf '%s' "${figures[$1,$2]}" | awk 'NF { fps = 1e6 / $1; if (!n++ || fps < low) low = fps; if (fps > high) high = fps }
        END { printf "%.1f-%.1f", low, high }'
}

echo "==> Whole frame, 4 players and 2000 bullets, medians of $rounds ($(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg))"
for pinning in all two; do
    ours_real=$(median ours "$pinning" 1)
    ours_cpu=$(median ours "$pinning" 2)
    base_real=$(median baseline "$pinning" 1)
    base_cpu=$(median baseline "$pinning" 2)
    awk -v p="$pinning" -v orl="$ours_real" -v oc="$ours_cpu" -v brl="$base_real" -v bc="$base_cpu" \
        -v ors="$(fps_range ours "$pinning")" -v brs="$(fps_range baseline "$pinning")" 'BEGIN {
        printf "   %s cores: this build %.0f us (%.1f fps, rounds %s), %.0f us CPU; baseline %.0f us (%.1f fps, rounds %s), %.0f us CPU\n",
            p, orl, 1e6 / orl, ors, oc, brl, 1e6 / brl, brs, bc
        printf "   %s cores: %.2fx the frames per second, %.2fx less process CPU per frame\n", p, brl / orl, bc / oc
    }'
done
echo "   draw calls per frame, this build: $(median ours all 3)"
