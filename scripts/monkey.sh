#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the monkey (tests/monkey/) for longer than the test command does: random real events into
# every kind of window, in the normal build (build/) and in the sanitizer build of
# scripts/sanitize.sh (build-asan/, ASan and UBSan with its suppressions). Builds what is missing.
#
#   bash scripts/monkey.sh [minutes] [seed]
#
# `minutes` (default 10) is the time of the runs, shared by the builds and, within a build, by
# the windows by their weights (what each can do: a review of a thousand stocks more than an
# about box); the runs keep to it. The builds are made first and are not counted. `seed`
# (default: from the clock) starts the seeds, each run of a window taking the next. A failure prints the window,
# the seed and the last events, and the command that replays it.
# Settings: MONKEY_WINDOWS (names or prefixes with "*", comma-separated; default all, see
# `kvr_monkey --list`), MONKEY_BUILDS (default "build build-asan"), MONKEY_CHILD_SECONDS (the
# length of one run, default 30), MONKEY_HANG_MS (how long one of the monkey's events may wait for
# its handling, 3000; three times that while a window opens, stretched by the machine's load,
# then given as long again before it counts as a hang), MONKEY_MENU_LIST (set: list the menu
# items chosen, by window class, and those seen enabled but never chosen), MONKEY_JOBS (build
# jobs, 6). `seed` may name a window and a length, as the test command's kept seeds do:
# 777001:help:30. A failed window does not stop the others.
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-10}
seed=${2:-$(date +%s)}
windows=${MONKEY_WINDOWS:-all}
builds=${MONKEY_BUILDS:-build build-asan}
child=${MONKEY_CHILD_SECONDS:-30}
jobs=${MONKEY_JOBS:-6}

export QT_QPA_PLATFORM=offscreen
export QTWEBENGINE_DISABLE_SANDBOX=1
export QTWEBENGINE_CHROMIUM_FLAGS="--disable-gpu --no-sandbox"

# The sanitizer build's flags are those of scripts/sanitize.sh.
sanflags="-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
sanld="-fsanitize=address,undefined,float-cast-overflow"
here=$(pwd)/scripts/sanitize

count_windows() {
  "$1/tests/kvr_monkey" --list | python3 -c '
import sys, fnmatch
names = sys.stdin.read().split()
spec = sys.argv[1]
if spec == "all":
    print(len(names))
else:
    print(len([n for n in names if any(fnmatch.fnmatch(n, p) for p in spec.split(","))]))' "$windows"
}

configure() {
  if [ "$1" = build-asan ]; then
    cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKVR_BENCH=OFF \
        -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ \
        -DCMAKE_CXX_FLAGS="$sanflags" -DCMAKE_EXE_LINKER_FLAGS="$sanld" \
        -DCMAKE_SHARED_LINKER_FLAGS="$sanld" >/dev/null
  else
    cmake -S . -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  fi
}

nbuilds=0
for b in $builds; do
  configure "$b"
  cmake --build "$b" -j"$jobs" --target kvr_monkey kvr_resources
  nbuilds=$((nbuilds + 1))
done
total=$(( minutes * 60 / (nbuilds > 0 ? nbuilds : 1) ))

rc=0
for b in $builds; do
  n=$(count_windows "$b")
  if [ "$b" = build-asan ]; then
    # Qt WebEngine's own teardown frees through a base of another size (see sanitize.sh), so
    # that one check is off here: any window may open a web view.
    export ASAN_OPTIONS="detect_leaks=0:abort_on_error=0:halt_on_error=1:detect_odr_violation=0:new_delete_type_mismatch=0:suppressions=$here/asan.supp"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$here/ubsan.supp"
    echo "monkey: $b with ASAN_OPTIONS=$ASAN_OPTIONS UBSAN_OPTIONS=$UBSAN_OPTIONS"
  else
    unset ASAN_OPTIONS UBSAN_OPTIONS
  fi
  echo "monkey: $b, $n windows sharing $total s by their weights, seeds from $seed"
  start=$(date +%s)
  "$b/tests/kvr_monkey" --windows "$windows" --seeds "$seed" --seconds-total "$total" \
      --child-seconds "$child" || rc=1
  echo "monkey: $b took $(( $(date +%s) - start )) s of the $total s asked"
done
exit $rc
