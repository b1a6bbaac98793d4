#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders every window, analysis tab, dialog and printed page into a folder of PNG pictures
# (default: screens/), over a small library made for the run. Builds what is missing first.
#   bash scripts/screens.sh [folder]
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-screens}"
bash scripts/packages.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j6 --target kvr_screens kvr_resources
mkdir -p "$out"
rm -f "$out"/*.png "$out"/*.pdf
export QT_QPA_PLATFORM=offscreen
export QTWEBENGINE_DISABLE_SANDBOX=1
export QTWEBENGINE_CHROMIUM_FLAGS="--disable-gpu --no-sandbox"
# The first record makes the library; every other record of the folder gets its own pictures.
looks=()
for f in tests/fixtures/looks/*.ssg; do
  [ "$f" = tests/fixtures/looks/quarters.ssg ] || looks+=("$f")
done
build/tools/kvr_screens "$out" tests/fixtures/looks/quarters.ssg "${looks[@]}"
# Printed pages: one picture per page, <name>-<page>.png, at 100 dpi.
for pdf in "$out"/*.pdf; do
  [ -e "$pdf" ] || continue
  pdftoppm -r 100 -png "$pdf" "${pdf%.pdf}"
done
ls "$out"
