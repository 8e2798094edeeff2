#!/usr/bin/env bash
# Builds the fuzz targets of the map, picture, settings and replay readers with
# clang's libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer, runs each
# for a bounded time on a fresh copy of its seed corpus, and reports.
# Exits non-zero when a target crashed; the input that did it is kept under
# build-fuzz/artifacts/. OSTREL_FUZZ_SECONDS sets the time per target (60);
# OSTREL_FUZZ_MAX_LEN the longest input tried (by default the longest seed).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh

seconds=${OSTREL_FUZZ_SECONDS:-60}
max_len=${OSTREL_FUZZ_MAX_LEN:-}
build=build-fuzz
targets=(fuzz_tmx fuzz_tsx fuzz_tx fuzz_picture fuzz_settings_line fuzz_settings_file fuzz_replay)

# ImageMagick makes the seed pictures of every kind the picture reader knows.
step "Installing missing packages" ensure_packages "${OSTREL_RUNTIME_PACKAGES[@]}" clang libclang-rt-14-dev imagemagick

# The game library gets the sanitizers and the fuzzer's coverage hooks; only
# the targets link libFuzzer itself. -O1 without NDEBUG keeps the asserts.
sanitize="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
step "Configuring (fuzzers)" env CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS="$sanitize" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" \
    -DOSTREL_BUILD_FUZZERS=ON -DOSTREL_BUILD_TESTS=OFF -DOSTREL_SANITIZE=OFF >/dev/null
step "Building (fuzzers)" cmake --build "$build" -j "$(build_jobs)" --target "${targets[@]}"

# Fresh, writable seed corpora, from our own files only.
make_corpora() {
    local corpus=$build/corpus
    rm -rf "$corpus" "$build/artifacts"
    mkdir -p "$corpus/fuzz_tmx" "$corpus/fuzz_tsx" "$corpus/fuzz_tx" "$corpus/fuzz_picture" "$corpus/fuzz_settings_line" \
        "$corpus/fuzz_settings_file" "$corpus/fuzz_replay" "$build/artifacts"

    cp fuzz/corpus/tmx/* tools/maps/topdowntest01.tmx "$corpus/fuzz_tmx/"
    cp tests/data/assets/*.tmx "$corpus/fuzz_tmx/" 2>/dev/null || true
    # The levels as Tiled saves them, in every layer encoding.
    cp tests/data/tiled/*.tmx "$corpus/fuzz_tmx/"
    cp fuzz/corpus/tsx/* tests/data/tiled/*.tsx "$corpus/fuzz_tsx/"
    cp fuzz/corpus/tx/* tests/data/tiled/*.tx "$corpus/fuzz_tx/"
    # The inputs that once broke a target seed it too.
    local target
    for target in "${targets[@]}"; do
        cp tests/data/fuzz/"$target"/* "$corpus/$target/" 2>/dev/null || true
    done
    # The level cut short, once in the middle of a layer and once in the objects.
    head -c 4000 tools/maps/topdowntest01.tmx >"$corpus/fuzz_tmx/level-cut-in-layer.tmx"
    head -c 12000 tools/maps/topdowntest01.tmx >"$corpus/fuzz_tmx/level-cut-in-objects.tmx"

    # Small pictures of every kind, a few ways each.
    local kind
    for kind in png jpg bmp bmp3:bmp gif tga psd; do
        convert -size 7x5 gradient:red-blue "${kind%%:*}:$corpus/fuzz_picture/gradient-${kind%%:*}.${kind##*:}"
    done
    convert -size 16x9 plasma:fractal -interlace Plane "$corpus/fuzz_picture/progressive.jpg"
    convert -size 9x16 xc:'#80ff0080' -flip "$corpus/fuzz_picture/translucent.tga"
    convert -size 3x3 xc:gray -colors 2 "$corpus/fuzz_picture/palette.bmp"

    cp fuzz/corpus/settings/* config/settings.txt "$corpus/fuzz_settings_file/"
    cp fuzz/corpus/settings/* "$corpus/fuzz_settings_line/"
    cp fuzz/corpus/replay/* "$corpus/fuzz_replay/"
    # Every line of the shipped settings on its own.
    local number=0 line
    while IFS= read -r line; do
        number=$((number + 1))
        printf '%s' "$line" >"$corpus/fuzz_settings_line/settings-line-$number.txt"
    done <config/settings.txt
}
step "Making the seed corpora" make_corpora

dictionary_of() {
    case $1 in
        fuzz_tmx | fuzz_tsx | fuzz_tx) echo fuzz/tmx.dict ;;
        fuzz_picture) ;;
        fuzz_replay) echo fuzz/replay.dict ;;
        *) echo fuzz/settings.dict ;;
    esac
}

export_sanitizer_options

failed=()
summary=()
for target in "${targets[@]}"; do
    echo "==> Fuzzing $target for ${seconds}s"
    log=$build/$target.log
    dictionary=$(dictionary_of "$target")
    status=0
    "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 ${max_len:+-max_len="$max_len"} \
        ${dictionary:+-dict="$dictionary"} -artifact_prefix="$build/artifacts/$target-" \
        "$build/corpus/$target" >"$log" 2>&1 || status=$?

    executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)
    coverage=$(grep -Eo 'cov: [0-9]+ ft: [0-9]+ corp: [0-9]+' "$log" | tail -n 1 || true)
    if [ "$status" -eq 0 ]; then
        result="no crash"
    else
        result="CRASHED (exit $status), see $log"
        failed+=("$target")
    fi
    summary+=("$(printf '%-20s %12s runs %8s/s   %-34s %s' "$target" "${executions:-?}" "${speed:-?}" "${coverage:-?}" "$result")")
done

echo "==> Summary (corpora and logs in $build/)"
printf '%s\n' "${summary[@]}"
if [ "${#failed[@]}" -gt 0 ]; then
    echo "!! Crashed: ${failed[*]}; the inputs are in $build/artifacts/:" >&2
    ls -1 "$build/artifacts" >&2
    exit 1
fi
echo "==> No crash"
