#!/usr/bin/env bash
# Builds the program and its tests with AddressSanitizer (leak detection on)
# and UndefinedBehaviorSanitizer into build-asan/, then runs every test
# (headless). The first report of either ends the test program that met it.
# Only the test programs and what they link are built. JOBS sets the
# parallelism of the build and of ctest (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-deps.sh
flags="-O1 -g -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DLEMTARO_BUILD_TESTS=ON -DLEMTARO_BUILD_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined"
cmake --build build-asan --target lemtaro_tests --parallel "${JOBS:-$(nproc)}"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:abort_on_error=0:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=report_objects=0
ctest --test-dir build-asan --output-on-failure --parallel "${JOBS:-$(nproc)}"
