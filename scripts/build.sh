#!/usr/bin/env bash
# Configures and builds Lemtaro into build/ (the program is build/bin/lemtaro).
# Arguments go to CMake's configure step. LEMTARO_EXTRA_PACKAGES names
# further Debian packages to install first. JOBS sets the number of build
# jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck disable=SC2086
bash scripts/setup-deps.sh ${LEMTARO_EXTRA_PACKAGES:-}
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build build --parallel "${JOBS:-$(nproc)}"
