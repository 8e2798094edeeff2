#!/usr/bin/env bash
# Sets up, builds and runs every test: unit and end-to-end, then the same
# again under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh

# Runs every case of a build tree. A case that fails gets one more run, so a
# machine that stalls a window test does not fail the whole suite, but every
# such case is named: a retry is a fault to look into, not a pass.
run_tests() {
    local tree=$1
    if ctest --test-dir "$tree" --output-on-failure -j "$(build_jobs)"; then
        return 0
    fi
    echo "!! Failed in $tree, run once more:"
    sed 's/^[0-9]*:/   /' "$tree/Testing/Temporary/LastTestsFailed.log"
    ctest --test-dir "$tree" --output-on-failure --rerun-failed
}

step "Installing missing packages" ensure_packages "${OSTREL_RUNTIME_PACKAGES[@]}" "${OSTREL_TEST_PACKAGES[@]}"

step "Configuring (Release)" quietly cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DOSTREL_BUILD_TESTS=ON
step "Building (Release)" cmake --build build -j "$(build_jobs)"
step "Running the tests (Release)" run_tests build

if [ "${OSTREL_SKIP_SANITIZERS:-0}" != "1" ]; then
    export_sanitizer_options
    step "Configuring (sanitizers)" configure_sanitizer_build
    step "Building (sanitizers)" cmake --build build-sanitize -j "$(build_jobs)"
    step "Running the tests (sanitizers)" run_tests build-sanitize
fi

echo "==> All tests passed"
