#!/usr/bin/env bash
# Builds the benchmarks in Release and runs each one, printing its figures.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh

step "Installing missing packages" ensure_packages "${OSTREL_RUNTIME_PACKAGES[@]}" "${OSTREL_TEST_PACKAGES[@]}"
step "Configuring (Release, benchmarks)" cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release \
    -DOSTREL_BUILD_BENCHMARKS=ON >/dev/null
step "Building the benchmarks" cmake --build build-bench -j "$(build_jobs)" --target benchmarks

# Benchmarks that load music need an audio device, which a headless machine
# lacks: OpenAL's null backend stands in for one.
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"

# Every benchmark that bench/ defines, as its CMake lists them.
while read -r executable <&3; do
    step "Running $(basename "$executable")" "$executable" "$@"
done 3<build-bench/benchmarks.txt

# Against a baseline build in the same run, when one is named:
#   OSTREL_BASELINE=/path/to/baseline/build ./bench.sh
if [ -n "${OSTREL_BASELINE:-}" ]; then
    step "Whole frame side by side with $OSTREL_BASELINE" bench/side_by_side.sh build-bench "$OSTREL_BASELINE"
fi

# Start-up time, memory and CPU of the real game in a real window (and of the
# baseline's, when named).
step "Measuring the whole game" bench/figures.sh build-bench
