#!/bin/sh
# The full stress run over the catalogue: one process per station latitude,
# side by side. Exit status 1 when any station disagrees with the scan.
#   tests/stress/run.sh [BUILD]
set -eu
top=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$top/build}
status=0
pids=""
for lat in -89 -75 -60 -45 -30 -15 0 15 30 45 60 75 89; do
  "$build/stress_catalogue" "$lat" > "$build/stress-$lat.log" 2>&1 &
  pids="$pids $!"
done
for job in $pids; do
  wait "$job" || status=1
done
cat "$build"/stress-*.log | sort -t' ' -k2 -n
exit $status
