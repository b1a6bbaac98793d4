#!/usr/bin/env bash
# Installs, builds and runs every test: each fuzz target for a few seconds, then the whole
# CTest suite, whose summary closes the output.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh

export QT_QPA_PLATFORM=offscreen
export QTWEBENGINE_DISABLE_SANDBOX=1
export QTWEBENGINE_CHROMIUM_FLAGS="--disable-gpu --no-sandbox"

# The fuzz targets link the main build's libraries and compile only the parsers they fuzz.
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DKVR_FUZZ=ON -DKVR_MAIN_BUILD="$PWD/build" >/dev/null
cmake --build build-fuzz -j"$(nproc)"
bash scripts/fuzz.sh 8

ctest --test-dir build --output-on-failure -j"$(nproc)"
