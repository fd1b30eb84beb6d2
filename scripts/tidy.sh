#!/usr/bin/env bash
# Runs clang-tidy (the checks in .clang-tidy) over the engine layer, or over the files
# given, with the debug build's compile commands. Exits non-zero on any finding.
#   scripts/tidy.sh                     the engine layer (src/platform)
#   scripts/tidy.sh src/vehicle/*.cpp   just these files
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f build/debug/compile_commands.json ]; then
  cmake --preset debug >/dev/null
fi
if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files 'src/platform/*.cpp')
fi
# The build's GCC-only warning flags mean nothing to clang: not a finding.
printf '%s\n' "${files[@]}" |
  xargs -P "$(nproc)" -n 4 clang-tidy -p build/debug --quiet --extra-arg=-Wno-unknown-warning-option
echo "tidy: no findings in ${#files[@]} file(s)"
