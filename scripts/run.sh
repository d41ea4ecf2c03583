#!/usr/bin/env bash
# Installs what is missing, builds, makes build/bin/test.sdb with a sample
# register when there is none, and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
exec build/bin/fixed-assets
