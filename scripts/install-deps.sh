#!/usr/bin/env bash
# Installs every package the program, its tests and its benchmarks need on Debian 12.
# Safe to run again: apt skips what is already there.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ pkg-config
  # libraries (Qt Charts needs the OpenGL module's CMake files, which its package omits)
  qt6-base-dev qt6-charts-dev libqt6opengl6-dev libsqlite3-dev libzip-dev libpugixml-dev libcsv-dev
  # Qt's own texts in Chinese (message-box buttons, calendar, file dialog, print preview)
  qt6-translations-l10n
  # tests and benchmarks (LibreOffice opens exported workbooks as a user would)
  libgtest-dev libgmock-dev libbenchmark-dev sqlite3 libreoffice-calc-nogui
  # fuzz targets (libFuzzer and the sanitizers' runtime come with clang)
  clang libclang-rt-14-dev
  # CJK faces for the screen and for printed pages
  fonts-wqy-microhei fonts-arphic-uming
  # headless runs, screenshots and checks of printed pages
  xvfb xauth poppler-utils
  # the web-page command and the export open files with the desktop's default application
  xdg-utils
  # the Debian package (dpkg-shlibdeps computes its dependencies) and the tests that
  # drive the installed program and take the user guide's screenshots under Xvfb
  dpkg-dev xdotool
)

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
