#!/usr/bin/env bash
# Makes the Debian package of the program with CPack: builds into build/ (as
# scripts/build.sh does) and writes fixed-assets_<version>_<arch>.deb into
# OUTPUT_DIR (build/package by default). Install it with
#   sudo apt install ./build/package/fixed-assets_*.deb
#
#   scripts/package.sh [--no-build] [OUTPUT_DIR]
#
# --no-build packages the build as it is (the tests do, after the build; FA_BUILD_DIR
# names another build than build/).
set -euo pipefail
cd "$(dirname "$0")/.."
build=yes
if [ "${1:-}" = --no-build ]; then
  build=no
  shift
fi
out=${1:-build/package}
build_dir=${FA_BUILD_DIR:-build}
if [ "$build" = yes ]; then
  scripts/install-deps.sh
  scripts/build.sh
fi
mkdir -p "$out"
rm -f "$out"/*.deb
out=$(cd "$out" && pwd)
log=$out/cpack.log
if ! cpack --config "$build_dir"/CPackConfig.cmake -B "$out" >"$log" 2>&1; then
  cat "$log" >&2
  exit 1
fi
ls "$out"/*.deb
