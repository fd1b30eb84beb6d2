#!/usr/bin/env bash
# scripts/check-walls.sh fails on each include that crosses a wall, whichever form the
# include takes, and passes the ones a layer may use: each case runs the check on a small
# tree of its own holding one source file with one include.
#
#   check_walls_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
tree=$(mktemp -d -t kerbside-walls-XXXXXX)
trap 'rm -rf "$tree"' EXIT

failures=0
# expect pass|fail INCLUDE_LINE: the check's verdict on src/frontend/Menu.cpp holding it.
expect() {
    local verdict=$1 line=$2 got
    rm -rf "$tree/src" "$tree/.git"
    mkdir -p "$tree/scripts" "$tree/src/frontend/include/frontend" \
        "$tree/src/platform/automation/include/platform/automation"
    cp "$source_dir/scripts/check-walls.sh" "$tree/scripts/"
    touch "$tree/src/frontend/include/frontend/Menu.h" \
        "$tree/src/platform/automation/include/platform/automation/AutomationSession.h"
    printf '%s\nint menu();\n' "$line" >"$tree/src/frontend/Menu.cpp"
    git -C "$tree" init -q
    if bash "$tree/scripts/check-walls.sh" >/dev/null 2>&1; then got=pass; else got=fail; fi
    if [ "$got" != "$verdict" ]; then
        echo "check-walls: expected $verdict for '$line', got $got" >&2
        failures=$((failures + 1))
    fi
}

expect pass '#include "frontend/Menu.h"'
expect pass '#include <frontend/Menu.h>'
expect pass '#include <vector>'
expect pass '#include <SDL.h>'
expect fail '#include "platform/automation/AutomationSession.h"'
expect fail '#include <platform/automation/AutomationSession.h>'
expect fail '#  include <driving/GameManager.h>'
expect fail '#include <../driving/include/driving/GameManager.h>'

[ "$failures" -eq 0 ]
