#!/usr/bin/env bash
# Installs, builds and runs every test: the fuzz build of the record reader for a short run,
# then the whole CTest suite, whose summary closes the output.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh

export QT_QPA_PLATFORM=offscreen
export QTWEBENGINE_DISABLE_SANDBOX=1
export QTWEBENGINE_CHROMIUM_FLAGS="--disable-gpu --no-sandbox"

cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DKVR_FUZZ=ON >/dev/null
cmake --build build-fuzz -j"$(nproc)"
corpus=$(mktemp -d)
cp tests/fuzz/corpus/* "$corpus"/
build-fuzz/tests/fuzz/ssgrecord_fuzz -max_total_time=15 -max_len=1100000 "$corpus" 2>&1 | tail -n 3
rm -rf "$corpus"

ctest --test-dir build --output-on-failure -j"$(nproc)"
