#!/usr/bin/env bash
# Renders the PNG sizes of Korvex's icon from dist/icons/korvex.svg into
# dist/icons/korvex-<size>.png, and the Windows icon dist/icons/korvex.ico
# holding all of them (committed, so that building needs no SVG renderer).
# Run after changing the SVG; needs rsvg-convert (librsvg2-bin) and
# ImageMagick's convert.
set -euo pipefail

icons=$(cd "$(dirname "$0")/../dist/icons" && pwd)
for size in 16 24 32 48 64 128 256; do
  rsvg-convert --width "$size" --height "$size" "$icons/korvex.svg" --output "$icons/korvex-$size.png"
done
sizes=()
for size in 16 24 32 48 64 128 256; do sizes+=("$icons/korvex-$size.png"); done
convert "${sizes[@]}" "$icons/korvex.ico"
