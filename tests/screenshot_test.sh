#!/usr/bin/env bash
# scripts/screenshot makes a picture of the main window alone (not the whole
# screen) whose data list shows the four colour keys.
#   screenshot_test.sh BUILD_DIR
set -euo pipefail
build=$1
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

BUILD=$build bash "$root/scripts/screenshot" "$work/shot.png"
[ -s "$work/shot.png" ] || { echo "FAIL: no picture"; exit 1; }

# PNG keeps its width and height in the header's first chunk.
size=$(od -An -tu1 -j16 -N8 "$work/shot.png" | awk '{ printf "%dx%d", $3 * 256 + $4, $7 * 256 + $8 }')
[ "$size" = 600x556 ] || { echo "FAIL: picture is $size, expected the window's 600x556"; exit 1; }

# Note on, note off, control change, program change.
"$build/tests/screengrab" --count "$work/shot.png" 06FF06 0C9449 198CDD FF0000 > "$work/colours"
while read -r colour count; do
  [ "$count" -gt 5 ] || { echo "FAIL: no text in #$colour in the picture ($count pixels)"; exit 1; }
done < "$work/colours"
echo "PASS: a 600x556 picture of the window with all four colour keys"
