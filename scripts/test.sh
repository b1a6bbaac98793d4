#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs, builds and runs every test: each fuzz target over its kept inputs and a fixed number
# of runs from a fixed seed, then the whole CTest suite, each test once; CTest's summary closes
# the output. The same commit gives the same result: random fuzzing is scripts/fuzz.sh's.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh

export QT_QPA_PLATFORM=offscreen
export QTWEBENGINE_DISABLE_SANDBOX=1
export QTWEBENGINE_CHROMIUM_FLAGS="--disable-gpu --no-sandbox"

# The fuzz targets link the main build's libraries and compile only the parsers they fuzz.
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DKVR_FUZZ=ON -DKVR_MAIN_BUILD="$PWD/build" >/dev/null
cmake --build build-fuzz -j"$(nproc)"
# A fuzz find fails the run, but the suite still runs, so one failure does not hide the others.
fuzz=0
bash scripts/fuzz.sh --fixed || fuzz=$?

suite=0
ctest --test-dir build --output-on-failure -j"$(nproc)" || suite=$?
if [ "$fuzz" -ne 0 ]; then
  echo "A fuzz target failed (see build-fuzz/artifacts/)." >&2
fi
[ "$fuzz" -eq 0 ] && [ "$suite" -eq 0 ]
