#!/usr/bin/env bash
# Renders the hicolor PNG icons from the hand-drawn SVG (rsvg-convert, Debian's
# librsvg2-bin). The PNGs are committed; run this after changing the SVG.
set -euo pipefail
cd "$(dirname "$0")/hicolor"
for size in 48 128 256; do
    mkdir -p "${size}x${size}/apps"
    rsvg-convert -w "$size" -h "$size" scalable/apps/com.kerbside.game.svg \
        -o "${size}x${size}/apps/com.kerbside.game.png"
done
