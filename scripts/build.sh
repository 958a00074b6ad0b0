#!/usr/bin/env bash
# Configures and builds Lemtaro into build/ (the program is build/bin/lemtaro).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build build --parallel "$(nproc)"
