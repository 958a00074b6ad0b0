#!/usr/bin/env bash
# Installs what is missing (the character map program of Tools > System
# Character Map included), builds the program without its tests and starts it.
# JOBS sets the number of build jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
LEMTARO_EXTRA_PACKAGES=gucharmap bash scripts/build.sh -DLEMTARO_BUILD_TESTS=OFF
exec build/bin/lemtaro "$@"
