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
  [src/editor]="platform/core data vehicle driving editor"
  [src/app]="platform/core platform/headless platform/automation platform/desktop vehicle data services driving frontend props editor app"
)

failures=0
fail() {
  echo "wall: $*" >&2
  failures=$((failures + 1))
}

# The tracked files (and new ones not ignored), or every file outside a git checkout.
list_files() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -co --exclude-standard -- "$@"
  else
    local pattern
    for pattern in "$@"; do
      find "${pattern%%/\**}" -path "./build" -prune -o -type f -path "$pattern" -print 2>/dev/null
    done
  fi
}

sources=$(list_files 'src/*.h' 'src/*.cpp')
layers=$(for dir in "${!allowed[@]}"; do echo "$dir ${allowed[$dir]}"; done)

# One pass over every include: the file's layer is its most specific declared folder.
while IFS= read -r problem; do
  fail "$problem"
done < <(
  # shellcheck disable=SC2086
  grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]' $sources /dev/null |
    awk -v layers="$layers" -v files="$sources" '
      BEGIN {
        n = split(layers, rows, "\n")
        for (i = 1; i <= n; i++) {
          k = split(rows[i], f, " ")
          uses[f[1]] = rows[i]
        }
        m = split(files, list, "\n")
        for (i = 1; i <= m; i++) exists[list[i]] = 1
      }
      {
        file = $0; sub(/:.*/, "", file)
        rest = substr($0, length(file) + 2)
        line = rest; sub(/:.*/, "", line)
        # <...> too: a namespace reached through a linked target compiles either way.
        angled = rest ~ /^[0-9]+:[[:space:]]*#[[:space:]]*include[[:space:]]*</
        header = rest
        if (angled) { sub(/^[^<]*</, "", header); sub(/>.*/, "", header) }
        else { sub(/^[^"]*"/, "", header); sub(/".*/, "", header) }
        dir = file; sub(/\/[^\/]*$/, "", dir)
        owner = dir
        while (owner != "" && !(owner in uses)) {
          if (owner !~ /\//) { owner = ""; break }
          sub(/\/[^\/]*$/, "", owner)
        }
        if (owner == "") { print file " belongs to no declared layer (add its folder to scripts/check-walls.sh)"; next }
        if (header ~ /\.\./) { print file ":" line " includes \"" header "\": no .. in includes"; next }
        if (angled && header !~ /^(platform|vehicle|data|services|driving|frontend|props|editor|app)\//) next
        if (header !~ /\//) {
          if (!((dir "/" header) in exists) && !((owner "/" header) in exists))
            print file ":" line " includes \"" header "\", which is not a header of its own target"
          next
        }
        k = split(uses[owner], ns, " ")
        ok = 0
        for (i = 2; i <= k; i++) if (index(header, ns[i] "/") == 1) ok = 1
        if (!ok) {
          names = uses[owner]; sub(/^[^ ]* /, "", names)
          print file ":" line " includes \"" header "\": " owner " may use only: " names
        }
      }'
)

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
