#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the program and the tests need,
# only those that are missing. Sourced by run.sh, test.sh and fuzz/run.sh.
# orbisk_install_deps sanitize adds what the sanitizer run and the fuzzers
# need.
# fonts-arphic-uming: a TrueType CJK font the PDF writer embeds with a
# character map, so printed Chinese can be searched and copied.
# python3-pil: openpyxl reads pictures only with it. LibreOffice's writer and
# calc (no GUI) open every document we write in the tests.
orbisk_install_deps() {
  local pkgs=(
    cmake ninja-build g++ pkg-config
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    qt6-base-dev qt6-serialport-dev libqt6opengl6-dev libqt6svg6 qt6-l10n-tools qt6-multimedia-dev
    libgl1-mesa-dev libglu1-mesa-dev libgl1-mesa-dri
    libjpeg62-turbo-dev libxlsxwriter-dev libzip-dev libhwy-dev libsodium-dev
    xvfb xauth fonts-noto-cjk fonts-dejavu-extra fonts-arphic-uming imagemagick poppler-utils
    python3 python3-ezdxf python3-openpyxl python3-docx python3-pil
    libreoffice-writer-nogui libreoffice-calc-nogui
  )
  # clang with its sanitizer and fuzzer runtimes and the symbolizer, for the
  # sanitizer run and the fuzz targets.
  [ "${1:-}" = sanitize ] && pkgs+=(clang-14 libclang-rt-14-dev llvm-14)
  local missing=()
  for p in "${pkgs[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq || return 1
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" || return 1
}
