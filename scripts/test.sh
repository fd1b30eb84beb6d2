#!/usr/bin/env bash
# Installs what is missing, then runs every test three ways: the debug build's suite; the
# whole suite again built by clang under AddressSanitizer and UndefinedBehaviorSanitizer;
# and each fuzzer for FUZZ_SECONDS (default 60, the three side by side) on that same build.
#
# The sanitized suite uses the fuzz preset's build rather than the asan preset's: one
# clang build serves both the suite and the fuzzers, and clang builds it in well under
# the time gcc takes for the asan preset alone, which keeps CI within its time on two
# cores. `ctest --preset asan` remains the gcc sanitizer run for local use.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/bootstrap.sh test

cmake --preset debug >/dev/null
cmake --build --preset debug
ctest --preset debug

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target all
UBSAN_OPTIONS=print_stacktrace=1 ctest --preset fuzz

FUZZ_SECONDS=${FUZZ_SECONDS:-60} scripts/fuzz.sh
