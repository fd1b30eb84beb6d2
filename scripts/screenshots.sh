#!/usr/bin/env bash
# Takes the documentation's screenshots again: each session in docs/screenshots/sessions/
# is played by the automation driver on a fresh, throwaway data folder, and its
# `screenshot` requests write into docs/screenshots/. A line "# args: ..." passes launch
# options (such as --lang de); other lines starting with # are notes. Look at the pictures
# before committing them.
#
#   scripts/screenshots.sh [session-name ...]   (all sessions when none is named)
#
# Uses build/debug/bin/kerbside unless KERBSIDE_BIN names another.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${KERBSIDE_BIN:-build/debug/bin/kerbside}
sessions=docs/screenshots/sessions
if [[ ! -x "$bin" ]]; then
  echo "screenshots: $bin is missing; build it first (cmake --build --preset debug)" >&2
  exit 1
fi
names=("$@")
if [[ ${#names[@]} -eq 0 ]]; then
  for f in "$sessions"/*.jsonl; do names+=("$(basename "$f" .jsonl)"); done
fi
failed=0
for name in "${names[@]}"; do
  file="$sessions/$name.jsonl"
  data=$(mktemp -d)
  read -r -a args <<<"$(sed -n 's/^# args: //p' "$file")"
  answers=$(grep -v '^#' "$file" | "$bin" --headless --automation --data-dir "$data" --lang en \
    "${args[@]}" 2>/dev/null || true)
  rm -rf "$data"
  if grep -q '"ok":false' <<<"$answers"; then
    echo "screenshots: $name: $(grep '"ok":false' <<<"$answers" | head -1)" >&2
    failed=1
  else
    echo "screenshots: $name done"
  fi
done
exit "$failed"
