#!/usr/bin/env bash
# Fails when a C++ file differs from the repository's .clang-format. To mend:
#   scripts/check-format.sh --fix    (clang-format -i on every C++ file of the tree)
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null 2>&1; then
  echo "check-format: clang-format is not installed (scripts/bootstrap.sh test installs it)" >&2
  exit 1
fi
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files -co --exclude-standard -- '*.cpp' '*.h')
else
  mapfile -t files < <(find src tests bench fuzz tools -name '*.cpp' -o -name '*.h')
fi
if [ "${1:-}" = "--fix" ]; then
  printf '%s\n' "${files[@]}" | xargs -P "$(nproc)" -n 16 clang-format -i
  echo "check-format: formatted ${#files[@]} file(s)"
  exit 0
fi
unformatted=$(printf '%s\n' "${files[@]}" |
  xargs -P "$(nproc)" -n 16 clang-format --dry-run 2>&1 | grep -o '^[^:]*:[0-9]*:[0-9]*: warning' |
  cut -d: -f1 | sort -u || true)
if [ -n "$unformatted" ]; then
  echo "check-format: these files differ from .clang-format (scripts/check-format.sh --fix):" >&2
  echo "$unformatted" >&2
  exit 1
fi
echo "check-format: ${#files[@]} file(s) match .clang-format ($(clang-format --version | head -1))"
