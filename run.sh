#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh
orbisk_install_deps

BUILD=${ORBISK_BUILD_DIR:-build}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$BUILD" --parallel "$(nproc)" --target orbisk

# The desktop entry and the program's icon for this user.
apps=${XDG_DATA_HOME:-$HOME/.local/share}/applications
icons=${XDG_DATA_HOME:-$HOME/.local/share}/icons/hicolor/scalable/apps
mkdir -p "$apps" "$icons"
cp resources/icons/orbisk.svg "$icons/orbisk.svg"
sed "s|^Exec=.*|Exec=$PWD/$BUILD/app/orbisk|" resources/orbisk.desktop > "$apps/orbisk.desktop"

# The shipped defaults reach the home folder on the program's first start.
exec "$BUILD/app/orbisk" "$@"
