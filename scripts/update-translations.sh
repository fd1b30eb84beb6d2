#!/usr/bin/env bash
# Brings the message catalogue up to date with the texts in the content and the code:
#
#   scripts/update-translations.sh
#
# 1. extracts every text a player reads into the template content/locale/kerbside.pot:
#    the content's texts (tools/texts, the keys data/ContentTexts.h names) and every
#    tr("...") in src/ (xgettext);
# 2. merges the template into each content/locale/<code>.po (msgmerge): a new text arrives
#    with an empty translation, a changed one as fuzzy with the old translation as a hint,
#    a removed one is kept at the end as obsolete (#~);
# 3. checks each catalogue (msgfmt --check) and says how much of it is translated.
#
# Then translate the empty and fuzzy entries (remove the "#, fuzzy" line once checked) and
# run the catalogue test. docs/languages.md has the rules. The build folder that holds
# kerbside_texts is build/debug unless KERBSIDE_BUILD_DIR names another.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${KERBSIDE_BUILD_DIR:-$root/build/debug}
locale=content/locale
for tool in xgettext msguniq msgmerge msgfmt; do
  if ! command -v "$tool" >/dev/null; then
    echo "update-translations: $tool is missing; it comes with the gettext package" >&2
    echo "(scripts/bootstrap.sh test installs it)" >&2
    exit 1
  fi
done
cmake --build "$build" --target kerbside_texts >/dev/null

cd "$root"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

find src -name '*.cpp' -o -name '*.h' | LC_ALL=C sort >"$work/files"
# xgettext asks for a bug address for translators' reports; the game has none to give.
xgettext --files-from="$work/files" --from-code=UTF-8 --language=C++ \
  --keyword= --keyword=tr --add-comments=TRANSLATORS: --add-location=file --no-wrap \
  --package-name=Kerbside --msgid-bugs-address= -o "$work/code.pot" 2>"$work/xgettext.log" ||
  { cat "$work/xgettext.log" >&2; exit 1; }
awk '/warning: The option --msgid-bugs-address/ { skip = 4 } skip > 0 { skip--; next } { print }' \
  "$work/xgettext.log" >&2
"$build/bin/kerbside_texts" content >"$work/content.pot"
# One entry per text, with the files of both sources; no creation date, so the template
# changes only when the texts do.
cat "$work/code.pot" "$work/content.pot" |
  msguniq --add-location=file --no-wrap --use-first |
  grep -v '^"POT-Creation-Date: ' >"$locale/kerbside.pot"

status=0
for po in "$locale"/*.po; do
  [ -e "$po" ] || continue
  msgmerge --quiet --update --backup=none --add-location=file --no-wrap "$po" "$locale/kerbside.pot"
  sed -i '/^"POT-Creation-Date: /d' "$po"
  if report=$(msgfmt --check --statistics -o /dev/null "$po" 2>&1); then
    echo "$po: $report"
  else
    echo "$po: $report" >&2
    status=1
  fi
done
exit $status
