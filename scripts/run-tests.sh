#!/usr/bin/env bash
# Installs what is needed, builds everything and runs the whole test suite.
#   --sanitize  the same suite built with AddressSanitizer and UndefinedBehaviorSanitizer,
#               in a build folder of its own
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup-debian.sh"
if [[ ${1:-} == --sanitize ]]; then
  build=${VEKU_BUILD_DIR:-$here/build-sanitize}
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEKU_SANITIZE=ON \
    -DVEKU_BUILD_BENCHMARKS=OFF
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1
  export UBSAN_OPTIONS=print_stacktrace=1
else
  build=${VEKU_BUILD_DIR:-$here/build}
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
