#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Measures the monkey's power: plants each fault of tests/monkey/faults/ in turn in a copy of
# the tree, builds the monkey there and runs the monkey's CTest groups that the fault names (its
# "Groups:" line), exactly as the test command runs them. A fault is found when a group fails
# with a monkey report; each fault is taken out again before the next goes in.
#
#   bash tests/monkey/plant.sh [name-prefix ...]      (default: every fault)
#
# Settings: PLANT_DIR (the copy, default build-plant/ of this tree, under the same ccache base
# as the tree so most of its build is cache hits), PLANT_JOBS (build jobs, default 3),
# PLANT_CPUS (a CPU list for taskset, e.g. 0,1, to measure on two cores).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
copy=${PLANT_DIR:-$root/build-plant}
jobs=${PLANT_JOBS:-3}
tree=$copy/tree
export QT_QPA_PLATFORM=offscreen
export QTWEBENGINE_DISABLE_SANDBOX=1
export QTWEBENGINE_CHROMIUM_FLAGS="--disable-gpu --no-sandbox"

mkdir -p "$tree"
# The tree as it is now, uncommitted changes too, without builds. Only the files that differ
# from the copy's are put there, with a time of now: a file put back with its old time would
# leave the copy's build an object made from a planted fault (a run that was stopped).
stage=$copy/stage
rm -rf "$stage"
mkdir -p "$stage"
tar -C "$root" --exclude=./.git --exclude='./build*' --exclude=./screens -cf - . | tar -C "$stage" -xf -
(cd "$stage" && find . -type f) | while read -r f; do
  if ! cmp -s "$stage/$f" "$tree/$f"; then
    mkdir -p "$(dirname "$tree/$f")"
    cp "$stage/$f" "$tree/$f"
  fi
done
rm -rf "$stage"
cmake -S "$tree" -B "$tree/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKVR_BENCH=OFF >/dev/null

run() {
  if [ -n "${PLANT_CPUS:-}" ]; then taskset -c "$PLANT_CPUS" "$@"; else "$@"; fi
}

table=()
found=0
total=0
for patch in "$root"/tests/monkey/faults/*.patch; do
  name=$(basename "$patch" .patch)
  if [ $# -gt 0 ]; then
    want=0
    for p in "$@"; do case $name in "$p"*) want=1 ;; esac; done
    [ $want = 1 ] || continue
  fi
  groups=$(sed -n 's/^Groups: //p' "$patch" | tr -d ' ' | tr ',' '|')
  (cd "$tree" && patch -p1 --quiet --forward < "$patch")
  total=$((total + 1))
  if ! nice cmake --build "$tree/build" -j"$jobs" --target kvr_monkey kvr_resources >"$copy/$name.build.log" 2>&1; then
    result="not built (see $copy/$name.build.log)"
    secs=0
  else
    start=$(date +%s)
    if run ctest --test-dir "$tree/build" -R "^(${groups})\$" -j2 --output-on-failure >"$copy/$name.log" 2>&1; then
      result=MISSED
    elif grep -q "MONKEY FAILURE" "$copy/$name.log"; then
      result="found: $(grep -m1 -A1 'MONKEY FAILURE' "$copy/$name.log" | tr '\n' ' ' | sed 's/==== MONKEY FAILURE: //' | cut -c1-150)"
      found=$((found + 1))
    else
      result="the groups failed without a monkey report (see $copy/$name.log)"
    fi
    secs=$(( $(date +%s) - start ))
  fi
  (cd "$tree" && patch -p1 --quiet -R < "$patch")
  table+=("$(printf '%-36s %-18s %4ss  %s' "$name" "${groups//|/,}" "$secs" "$result")")
  echo "${table[-1]}"
done
echo
echo "planted faults: $found of $total found"
printf '%s\n' "${table[@]}"
[ "$found" = "$total" ]
