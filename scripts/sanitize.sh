#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the whole suite with AddressSanitizer and UndefinedBehaviorSanitizer (gcc) into
# build-asan/ and runs it. Reports from inside Qt WebEngine's own code are suppressed by the
# files in scripts/sanitize/; any other report fails the test that raised it.
# Usage: scripts/sanitize.sh [jobs]   (default: the number of cores)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${1:-$(nproc)}

flags="-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
# kvr_shared carries the instrumented code of all of src/, so it is linked against the runtimes too.
ldflags="-fsanitize=address,undefined,float-cast-overflow"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKVR_BENCH=OFF \
    -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
    -DCMAKE_SHARED_LINKER_FLAGS="$ldflags" >/dev/null
cmake --build build-asan -j"$jobs"

here=$(pwd)/scripts/sanitize
export QT_QPA_PLATFORM=offscreen
export QTWEBENGINE_DISABLE_SANDBOX=1
export QTWEBENGINE_CHROMIUM_FLAGS="--disable-gpu --no-sandbox"
# Leaks are checked too; the ones that live in the libraries we do not build are suppressed.
asan="detect_leaks=1:abort_on_error=0:halt_on_error=1:detect_odr_violation=0:suppressions=$here/asan.supp"
export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$here/ubsan.supp"

# Qt WebEngine's Chromium frees objects through a base of another size (new-delete-type-mismatch
# in WebContentsAdapter's teardown) and ASan has no suppression entry for that kind. So the test
# programs of src/web run with that one check off, and every other program with it on.
ctest --test-dir build-asan --show-only=json-v1 >build-asan/sanitize-tests.json
pick() {
  python3 - "$1" build-asan/sanitize-tests.json <<'PY'
import json, os, sys
want_web = sys.argv[1] == "web"
tests = json.load(open(sys.argv[2]))["tests"]
picked = [str(i) for i, t in enumerate(tests, 1)
          if os.path.basename((t.get("command") or [""])[0]).startswith("web_") == want_web]
print("0,0,1," + ",".join(picked) if picked else "")
PY
}
rc=0
others=$(pick others)
web=$(pick web)
if [ -n "$others" ]; then
  ASAN_OPTIONS="$asan:new_delete_type_mismatch=1" \
    ctest --test-dir build-asan --output-on-failure -j"$jobs" --timeout 600 -I "$others" || rc=1
fi
if [ -n "$web" ]; then
  ASAN_OPTIONS="$asan:new_delete_type_mismatch=0" \
    ctest --test-dir build-asan --output-on-failure -j"$jobs" --timeout 600 -I "$web" || rc=1
fi
exit $rc
