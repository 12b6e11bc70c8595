#!/bin/sh
# Build the fuzz targets with clang and run them.
#   fuzz/run.sh SECONDS [TARGET ...]
# The targets run side by side, each SECONDS seconds on a corpus in
# build-fuzz/corpus/TARGET seeded from fuzz/seeds/TARGET; crashes, hangs and
# sanitizer reports are written as build-fuzz/TARGET-crash-* (and the like),
# each target's log as build-fuzz/TARGET.log. The exit status is 1 when any
# target found something.
# A short smoke run: fuzz/run.sh 10. A long run: fuzz/run.sh 1800.
# With FUZZ_RUNS=N each target runs N inputs from a fixed seed instead (as
# CI does, so that its smoke run is the same every time).
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-10}
shift || true
targets=${*:-"station_fuzz element_fuzz date_text_fuzz element_sets_fuzz schedule_fuzz frequencies_fuzz horizon_fuzz"}

CC=clang CXX=clang++ cmake -S "$top" -B "$top/build-fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DORBIMOND_FUZZ=ON -DORBIMOND_TESTS=OFF -DORBIMOND_BENCH=OFF >/dev/null
cmake --build "$top/build-fuzz" -j "$(nproc 2>/dev/null || echo 2)" >/dev/null

pids=""
for target in $targets; do
  corpus="$top/build-fuzz/corpus/$target"
  mkdir -p "$corpus"
  if [ -n "${FUZZ_RUNS:-}" ]; then
    limit="-runs=$FUZZ_RUNS -seed=1"
  else
    limit="-max_total_time=$seconds"
  fi
  # shellcheck disable=SC2086
  "$top/build-fuzz/$target" "$corpus" "$top/fuzz/seeds/$target" \
    $limit -timeout=10 -max_len=4096 -print_final_stats=1 \
    -artifact_prefix="$top/build-fuzz/$target-" >"$top/build-fuzz/$target.log" 2>&1 &
  pids="$pids $!"
done
status=0
for job in $pids; do
  wait "$job" || status=1
done
for target in $targets; do
  printf '%s: %s\n' "$target" "$(grep -E '^#[0-9]+' "$top/build-fuzz/$target.log" | tail -n 1)"
  grep -E 'ERROR|SUMMARY|Test unit written' "$top/build-fuzz/$target.log" || true
done
exit $status
