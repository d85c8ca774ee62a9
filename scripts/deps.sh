#!/usr/bin/env bash
# Installs the Debian packages the build, the app and the tests need, when any is missing.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev qt6-base-dev-tools libgl-dev libqscintilla2-qt6-dev
  qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools doxygen
  fonts-roboto fonts-material-design-icons-iconfont
  libboost-dev libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xdotool imagemagick x11-utils at-spi2-core python3-pyatspi dbus-x11
  clang libclang-rt-dev clang-format
  libqt6sql6-sqlite libqt6sql6-psql postgresql libsqlite3-dev libpq-dev
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}"
fi
