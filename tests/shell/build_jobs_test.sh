#!/usr/bin/env bash
# The build and test scripts take the number of jobs from JOBS, and use
# every core without it. They run here in a copy of the scripts folder,
# with stand-ins for the set-up script, cmake, ctest and nproc that note
# how they were called.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tree/scripts" "$work/bin"
cp "$here/scripts/build.sh" "$here/scripts/test.sh" "$here/scripts/run.sh" "$work/tree/scripts/"
printf '#!/bin/sh\nexit 0\n' > "$work/tree/scripts/setup-deps.sh"
for tool in cmake ctest; do
  printf '#!/bin/sh\necho "%s $*" >> "%s/calls"\n' "$tool" "$work" > "$work/bin/$tool"
done
printf '#!/bin/sh\necho 7\n' > "$work/bin/nproc"
chmod +x "$work/bin/"*
export PATH="$work/bin:$PATH"

failures=0
expect() { # script, JOBS value ("" for unset), expected calls
  local script="$1" jobs="$2" expected="$3"
  rm -f "$work/calls"
  if [ -n "$jobs" ]; then
    JOBS="$jobs" bash "$work/tree/scripts/$script" > /dev/null 2>&1 || true
  else
    env -u JOBS bash "$work/tree/scripts/$script" > /dev/null 2>&1 || true
  fi
  local got
  got="$(grep -E -- '--parallel' "$work/calls" 2>/dev/null | sed -E 's/.*(cmake|ctest).*--parallel ([^ ]*).*/\1 \2/' | tr '\n' ' ')"
  if [ "$got" != "$expected" ]; then
    echo "FAIL: $script with JOBS='$jobs': got '$got', expected '$expected'"
    failures=$((failures + 1))
  fi
}

expect build.sh "" "cmake 7 "
expect build.sh 3 "cmake 3 "
expect test.sh "" "cmake 7 ctest 7 "
expect test.sh 2 "cmake 2 ctest 2 "
# run.sh starts the program after the build; here there is none to start.
expect run.sh 1 "cmake 1 "
expect run.sh "" "cmake 7 "

[ "$failures" -eq 0 ] && echo "PASS: the scripts build with JOBS jobs, every core without it"
exit "$failures"
