#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh
orbisk_install_deps

if [ ! -f app/CMakeLists.txt ]; then
  echo "The program (its main window) is not built yet; ./test.sh builds and tests what there is." >&2
  exit 1
fi

BUILD=${ORBISK_BUILD_DIR:-build}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$BUILD" --parallel "$(nproc)" --target orbisk
exec "$BUILD/app/orbisk" "$@"
