#!/usr/bin/env bash
# Builds Tavlero with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test;
# then the threaded tests under ThreadSanitizer and a short bounded fuzz run.
# ./test.sh --long adds a fuzz run of a few minutes seeded with encoder files and the shared
# corpus, and the load runs (the list over 20,000 files, tavlero-scan -r over 100,000).
# Installs the Debian packages it needs when they are missing.
set -euo pipefail
cd "$(dirname "$0")"
long=0
for arg in "$@"; do
  case "$arg" in
    --long) long=1 ;;
    *) echo "usage: ./test.sh [--long]" >&2; exit 2 ;;
  esac
done
source scripts/deps.sh
tavlero_install_deps

jobs=${TAVLERO_JOBS:-$(nproc)}  # helpers building side by side set fewer
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

echo "== formatting"
scripts/check_format.sh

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

if [ "$long" = 1 ]; then
  echo "== long fuzz run"
  fuzz/make_seeds.sh build/fuzz/seeds-made
  # The shared corpus is read where it is; what the fuzzer adds goes under build/fuzz.
  fuzz/run.sh build/fuzz "${TAVLERO_LONG_FUZZ_SECONDS:-120}" \
    build/fuzz/seeds-made/fuzz_process_frames "${TAVLERO_CORPUS_DIR:-../shared/corpus}"
  echo "== load runs (optimised build)"
  cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build build/release -j "$jobs" --target tavlero-scan list_load
  tests/reliability/load_run.sh build/release
fi

echo "== all tests passed"
