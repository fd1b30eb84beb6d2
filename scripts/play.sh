#!/usr/bin/env bash
# Installs what is missing, builds the release game (the game alone: the tests are the
# test command's) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/bootstrap.sh play
cmake --preset release >/dev/null
cmake --build --preset release --target kerbside
exec build/release/bin/kerbside "$@"
