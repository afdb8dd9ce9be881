#!/usr/bin/env bash
# Builds and runs every benchmark (or those whose names match $1).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
orbisk_install_deps
# OpenCV only for the comparison figures of the picture benchmarks.
dpkg-query -W -f='${Status}' libopencv-dev 2>/dev/null | grep -q "install ok installed" || { s=""; [ "$(id -u)" -ne 0 ] && s=sudo; $s apt-get update -qq && DEBIAN_FRONTEND=noninteractive $s apt-get install -y -qq --no-install-recommends libopencv-dev; } || echo "OpenCV not installed: picture benchmarks without the comparison"
BUILD=${ORBISK_BENCH_BUILD_DIR:-build-bench}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORBISK_BUILD_BENCH=ON
cmake --build "$BUILD" --parallel "$(( $(nproc) < 6 ? $(nproc) : 6 ))"
# The live-view benchmarks draw with Qt without a screen.
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
for b in "$BUILD"/bench/*/bench_*; do
  [ -x "$b" ] || continue
  case "$(basename "$b")" in *"${1:-}"*) "$b" ;; esac
done
