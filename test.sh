#!/usr/bin/env bash
# Sets up, builds and runs every test: unit and end-to-end, then the same
# again under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh

step "Installing missing packages" ensure_packages "${OSTREL_RUNTIME_PACKAGES[@]}" "${OSTREL_TEST_PACKAGES[@]}"

step "Configuring (Release)" quietly cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DOSTREL_BUILD_TESTS=ON
step "Building (Release)" cmake --build build -j "$(build_jobs)"
step "Running the tests (Release)" ctest --test-dir build --output-on-failure -j "$(build_jobs)"

if [ "${OSTREL_SKIP_SANITIZERS:-0}" != "1" ]; then
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizer/lsan.supp:print_suppressions=0"
    step "Configuring (sanitizers)" quietly cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DOSTREL_BUILD_TESTS=ON -DOSTREL_SANITIZE=ON
    step "Building (sanitizers)" cmake --build build-sanitize -j "$(build_jobs)"
    # LeakSanitizer's exit check can itself fail now and then ("LeakSanitizer
    # has encountered a fatal error") while the game's music threads end, so
    # a failed case gets one more run; a real report fails both.
    # One case is left to the Release run: with the bullet image missing,
    # LeakSanitizer's own exit check crashes on a dynamic TLS entry it cannot
    # read ("Tracer caught signal 11"), before it reports anything.
    step "Running the tests (sanitizers)" ctest --test-dir build-sanitize --output-on-failure -j "$(build_jobs)" \
        --repeat until-pass:2 -E "MissingMediaTest.GameStillStartsAndPlays/Projectile"
fi

echo "==> All tests passed"
