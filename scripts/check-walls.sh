#!/usr/bin/env bash
# Fails when an #include crosses a wall between the layers. Each folder of src/ may include
# only the public headers (the "<namespace>/..." paths) of the targets it declares in
# docs/architecture.md, and its own private headers by bare name. Also refuses ".." in an
# include or an include path, and private-header ("_internals") targets outside the tests.
set -euo pipefail
cd "$(dirname "$0")/.."

# Folder of src/ -> the include namespaces it may use. The most specific folder wins.
declare -A allowed=(
  [src/platform/core]="platform/core"
  [src/platform/headless]="platform/core platform/headless"
  [src/platform/automation]="platform/core platform/headless platform/automation"
  [src/platform/desktop/software]="platform/core platform/software"
  [src/platform/desktop/audio]="platform/core platform/audio"
  [src/platform/desktop]="platform/core platform/software platform/audio platform/desktop"
  [src/vehicle]="platform/core platform/automation vehicle"
  [src/data]="platform/core data"
  [src/services]="platform/core data services"
  [src/driving]="platform/core data services vehicle driving"
  [src/frontend]="platform/core data services vehicle frontend"
  [src/props]="platform/core props"
  [src/app]="platform/core platform/headless platform/automation platform/desktop vehicle data services driving frontend props app"
)

owner_of() {
  local dir=$1
  while [ "$dir" != "src" ] && [ "$dir" != "." ]; do
    if [ -n "${allowed[$dir]+x}" ]; then
      echo "$dir"
      return
    fi
    dir=$(dirname "$dir")
  done
}

# The tracked files (and new ones not ignored), or every file outside a git checkout.
list_files() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    list_files "$@"
  else
    local pattern
    for pattern in "$@"; do
      find "${pattern%%/\**}" -path "./build" -prune -o -type f -path "$pattern" -print 2>/dev/null
    done
  fi
}

failures=0
fail() {
  echo "wall: $*" >&2
  failures=$((failures + 1))
}

while IFS= read -r file; do
  owner=$(owner_of "$(dirname "$file")")
  if [ -z "$owner" ]; then
    fail "$file belongs to no declared layer (add its folder to scripts/check-walls.sh)"
    continue
  fi
  while IFS= read -r line; do
    lineno=${line%%:*}
    header=$(sed -E 's/.*#include "([^"]+)".*/\1/' <<<"${line#*:}")
    case "$header" in
      *..*)
        fail "$file:$lineno includes \"$header\": no '..' in includes"
        continue
        ;;
      */*) ;;
      *)
        # A bare name is a private header of the same folder, or of the target's own root.
        if [ ! -f "$(dirname "$file")/$header" ] && [ ! -f "$owner/$header" ]; then
          fail "$file:$lineno includes \"$header\", which is not a header of its own target"
        fi
        continue
        ;;
    esac
    ok=0
    for ns in ${allowed[$owner]}; do
      case "$header" in "$ns"/*) ok=1 ;; esac
    done
    if [ "$ok" -eq 0 ]; then
      fail "$file:$lineno includes \"$header\": $owner may use only: ${allowed[$owner]}"
    fi
  done < <(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" || true)
done < <(list_files 'src/*.h' 'src/*.cpp')

# Include paths that climb out of a folder, and private headers offered outside the tests.
while IFS= read -r hit; do
  fail "an include path climbs with '..': $hit"
done < <(list_files '*CMakeLists.txt' | xargs grep -n 'include_directories.*\.\.' || true)
while IFS= read -r hit; do
  fail "a private-header target is used outside the tests and benchmarks: $hit"
done < <(list_files '*CMakeLists.txt' | grep -v '^tests/\|^bench/' |
  xargs grep -n '_internals' | grep -v '([a-z_]*_internals ' || true)
while IFS= read -r hit; do
  fail "a test includes the sources' private folder: $hit"
done < <(list_files 'tests/*CMakeLists.txt' 'bench/*CMakeLists.txt' 'fuzz/*CMakeLists.txt' |
  xargs grep -n 'include_directories.*src/' || true)

if [ "$failures" -gt 0 ]; then
  echo "check-walls: $failures include(s) cross a wall; see docs/architecture.md" >&2
  exit 1
fi
echo "check-walls: every include stays within its layer"
