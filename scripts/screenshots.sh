#!/usr/bin/env bash
# Takes the user guide's pictures (docs/用户手册.md) of the program's own
# windows under Xvfb, on the sample register that `fixed-assets-cli init-db
# --demo` makes (dated around today), and the sample list docs/资产清单示例.csv.
#
#   scripts/screenshots.sh [--no-build] [OUTPUT_FOLDER]
#
# OUTPUT_FOLDER defaults to docs/images. --no-build takes the pictures with
# the build in build/ as it is (the test does, after the build).
set -euo pipefail
cd "$(dirname "$0")/.."
build=yes
if [ "${1:-}" = --no-build ]; then
  build=no
  shift
fi
out=${1:-docs/images}
build_dir=${FA_BUILD_DIR:-build}
if [ "$build" = yes ]; then
  scripts/install-deps.sh
  scripts/build.sh
fi
mkdir -p "$out"
out=$(cd "$out" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A home of its own, the register where an installed copy keeps it; the
# pictures are of the windows on the X server, whatever platform is set.
export XDG_RUNTIME_DIR=$work/runtime HOME=$work/home XDG_CONFIG_HOME=$work/home/.config
unset XDG_DATA_HOME
register=$HOME/.local/share/fixed-assets/test.sdb
mkdir -p "$XDG_RUNTIME_DIR" "$(dirname "$register")"
chmod 700 "$XDG_RUNTIME_DIR"
"$build_dir"/bin/fixed-assets-cli init-db "$register" --demo
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$build_dir"/tests/fa-guide-screenshots "$register" "$out" "$PWD/docs/资产清单示例.csv"
ls "$out"/*.png | wc -l | xargs -I{} echo "{} pictures in $out"
