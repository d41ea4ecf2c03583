#!/usr/bin/env bash
# The user guide's pictures: scripts/screenshots.sh takes every one of them
# from the build, each picture the guide shows is one it takes and is kept in
# docs/images, nothing there is left unused, and each kept picture of a window
# whose size the program sets has that size today (a window that changed size
# needs its pictures taken again). Dialogs sized by their texts' fonts are left
# out of that check: their size follows the machine's fonts, not the program.
set -euo pipefail
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
scripts/screenshots.sh --no-build "$work" >/dev/null

# Width and height of a PNG, from its IHDR chunk.
png_size() {
  od -An -tu1 -j16 -N8 "$1" |
    awk '{print ($1*16777216+$2*65536+$3*256+$4) "x" ($5*16777216+$6*65536+$7*256+$8)}'
}

failed=0
referenced=$(grep -oE '\]\(images/[^)]+\.png\)' docs/用户手册.md | sed -E 's/^\]\(images\/(.*)\)$/\1/' | sort -u)
taken=$(cd "$work" && ls -- *.png | sort)
kept=$(cd docs/images && ls -- *.png | sort)
if [ "$referenced" != "$taken" ]; then
  echo "FAIL: the guide shows: $(echo $referenced); the script takes: $(echo $taken)" >&2
  failed=1
fi
if [ "$referenced" != "$kept" ]; then
  echo "FAIL: the guide shows: $(echo $referenced); docs/images holds: $(echo $kept)" >&2
  failed=1
fi
sized_by_fonts=" first-start.png disposal.png import.png preview.png "
for picture in $taken; do
  [ -f "docs/images/$picture" ] || continue
  case "$sized_by_fonts" in *" $picture "*) continue ;; esac
  now=$(png_size "$work/$picture")
  before=$(png_size "docs/images/$picture")
  if [ "$now" != "$before" ]; then
    echo "FAIL: $picture is $now now but $before in docs/images: run scripts/screenshots.sh" >&2
    failed=1
  fi
done
grep -q '资产清单示例.csv' docs/用户手册.md || { echo "FAIL: the guide names no sample list" >&2; failed=1; }
exit $failed
