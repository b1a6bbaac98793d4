#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every fuzz target of build-fuzz/ for a few seconds from its seeds of our own (a scratch
# copy, so the seeds stay as committed). A crash, a time-out or a broken invariant fails the
# run; the input that did it is left in build-fuzz/artifacts/.
# Usage: scripts/fuzz.sh [seconds per target]   (default 8)
set -euo pipefail
cd "$(dirname "$0")/.."
secs=${1:-8}
pages=tests/fixtures/freedata
seeds=tests/fuzz/seeds
declare -A corpus=(
  [ssgrecord_fuzz]=tests/fuzz/corpus
  [financials_fuzz]=$pages [statements_fuzz]=$pages [summary_fuzz]=$pages
  [profile_fuzz]=$pages [australia_fuzz]=$pages
  [pagecut_fuzz]=$seeds/pagecut [prices_fuzz]=$seeds/prices
  [recordreply_fuzz]="$seeds/recordreply tests/fuzz/corpus"
  [feeds_fuzz]=$seeds/feeds [updatedoc_fuzz]=$seeds/updatedoc [prefs_fuzz]=$seeds/prefs
  [idlist_fuzz]=$seeds/idlist [numtext_fuzz]=$seeds/numtext [symbols_fuzz]=$seeds/symbols
)
mkdir -p build-fuzz/artifacts
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
failed=0
for target in $(printf '%s\n' "${!corpus[@]}" | sort); do
  work=$(mktemp -d)
  for dir in ${corpus[$target]}; do cp "$dir"/* "$work"/; done
  len=200000; [ "$target" = ssgrecord_fuzz ] && len=1100000   # records may be up to 1 MiB
  if build-fuzz/tests/fuzz/"$target" -max_total_time="$secs" -timeout=10 -rss_limit_mb=2048 -max_len=$len \
       -artifact_prefix=build-fuzz/artifacts/"$target"- "$work" > build-fuzz/artifacts/"$target".log 2>&1; then
    echo "$target: $(grep -E '^(#[0-9]+|Done)' build-fuzz/artifacts/"$target".log | tail -n 1)"
  else
    echo "$target: FAILED (build-fuzz/artifacts/$target.log)"
    tail -n 30 build-fuzz/artifacts/"$target".log
    failed=1
  fi
  rm -rf "$work"
done
exit $failed
