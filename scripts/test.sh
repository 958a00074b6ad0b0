#!/usr/bin/env bash
# Installs what is missing, builds and runs every test (headless). JOBS sets
# the parallelism of the build and of ctest (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh -DLEMTARO_BUILD_TESTS=ON
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure --parallel "${JOBS:-$(nproc)}"
