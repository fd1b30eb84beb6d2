#!/usr/bin/env bash
# `cmake --install` into a staging folder (DESTDIR) gives the layout a Linux desktop
# expects, and the installed game runs from another working directory on the content
# installed beside it, also after its prefix is moved. The desktop entry and the metainfo
# pass Debian's validators where those are installed.
#
#   install_test.sh BUILD_DIR
set -euo pipefail
build=$1
stage=$(mktemp -d -t kerbside-install-XXXXXX)
trap 'rm -rf "$stage"' EXIT
id=com.kerbside.game

fail() {
    echo "install test: $*" >&2
    exit 1
}

DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null
root=$stage/usr

for file in bin/kerbside share/kerbside/game.json share/kerbside/settings.json \
    share/kerbside/scenes/Menu.json share/kerbside/catalogues/levels.json \
    share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
    share/icons/hicolor/48x48/apps/$id.png share/icons/hicolor/128x128/apps/$id.png \
    share/icons/hicolor/256x256/apps/$id.png share/icons/hicolor/scalable/apps/$id.svg \
    share/man/man6/kerbside.6 share/doc/kerbside/LICENSE; do
    [ -f "$root/$file" ] || fail "the install has no $file"
done
[ -x "$root/bin/kerbside" ] || fail "bin/kerbside is not executable"
if find "$root/share/kerbside" -name '*.md' | grep -q .; then
    fail "the content's read-me files were installed"
fi

# Runs the installed program from / with its own saved-game folder; prints what it said.
run_installed() {
    local program=$1
    shift
    (cd / && "$program" --headless --data-dir "$stage/data" "$@" 2>&1)
}

out=$(run_installed "$root/bin/kerbside" --frames 60 --scene Menu) ||
    fail "the installed game did not run from /: $out"
grep -q "ran 60 headless frames of scene 'Menu'" <<<"$out" || fail "unexpected output: $out"

# A scene only the installed copy has: found only if the game reads the installed content.
cp "$root/share/kerbside/scenes/Menu.json" "$root/share/kerbside/scenes/InstalledOnly.json"
out=$(run_installed "$root/bin/kerbside" --frames 2 --scene InstalledOnly) ||
    fail "the installed game does not read the content installed beside it: $out"

# A package moved to another prefix still finds its content.
mv "$root" "$stage/moved"
out=$(run_installed "$stage/moved/bin/kerbside" --frames 2 --scene InstalledOnly) ||
    fail "the game moved to another prefix lost its content: $out"

if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$stage/moved/share/applications/$id.desktop" ||
        fail "desktop-file-validate rejects the desktop entry"
else
    echo "desktop-file-validate is not installed; the desktop entry is not validated"
fi
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$stage/moved/share/metainfo/$id.metainfo.xml" ||
        fail "appstreamcli rejects the metainfo"
else
    echo "appstreamcli is not installed; the metainfo is not validated"
fi
echo "install test: the layout, the installed game and its desktop files are as expected"
