#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every fuzz target of build-fuzz/ over its committed seeds and every input that ever failed
# it (tests/fuzz/regressions/<target>/), then fuzzes on from a scratch copy of them, so the seeds
# stay as committed. A crash, a time-out or a broken invariant fails the run; the input that did
# it is left in build-fuzz/artifacts/, and the run says how to keep it as a regression seed.
#
#   scripts/fuzz.sh [seconds per target]   random fuzzing for that long (default 60)
#   scripts/fuzz.sh --fixed [runs]         the test command's form: the same inputs every time,
#                                          `runs` mutations (default 4000) from one fixed seed
#
# FUZZ_TARGETS (names without "_fuzz", comma-separated) narrows the run.
set -euo pipefail
cd "$(dirname "$0")/.."
fixed=0
if [ "${1:-}" = --fixed ]; then
  fixed=1
  runs=${2:-4000}
else
  secs=${1:-60}
fi
pages=tests/fixtures/freedata
seeds=tests/fuzz/seeds
declare -A corpus=(
  [ssgrecord]=tests/fuzz/corpus
  [financials]=$pages [statements]=$pages [summary]=$pages
  [profile]=$pages [australia]=$pages
  [pagecut]=$seeds/pagecut [prices]=$seeds/prices
  [recordreply]="$seeds/recordreply tests/fuzz/corpus"
  [feeds]=$seeds/feeds [updatedoc]=$seeds/updatedoc [prefs]=$seeds/prefs
  [idlist]=$seeds/idlist [numtext]=$seeds/numtext [symbols]=$seeds/symbols
  [completion]=tests/fuzz/corpus
)
mkdir -p build-fuzz/artifacts
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
# Qt's hashes are seeded per process unless told otherwise: the same order every run.
export QT_HASH_SEED=0
# In the fixed form the addresses are fixed too: the compares a target makes feed libFuzzer's
# mutations, and a heap address among them would change the inputs from one run to the next.
same=()
if [ "$fixed" = 1 ] && setarch "$(uname -m)" -R true 2>/dev/null; then
  same=(setarch "$(uname -m)" -R)
fi
failed=0
for name in $(printf '%s\n' "${!corpus[@]}" | sort); do
  if [ -n "${FUZZ_TARGETS:-}" ] && [[ ",$FUZZ_TARGETS," != *",$name,"* ]]; then
    continue
  fi
  target=${name}_fuzz
  dirs=${corpus[$name]}
  [ -d tests/fuzz/regressions/$name ] && dirs="$dirs tests/fuzz/regressions/$name"
  log=build-fuzz/artifacts/$target.log
  len=200000; [ "$name" = ssgrecord ] && len=1100000   # records may be up to 1 MiB
  opts=(-timeout=10 -rss_limit_mb=2048 -max_len=$len -artifact_prefix=build-fuzz/artifacts/"$target"-)
  work=$(mktemp -d)
  ok=1
  replayed=1
  # Each kept input once, by name, in a fixed order: a seed that fails is named in the log.
  # shellcheck disable=SC2086
  mapfile -t inputs < <(find $dirs -type f | LC_ALL=C sort)
  if ! "${same[@]}" build-fuzz/tests/fuzz/"$target" "${opts[@]}" "${inputs[@]}" > "$log" 2>&1; then
    ok=0
  else
    # The scratch copy is named by content, so two folders' seeds of one name do not clash.
    for f in "${inputs[@]}"; do cp "$f" "$work/$(sha1sum < "$f" | cut -c1-40)"; done
    if [ "$fixed" = 1 ]; then
      how=(-runs="$runs" -seed=1)
    else
      how=(-max_total_time="$secs")
    fi
    replayed=0
    "${same[@]}" build-fuzz/tests/fuzz/"$target" "${opts[@]}" "${how[@]}" "$work" >> "$log" 2>&1 || ok=0
  fi
  rm -rf "$work"
  if [ "$ok" = 1 ]; then
    echo "$target: ${#inputs[@]} kept inputs, then $(grep -E '^(#[0-9]+|Done)' "$log" | tail -n 1)"
  else
    echo "$target: FAILED ($log)"
    tail -n 30 "$log"
    failed=1
    if [ "$replayed" = 1 ]; then
      echo "  a kept input fails: the log names it"
      continue
    fi
    for a in $(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$log"); do
      echo "  to keep this find as a regression seed (after you mend what it found):"
      echo "    mkdir -p tests/fuzz/regressions/$name && cp '$a' tests/fuzz/regressions/$name/<what-it-shows>"
      echo "    then commit it; this script, the test command and CTest's fuzz_${name}_seeds replay it"
    done
  fi
done
exit $failed
