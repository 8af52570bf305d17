#!/usr/bin/env bash
# Renders the program's icon, data/icons/quorvel.svg, into the PNGs we ship:
# the hicolor theme's sizes under data/icons/hicolor and the window's 32-pixel
# icon in resources/icons. The PNGs are committed, so building needs no
# converter; run this after changing the drawing, then review and commit.
# Needs rsvg-convert (Debian package librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/.."
svg=data/icons/quorvel.svg
for size in 16 24 32 48 64 128 256 512; do
  dir="data/icons/hicolor/${size}x${size}/apps"
  mkdir -p "$dir"
  rsvg-convert --width "$size" --height "$size" --format png "$svg" --output "$dir/quorvel.png"
done
cp data/icons/hicolor/32x32/apps/quorvel.png resources/icons/quorvel-32.png
echo "icons written"
