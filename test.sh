#!/usr/bin/env bash
# Builds Tavlero with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test;
# then the threaded tests under ThreadSanitizer and a short bounded fuzz run.
# Installs the Debian packages it needs when they are missing.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
tavlero_install_deps

jobs=${TAVLERO_JOBS:-$(nproc)}  # helpers building side by side set fewer
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

echo "== build (address, undefined)"
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DTAVLERO_SANITIZE="address;undefined" -DTAVLERO_BENCH=ON
cmake --build build/asan -j "$jobs"
echo "== tests (address, undefined)"
ctest --test-dir build/asan --output-on-failure -j "$jobs" --timeout 300

echo "== tests that use threads (thread sanitizer)"
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAVLERO_SANITIZE=thread -DTAVLERO_GUI=OFF
cmake --build build/tsan -j "$jobs"
TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/tests/tsan.supp} \
  ctest --test-dir build/tsan --output-on-failure -j "$jobs" -L threads --no-tests=ignore --timeout 300

echo "== fuzz (bounded run)"
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTAVLERO_GUI=OFF -DTAVLERO_TESTS=OFF -DTAVLERO_FUZZ=ON
cmake --build build/fuzz -j "$jobs"
fuzz/run.sh build/fuzz "${TAVLERO_FUZZ_SECONDS:-10}"

echo "== all tests passed"
