#!/usr/bin/env bash
# Builds the release preset and measures what docs/performance.md reports: the benchmarks
# (median of repeated runs), the headless game's peak resident size in each scene and the
# windowed game's in the Showcase and the Speedway.
#
#   BENCH_REPETITIONS    repetitions of each benchmark (default 9), interleaved at random
#                        with the other benchmarks' so that a busy minute of a shared
#                        machine falls on all of them alike, not on whichever ran then
#   BENCH_FILTER         which benchmarks (a Google Benchmark regular expression; default all)
#   BENCH_FRAMES         frames of each headless run measured for memory (default 6000)
#   BENCH_DESKTOP_FRAMES frames of each windowed run measured for memory (default 600, ten
#                        seconds at the display's 60 Hz)
#   BENCH_BUILD_DIR      the release preset's build folder (default build/release)
#
# The windowed runs use SDL's dummy video and audio drivers unless SDL_VIDEODRIVER and
# SDL_AUDIODRIVER say otherwise, so they need no display and measure the software renderer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/bootstrap.sh test

repetitions=${BENCH_REPETITIONS:-9}
filter=${BENCH_FILTER:-.}
frames=${BENCH_FRAMES:-6000}
desktop_frames=${BENCH_DESKTOP_FRAMES:-600}
build=${BENCH_BUILD_DIR:-build/release}

# The release preset builds the game alone; the benchmarks are asked for here.
cmake --preset release -B "$build" -DKERBSIDE_BUILD_BENCHMARKS=ON >/dev/null
cmake --build "$build" --target kerbside_benchmarks

echo "Machine: nproc $(nproc) (of $(nproc --all) online), $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"
echo

results=$build/bench/results.txt
: > "$results"
status=0
# The desktop benchmark exists only where the desktop backend is built. A benchmark
# program that fails is reported and fails the script, after the other figures are taken.
for bench in kerbside_bench kerbside_desktop_bench; do
    [ -x "$build/bench/$bench" ] || continue
    if ! "$build/bench/$bench" --benchmark_repetitions="$repetitions" \
        --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true \
        --benchmark_filter="$filter" | tee -a "$results"; then
        echo "$bench FAILED" | tee -a "$results"
        status=1
    fi
done

echo
# A time as Google Benchmark prints it, in microseconds; shared by the tables below.
micros_awk='
    function micros(value, unit) {
        if (unit == "ns") return value / 1000
        if (unit == "ms") return value * 1000
        if (unit == "s") return value * 1000000
        return value
    }'

echo "Medians against their targets:"
awk "$micros_awk"'
    # A counter as Google Benchmark prints it: 85.4/s, 5.12k/s, 1.2M/s.
    function counter(text) {
        sub(/^[^=]*=/, "", text); sub(/\/s$/, "", text)
        if (text ~ /k$/) return substr(text, 1, length(text) - 1) * 1000
        if (text ~ /M$/) return substr(text, 1, length(text) - 1) * 1000000
        return text + 0
    }
    # The autopilot levels are judged by game seconds simulated per wall-clock second.
    $1 ~ /^BM_AutopilotLevel\/.*_median$/ {
        name = $1; sub(/_median$/, "", name); sub(/\/real_time$/, "", name)
        for (i = 4; i <= NF; ++i) {
            if ($i ~ /^(play_)?game_s_per_s=/) {
                x = counter($i)
                label = $i ~ /^play_/ ? name " (play)" : name
                printf "  %-44s %12.0f x real time   target %8.0f x  %s\n", label, x, 5000,
                       (x >= 5000 ? "within" : "UNDER")
            }
        }
        next
    }
    $1 ~ /_median$/ {
        name = $1; sub(/_median$/, "", name); sub(/\/iterations:[0-9]+$/, "", name)
        target = 0
        if (name ~ /^BM_(Speedway)?DrivingFrame/ || name ~ /^BM_SceneIdleFrame\//) target = 20
        if (name ~ /^BM_SceneLoad[A-Za-z]*ToFirstFrame\//) target = 10000
        if (name ~ /^BM_DesktopFrame/) target = 4000
        t = micros($2, $3)
        verdict = target == 0 ? "" : (t <= target ? "within" : "OVER")
        printf "  %-44s %12.2f us", name, t
        if (target > 0) printf "   target %8.0f us  %s", target, verdict
        printf "\n"
    }' "$results"

echo
echo "The driving scene with 500 levels against the shipped catalogue (target: within 1.2x):"
awk "$micros_awk"'
    $1 ~ /ByCatalogueSize\/levels:[0-9]+.*_median$/ {
        name = $1; sub(/_median$/, "", name)
        size = name; sub(/.*levels:/, "", size); sub(/\/.*/, "", size)
        what = name; sub(/\/levels:[0-9]+/, "", what)
        time[what, size] = micros($2, $3)
        for (i = 4; i <= NF; ++i) {
            if ($i ~ /^peak_rss_mb=/) { v = $i; sub(/^[^=]*=/, "", v); peak[what, size] = v + 0 }
        }
        whats[what] = 1
    }
    END {
        for (w in whats) {
            if (time[w, 0] > 0 && time[w, 500] > 0) {
                r = time[w, 500] / time[w, 0]
                # The first scene of a run reads the whole catalogue file: no target of its own.
                verdict = w ~ /^BM_BootLoad|cold:1/ ? "(reads the file: no target)" \
                                                    : (r <= 1.2 ? "within" : "OVER")
                printf "  %-52s %6.2fx  %s\n", w " time", r, verdict
            }
            if (peak[w, 0] > 0 && peak[w, 500] > 0) {
                r = peak[w, 500] / peak[w, 0]
                printf "  %-52s %6.2fx  %s\n", w " peak memory", r, (r <= 1.2 ? "within" : "OVER")
            }
        }
    }' "$results"

# Prints a scene's peak resident size from the `time -v` log of its run, against a target in MB.
print_peak() {
    local kb
    kb=$(sed -n 's/^[[:space:]]*Maximum resident set size (kbytes): //p' "$2")
    awk -v s="$1" -v kb="$kb" -v target="$3" 'BEGIN {
        mb = kb / 1024
        printf "  %-12s %7.1f MB  %s\n", s, mb, (mb <= target ? "within" : "OVER")
    }'
}

echo
echo "Peak resident size of 'kerbside --headless --frames $frames --scene NAME' (target 60 MB):"
for file in content/scenes/*.json; do
    scene=$(basename "$file" .json)
    log=$build/bench/memory-$scene.txt
    if /usr/bin/time -v "$build/bin/kerbside" --headless --frames "$frames" --scene "$scene" \
        >/dev/null 2>"$log"; then
        print_peak "$scene" "$log" 60
    else
        echo "  $scene: the headless game could not run it: $(grep -m1 -E 'error|kerbside:' "$log" || true)"
    fi
done

echo
echo "Peak resident size of the windowed game, 'kerbside --frames $desktop_frames --scene NAME' (target 120 MB):"
for scene in Showcase Speedway; do
    log=$build/bench/desktop-memory-$scene.txt
    data=$(mktemp -d)
    # A folder of its own, so the run neither reads nor changes the player's saved game.
    if SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} \
        /usr/bin/time -v "$build/bin/kerbside" --frames "$desktop_frames" --scene "$scene" \
        --data-dir "$data" >/dev/null 2>"$log"; then
        print_peak "$scene" "$log" 120
    else
        echo "  $scene: the windowed game could not run it: $(grep -m1 -E 'error|kerbside:' "$log" || true)"
        status=1
    fi
    rm -rf "$data"
done
exit "$status"
