#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian packages KVR needs to build, run and test. Idempotent: apt-get skips what is installed.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite qt6-svg-dev qt6-image-formats-plugins
  qt6-webengine-dev qt6-pdf-dev qtkeychain-qt6-dev libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev sqlite3 libsqlite3-dev
  fonts-liberation poppler-utils xvfb xauth openssl
  openbox at-spi2-core dbus-daemon dbus-bin python3-pyatspi xdotool xclip imagemagick
  lintian appstream
  gnome-keyring gcr libsecret-tools
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
