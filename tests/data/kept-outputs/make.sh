#!/bin/sh
# What the programs write for three stations with the clock held still:
# schedules, pages, calendars, events, Doppler shifts and the tracker's
# plans, into the directory OUT. Their SHA-256 sums beside this script
# (SHA256SUMS) were made on main at the commit that SHA256SUMS.commit
# names, from the top of the project, with
#   sh tests/data/kept-outputs/make.sh build /tmp/kept &&
#     (cd /tmp/kept && sha256sum *) > tests/data/kept-outputs/SHA256SUMS
# so that a change meant to change no byte of them is seen to change none
# (tests/kept_outputs_test.cpp). Where one differs, make them at that commit
# too and compare the two directories.
set -eu
build=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
sets=$(cd "$(dirname "$0")/.." && pwd)/amateur-2018.tle
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
# The clock held still: libfaketime preloaded, as the tests hold it.
faketime_library=$(ls /usr/lib/*/faketime/libfaketime.so.1 | head -n 1)
held() { env LD_PRELOAD="$faketime_library" FAKETIME='2018-01-21 09:30:00' "$@"; }
work=$(mktemp -d)
# What the programs say goes to a log, shown when a step fails.
trap 'status=$?; [ $status -eq 0 ] || { echo "make.sh: a step failed (status $status); the programs said:"; cat "$work/said"; } >&2; rm -rf "$work"' EXIT
: > "$work/said"

# station NAME QTHBBS SATELLITE...: its files in the work directory.
station() {
    name=$1 qth=$2
    shift 2
    mkdir -p "$work/$name"
    printf "$qth" > "$work/$name/qthbbs"
    "$build/tle2kepc" -o "$work/$name/kepc.dat" "$sets" "$@" 2>>"$work/said"
}

station munich 'MUNICH\n48.1 -11.6 520\n2018\nEurope/Berlin schedule.txt\n' ISS FO-29 SO-50 AO-73
printf 'ISS down=437.800\nSO-50 down=436.795 up=145.850 offset=-1.2\nAO-73 down=145.950 up=435.150 inverting\n' \
    > "$work/munich/frequencies"
printf '0 5\n90 15\n180 2\n270 20\n' > "$work/munich/horizon"
station taveuni 'TAVEUNI\n-16.85 -179.97 30\n2018\nPacific/Fiji passes.txt\n' \
    ISS FO-29 SO-50 AO-73 UO-11 AO-27 NO-44 AO-71 NO-84 "GOMX 1" DO-64 BEESAT HOPE-1 RS-15
printf 'AO-27 down=436.795 up=145.850\nFO-29 down=435.850 up=145.950 inverting ppm=2.5\n' \
    > "$work/taveuni/frequencies"
station svalbard 'LONGYEARBYEN\n78.22 -15.65 10\n2018\nArctic/Longyearbyen schedule.txt\n' \
    ISS SO-50 AO-73 10455 38552

cd "$work/munich"
held "$build/orbimond" </dev/null >/dev/null 2>>"$work/said"
held "$build/orbisky" --ics passes.ics --alarm 10 --doppler doppler.txt --events events.txt 2>>"$work/said"
held "$build/orbitrack" --plan --hours 24 --az-range 0,450 --el-range 0,180 --park 180,0 > plan-450.txt 2>&1
held "$build/orbitrack" --plan --hours 24 --az-range -180,180 --rotator-speed 6,2.7 SO-50 AO-73 \
    > plan-180.txt 2>&1
cd "$work/taveuni"
held "$build/orbimond" </dev/null >/dev/null 2>>"$work/said"
held "$build/orbisky" --min-el 5 --el-classes 5,20 --ics passes.ics --events events.txt \
    --doppler doppler.txt --fm-step=2.5 2>>"$work/said"
held "$build/orbitrack" --plan --hours 12 FO-29 AO-27 > plan.txt 2>&1
cd "$work/svalbard"
held "$build/orbimond" </dev/null >/dev/null 2>>"$work/said"
held "$build/orbisky" -o page.html --events events.txt 2>>"$work/said"

cd "$work"
for f in munich/schedule.txt munich/schedule.html munich/passes.ics munich/doppler.txt munich/events.txt \
    munich/plan-450.txt munich/plan-180.txt taveuni/passes.txt taveuni/schedule.html taveuni/passes.ics \
    taveuni/events.txt taveuni/doppler.txt taveuni/plan.txt svalbard/schedule.txt svalbard/page.html \
    svalbard/events.txt; do
    cp "$f" "$out/$(echo "$f" | tr / -)"
done
