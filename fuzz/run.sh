#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer with the address and
# undefined-behaviour sanitizers, in build-fuzz/), writes their seeds with our
# own writers and runs them.
#   fuzz/run.sh [SECONDS] [TARGET...]  each target (default: all) SECONDS long
#                                      (default 60) on its kept corpus
#                                      (build-fuzz/corpus/TARGET)
#   fuzz/run.sh --ci [SECONDS]         every target briefly (default 8 s) on
#                                      a fresh copy of its seeds
# Targets run side by side, ORBISK_JOBS at a time (default: the cores);
# ORBISK_FUZZ_RUNS=N stops each target after N inputs (SECONDS still bounds
# it).
# An input that crashes, hangs (10 s), allocates more than 64 MB at once or
# makes the process pass 1 GB is kept as build-fuzz/artifacts/TARGET-*, and
# the run fails. Replay one with build-fuzz/fuzz/fuzz_TARGET FILE.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
. scripts/deps.sh
orbisk_install_deps sanitize

CI_MODE=0
if [ "${1:-}" = --ci ]; then
  CI_MODE=1
  shift
fi
SECONDS_EACH=${1:-$([ $CI_MODE -eq 1 ] && echo 8 || echo 60)}
[ $# -gt 0 ] && shift
ALL=(ini matrix_bin matrix_text lut mea elements counter bmp jpeg img tab sensity coef frame)
# The main window's targets.
ALL+=(window_settings window_replay)
# The workspace and SPC readers.
ALL+=(aut desktop spr spc advice company users)
TARGETS=("$@")
[ ${#TARGETS[@]} -eq 0 ] && TARGETS=("${ALL[@]}")
JOBS=${ORBISK_JOBS:-$(nproc)}
BUILD=${ORBISK_FUZZ_BUILD_DIR:-$ROOT/build-fuzz}

cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORBISK_BUILD_TESTS=OFF \
  -DORBISK_BUILD_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
cmake --build "$BUILD" --target fuzz_all --parallel "$JOBS"

# Scratch files in memory where there is a memory file system.
SCRATCH=$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d)
trap 'rm -rf "$SCRATCH"' EXIT
export ORBISK_HOME=$SCRATCH/home ORBISK_FUZZ_TMP=$SCRATCH/tmp QT_QPA_PLATFORM=offscreen
mkdir -p "$ORBISK_HOME" "$ORBISK_FUZZ_TMP" "$BUILD/artifacts" "$BUILD/logs"
rm -rf "$BUILD/seeds"
"$BUILD/fuzz/fuzz_seeds" "$BUILD/seeds"

export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
RUNS_ARG=-runs=${ORBISK_FUZZ_RUNS:--1}
# CI's runs start from the same random seed each time.
SEED_ARG=-seed=0
[ $CI_MODE -eq 1 ] && SEED_ARG=-seed=1
export BUILD SECONDS_EACH CI_MODE SCRATCH RUNS_ARG SEED_ARG
run_one() {
  local t=$1 corpus
  if [ "$CI_MODE" -eq 1 ]; then
    corpus=$SCRATCH/corpus-$t
  else
    corpus=$BUILD/corpus/$t
  fi
  mkdir -p "$corpus"
  cp -n "$BUILD/seeds/$t"/* "$corpus"/ 2>/dev/null || true
  local log=$BUILD/logs/$t.log
  [ "$CI_MODE" -eq 1 ] && log=$BUILD/logs/ci-$t.log
  if "$BUILD/fuzz/fuzz_$t" "$corpus" -max_total_time="$SECONDS_EACH" "$RUNS_ARG" "$SEED_ARG" -timeout=10 \
      -rss_limit_mb=1024 -malloc_limit_mb=64 -max_len=65536 -print_final_stats=1 \
      -artifact_prefix="$BUILD/artifacts/$t-" >"$log" 2>&1; then
    local runs
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    printf '%-12s ok      %12s inputs\n' "$t" "${runs:-?}"
  else
    printf '%-12s FAILED  (see %s)\n' "$t" "$log"
    grep -m3 -E 'ERROR|FUZZ FAULT|runtime error|Test unit written' "$log" | sed 's/^/    /'
    return 1
  fi
}
export -f run_one
printf '%s\n' "${TARGETS[@]}" | xargs -P "$JOBS" -I{} bash -c 'run_one {}'
