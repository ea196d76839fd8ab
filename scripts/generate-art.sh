#!/usr/bin/env bash
# Draws the interface's editor's-pick pictures from the team's SVG art in data/art/ into
# ui/public/ as WebP files (rsvg-convert, cwebp). Run after changing the art; commit the output.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for art in "$root"/data/art/*.svg; do
  name=$(basename "$art" .svg)
  rsvg-convert -w 960 -h 540 "$art" -o "$work/$name.png"
  cwebp -quiet -q 82 -metadata none "$work/$name.png" -o "$root/ui/public/$name.webp"
done
