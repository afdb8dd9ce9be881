#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
#   ./test.sh [ctest arguments]             the suite (build/)
#   ./test.sh --sanitize [ctest arguments]  the suite built with clang and the
#                                           address, undefined-behaviour and
#                                           leak sanitizers (build-sanitize/)
# With CI=true the plain run is followed by the sanitizer run and a short run
# of every fuzz target on its seeds (fuzz/run.sh --ci).
set -euo pipefail
cd "$(dirname "$0")"
ROOT=$(pwd)
. scripts/deps.sh

SANITIZE=0
if [ "${1:-}" = --sanitize ]; then
  SANITIZE=1
  shift
fi
CI_RUN=0
[ "${CI:-}" = true ] && CI_RUN=1
if [ $SANITIZE -eq 1 ] || [ $CI_RUN -eq 1 ]; then
  orbisk_install_deps sanitize
else
  orbisk_install_deps
fi
JOBS=${ORBISK_JOBS:-$(nproc)}

run_ctest() {
  if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
    xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure --parallel "$JOBS" "$@"
  else
    ctest --output-on-failure --parallel "$JOBS" "$@"
  fi
}

plain_suite() {
  local build=${ORBISK_BUILD_DIR:-build}
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORBISK_BUILD_TESTS=ON -DORBISK_BUILD_BENCH=ON
  cmake --build "$build" --parallel "$JOBS"
  (cd "$build" && QT_QPA_PLATFORM=offscreen run_ctest "$@")
}

# Any report of the sanitizers fails the test it came from. The tests are
# listed when ctest runs, so a fault in a static constructor fails the run
# with its report instead of stopping the build.
sanitize_suite() {
  local build=${ORBISK_SANITIZE_BUILD_DIR:-build-sanitize}
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORBISK_BUILD_TESTS=ON \
    -DORBISK_SANITIZE=ON -DCMAKE_CXX_COMPILER=clang++-14 \
    -DCMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE=PRE_TEST
  cmake --build "$build" --parallel "$JOBS"
  (
    cd "$build"
    export QT_QPA_PLATFORM=offscreen
    export ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1
    export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
    export LSAN_OPTIONS=suppressions=$ROOT/scripts/lsan.supp:print_suppressions=0
    run_ctest "$@"
  )
}

if [ $SANITIZE -eq 1 ]; then
  sanitize_suite "$@"
  exit
fi
plain_suite "$@"
if [ $CI_RUN -eq 1 ]; then
  sanitize_suite "$@"
  fuzz/run.sh --ci
fi
