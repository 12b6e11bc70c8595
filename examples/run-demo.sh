#!/bin/sh
# Write a schedule for the bundled example in ./demo (or DIR) and show it.
#   examples/run-demo.sh [BUILD [DIR]]
#
# The element sets in examples/amateur-2018.tle are real sets of January
# 2018. The program starts at the clock's time, so their epochs are first
# moved to today (same orbits, current epochs); the passes shown are those
# of these old orbits, not of the satellites today. Use current element sets
# for real work (see README.md).
set -eu
build=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/.." && pwd)
case $build in /*) ;; *) build="$top/$build" ;; esac

dir=${2:-$top/demo}
mkdir -p "$dir"
cd "$dir"
cp "$here/qthbbs" qthbbs
cp "$here/frequencies" frequencies
"$build/demo_epochs" < "$here/amateur-2018.tle" > current.tle
# What the programs warn of (old-named sets, nicknames) goes to a log.
: > demo.log
"$build/tle2kepc" -o kepc.dat current.tle 2>>demo.log
"$build/orbimond" 2>>demo.log
"$build/orbisky" --ics passes.ics --events events.txt 2>>demo.log
# The same station kept by the refresh, from the same sets as a file URL:
# ISS, SO-50 and AO-73, its files put in place as one.
mkdir -p refreshed
cp qthbbs frequencies refreshed/
printf 'ISS\nSO-50\nAO-73\n' > refreshed/satellites
echo '--ics passes.ics' > refreshed/orbisky.options
"$build/orbimond-refresh" -C refreshed "file://$(pwd)/current.tle" </dev/null 2>>demo.log
echo "The schedule of the bundled example, $(pwd)/schedule.txt, begins:"
echo
head -n 12 schedule.txt
echo "  ..."
echo
echo "The three days at a glance: $(pwd)/schedule.html"
echo "  open it with: xdg-open '$(pwd)/schedule.html'"
echo "The passes for a calendar: $(pwd)/passes.ics; their events: $(pwd)/events.txt"
echo "A station kept by orbimond-refresh: $(pwd)/refreshed"
echo "The passes orbitrack would work: cd '$(pwd)' && '$build/orbitrack' --plan --hours 6"
echo "What the programs warned of: $(pwd)/demo.log"
