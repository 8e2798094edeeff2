#!/usr/bin/env bash
# Builds the benchmarks in Release and runs each one, printing its figures.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh

# One entry per benchmark target defined under bench/; add yours here.
OSTREL_BENCHMARKS=(
    ostrel_physics_bench
    ostrel_render_bench
    ostrel_game_bench
)

step "Installing missing packages" ensure_packages "${OSTREL_RUNTIME_PACKAGES[@]}" "${OSTREL_TEST_PACKAGES[@]}"
step "Configuring (Release, benchmarks)" cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release \
    -DOSTREL_BUILD_BENCHMARKS=ON >/dev/null
step "Building the benchmarks" cmake --build build-bench -j "$(build_jobs)" --target "${OSTREL_BENCHMARKS[@]}"

# Benchmarks that load music need an audio device, which a headless machine
# lacks: OpenAL's null backend stands in for one.
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"

for benchmark in "${OSTREL_BENCHMARKS[@]}"; do
    executable=$(find build-bench -type f -name "$benchmark" -perm -u+x | head -n 1)
    if [ -z "$executable" ]; then
        echo "!! Benchmark not built: $benchmark" >&2
        exit 1
    fi
    step "Running $benchmark" "$executable" "$@"
done

# Against a baseline build in the same run, when one is named:
#   OSTREL_BASELINE=/path/to/baseline/build ./bench.sh
if [ -n "${OSTREL_BASELINE:-}" ]; then
    step "Whole frame side by side with $OSTREL_BASELINE" bench/side_by_side.sh build-bench "$OSTREL_BASELINE"
fi

# Start-up time, memory and CPU of the real game in a real window (and of the
# baseline's, when named).
step "Measuring the whole game" bench/figures.sh build-bench
