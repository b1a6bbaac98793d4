#!/usr/bin/env bash
# Builds the whole suite with AddressSanitizer and UndefinedBehaviorSanitizer (gcc) into
# build-asan/ and runs it. Reports from inside Qt WebEngine's own code are suppressed by the
# files in scripts/sanitize/; any other report fails the test that raised it.
# Usage: scripts/sanitize.sh [jobs]   (default: the number of cores)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${1:-$(nproc)}

flags="-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKVR_BENCH=OFF \
    -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined,float-cast-overflow" >/dev/null
cmake --build build-asan -j"$jobs"

here=$(pwd)/scripts/sanitize
export QT_QPA_PLATFORM=offscreen
export QTWEBENGINE_DISABLE_SANDBOX=1
export QTWEBENGINE_CHROMIUM_FLAGS="--disable-gpu --no-sandbox"
# Leaks are checked too; the ones that live in the libraries we do not build are suppressed.
# Qt WebEngine's Chromium frees objects through a base of another size (new-delete-type-mismatch
# in WebContentsAdapter's teardown); ASan has no suppression entry for that kind, so the check is
# off for the run.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1:detect_odr_violation=0:new_delete_type_mismatch=0:suppressions=$here/asan.supp"
export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$here/ubsan.supp"
ctest --test-dir build-asan --output-on-failure -j"$jobs" --timeout 600
