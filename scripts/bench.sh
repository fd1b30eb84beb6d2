#!/usr/bin/env bash
# Builds the release preset and measures what docs/performance.md reports: the benchmarks
# (median of repeated runs) and the headless game's peak resident size in each scene.
#
#   BENCH_REPETITIONS  repetitions of each benchmark (default 5)
#   BENCH_FILTER       which benchmarks (a Google Benchmark regular expression; default all)
#   BENCH_FRAMES       frames of each headless run measured for memory (default 6000)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/bootstrap.sh

repetitions=${BENCH_REPETITIONS:-5}
filter=${BENCH_FILTER:-.}
frames=${BENCH_FRAMES:-6000}

cmake --preset release >/dev/null
cmake --build --preset release --target kerbside_benchmarks

echo "Machine: nproc $(nproc) (of $(nproc --all) online), $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"
echo

results=build/release/bench/results.txt
: > "$results"
status=0
# The desktop benchmark exists only where the desktop backend is built. A benchmark
# program that fails is reported and fails the script, after the other figures are taken.
for bench in kerbside_bench kerbside_desktop_bench; do
    [ -x "build/release/bench/$bench" ] || continue
    if ! "build/release/bench/$bench" --benchmark_repetitions="$repetitions" \
        --benchmark_report_aggregates_only=true --benchmark_filter="$filter" | tee -a "$results"; then
        echo "$bench FAILED" | tee -a "$results"
        status=1
    fi
done

echo
echo "Medians against their targets:"
awk '
    function micros(value, unit) {
        if (unit == "ns") return value / 1000
        if (unit == "ms") return value * 1000
        if (unit == "s") return value * 1000000
        return value
    }
    $1 ~ /_median$/ {
        name = $1; sub(/_median$/, "", name)
        target = 0
        if (name ~ /^BM_DrivingFrame/) target = 20
        if (name ~ /^BM_SceneLoadToFirstFrame\//) target = 10000
        t = micros($2, $3)
        verdict = target == 0 ? "" : (t <= target ? "within" : "OVER")
        printf "  %-44s %12.2f us", name, t
        if (target > 0) printf "   target %8.0f us  %s", target, verdict
        printf "\n"
    }' "$results"

echo
echo "Peak resident size of 'kerbside --headless --frames $frames --scene NAME' (target 60 MB):"
for file in content/scenes/*.json; do
    scene=$(basename "$file" .json)
    log=build/release/bench/memory-$scene.txt
    if /usr/bin/time -v build/release/bin/kerbside --headless --frames "$frames" --scene "$scene" \
        >/dev/null 2>"$log"; then
        kb=$(sed -n 's/^[[:space:]]*Maximum resident set size (kbytes): //p' "$log")
        awk -v s="$scene" -v kb="$kb" 'BEGIN {
            mb = kb / 1024
            printf "  %-12s %7.1f MB  %s\n", s, mb, (mb <= 60 ? "within" : "OVER")
        }'
    else
        echo "  $scene: the headless game could not run it: $(grep -m1 -E 'error|kerbside:' "$log" || true)"
    fi
done
exit "$status"
