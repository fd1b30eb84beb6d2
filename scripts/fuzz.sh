#!/usr/bin/env bash
# Builds the fuzz preset (clang, AddressSanitizer, UndefinedBehaviorSanitizer, libFuzzer)
# and runs each fuzzer for a bounded time, seeded from the game's own content, valid
# preferences databases and the automation protocol's example session. Fails when a
# fuzzer finds a crash, a leak, a broken promise or an input that hangs; the input is
# kept for turning into a regression test in tests/data/fuzz-regressions/.
#
#   FUZZ_SECONDS  seconds per fuzzer (default 60); the three run side by side
#   FUZZ_TARGETS  which to run (default "scene_loader prefs_open automation")
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/bootstrap.sh test

seconds=${FUZZ_SECONDS:-60}
targets=${FUZZ_TARGETS:-"scene_loader prefs_open automation"}

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

bin=build/fuzz/bin
work=build/fuzz/work
# Seeds are made afresh each run, from what the content holds now; the corpora the
# fuzzers grow are kept between runs, so local runs start where the last one ended.
rm -rf "$work/seeds" "$work/artifacts" "$work/logs"
mkdir -p "$work/seeds" "$work/artifacts" "$work/logs"

seed_dir() {
    local target=$1 dir="$work/seeds/$1"
    mkdir -p "$dir"
    case $target in
    scene_loader)
        # Scene files and prefabs: both are object trees the loader reads.
        find content/scenes content/prefabs tests/data -name '*.json' -exec cp {} "$dir/" \;
        ;;
    prefs_open)
        "$bin/make_prefs_seeds" "$dir"
        ;;
    automation)
        sed -n 's/^> //p' docs/automation.md > "$dir/docs-example.txt"
        cp fuzz/seeds/automation/* "$dir/"
        ;;
    esac
    # Inputs that once broke something stay in the mix.
    if [ -d "tests/data/fuzz-regressions/$target" ]; then
        find "tests/data/fuzz-regressions/$target" -type f ! -name '*.md' -exec cp {} "$dir/" \;
    fi
    echo "$dir"
}

fuzz_flags() {
    case $1 in
    scene_loader) echo "-dict=fuzz/scene.dict" ;;
    # Real databases with their write-ahead logs run to tens of kilobytes.
    prefs_open) echo "-max_len=65536" ;;
    automation) echo "-dict=fuzz/automation.dict" ;;
    esac
}

pids=()
for target in $targets; do
    seeds=$(seed_dir "$target")
    corpus="$work/corpus/$target"
    mkdir -p "$corpus" "$work/artifacts/$target"
    # shellcheck disable=SC2046  # the flags are words
    "$bin/${target}_fuzzer" $(fuzz_flags "$target") \
        -max_total_time="$seconds" -timeout=30 -rss_limit_mb=3072 -print_final_stats=1 \
        -artifact_prefix="$work/artifacts/$target/" "$corpus" "$seeds" \
        > "$work/logs/$target.log" 2>&1 &
    pids+=("$!:$target")
done

failed=0
for entry in "${pids[@]}"; do
    pid=${entry%%:*}
    target=${entry#*:}
    if wait "$pid"; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/logs/$target.log")
        echo "fuzz $target: no failure in ${seconds}s (${runs:-?} inputs)"
    else
        failed=1
        echo "fuzz $target: FAILED:" >&2
        # The harness's sentence, or the sanitizer's summary, then the end of the log.
        grep -E '^(scene loader|preferences store|automation): |ERROR: |SUMMARY: ' \
            "$work/logs/$target.log" | head -n 5 >&2 || true
        echo "  the end of its log ($work/logs/$target.log):" >&2
        tail -n 30 "$work/logs/$target.log" >&2
        for artifact in "$work/artifacts/$target"/*; do
            [ -e "$artifact" ] || continue
            echo "  input kept as $artifact: replay it with $bin/${target}_fuzzer $artifact," >&2
            echo "  and add it to tests/data/fuzz-regressions/$target/ as the regression test" >&2
        done
    fi
done
exit "$failed"
