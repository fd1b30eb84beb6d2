#!/usr/bin/env bash
# `cpack` makes a Debian package whose contents are the install layout and whose
# dependencies are runtime libraries only; the game unpacked from it runs from /.
#
#   package_test.sh BUILD_DIR
set -euo pipefail
build=$1
stage=$(mktemp -d -t kerbside-package-XXXXXX)
trap 'rm -rf "$stage"' EXIT
id=com.kerbside.game

fail() {
    echo "package test: $*" >&2
    exit 1
}

cpack --config "$build/CPackConfig.cmake" -B "$stage" >"$stage/cpack.log" 2>&1 ||
    fail "cpack failed: $(cat "$stage/cpack.log")"
deb=$(find "$stage" -maxdepth 1 -name 'kerbside_*.deb' | head -n 1)
[ -n "$deb" ] || fail "cpack made no .deb: $(cat "$stage/cpack.log")"

contents=$(dpkg-deb -c "$deb" | awk '{print $NF}')
for file in ./usr/bin/kerbside ./usr/share/kerbside/scenes/Menu.json \
    ./usr/share/applications/$id.desktop ./usr/share/metainfo/$id.metainfo.xml \
    ./usr/share/icons/hicolor/256x256/apps/$id.png ./usr/share/icons/hicolor/scalable/apps/$id.svg \
    ./usr/share/man/man6/kerbside.6; do
    grep -qxF "$file" <<<"$contents" || fail "the package has no $file"
done

depends=$(dpkg-deb -f "$deb" Depends)
for needed in libsdl2-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 libsqlite3-0 fonts-dejavu-core; do
    grep -q "$needed" <<<"$depends" || fail "the package does not depend on $needed: $depends"
done
# Nothing only a build needs.
if grep -qE -- '-dev\b|clang|gtest|benchmark|cmake' <<<"$depends"; then
    fail "the package depends on build tools or headers: $depends"
fi

dpkg-deb -x "$deb" "$stage/root"
out=$(cd / && "$stage/root/usr/bin/kerbside" --headless --frames 60 --scene Menu \
    --data-dir "$stage/data" 2>&1) || fail "the packaged game did not run: $out"
grep -q "ran 60 headless frames of scene 'Menu'" <<<"$out" || fail "unexpected output: $out"
echo "package test: $(basename "$deb") depends on: $depends"
