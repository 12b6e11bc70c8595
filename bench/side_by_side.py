#!/usr/bin/python3
"""The whole orbimond process on the bundled example against the pass
searches of Skyfield and orbit-predictor on the same element sets, station
and span, side by side. Not run by CI.

    make build && /usr/bin/python3 bench/side_by_side.py [BUILD]

Needs Debian's python3-skyfield and python3-orbit-predictor. Each search
finds every pass of the 14 satellites over the example station (52 N, 5 W,
20 m) for three days from now; the best of several runs of each is taken.
"""
import datetime
import os
import shutil
import subprocess
import sys
import tempfile
import time

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else os.path.join(TOP, "build")
LAT, EAST_LON, HEIGHT_M = 52.0, -5.0, 20.0
SPAN_DAYS = 3.0


def best_of(runs, work):
    best = float("inf")
    for _ in range(runs):
        start = time.perf_counter()
        work()
        best = min(best, time.perf_counter() - start)
    return best


def element_sets(directory):
    """The bundled sets moved to today, as the demo does, and converted."""
    with open(os.path.join(TOP, "examples", "amateur-2018.tle"), "rb") as source:
        moved = subprocess.run([os.path.join(BUILD, "demo_epochs")], stdin=source, capture_output=True,
                               check=True).stdout
    with open(os.path.join(directory, "current.tle"), "wb") as out:
        out.write(moved)
    shutil.copy(os.path.join(TOP, "examples", "qthbbs"), directory)
    subprocess.run([os.path.join(BUILD, "tle2kepc"), "-o", "kepc.dat", "current.tle"], cwd=directory, check=True)
    lines = [line.rstrip() for line in moved.decode().splitlines() if line.strip()]
    return [(lines[i], lines[i + 1], lines[i + 2]) for i in range(0, len(lines), 3)]


def main():
    from orbit_predictor.locations import Location
    from orbit_predictor.sources import get_predictor_from_tle_lines
    from skyfield.api import EarthSatellite, load, wgs84

    directory = tempfile.mkdtemp(prefix="orbimond-side-")
    sets = element_sets(directory)
    orbimond = os.path.join(BUILD, "orbimond")

    def run_orbimond():
        subprocess.run([orbimond], cwd=directory, stdin=subprocess.DEVNULL, check=True)

    now = datetime.datetime.now(datetime.timezone.utc)
    end = now + datetime.timedelta(days=SPAN_DAYS)

    ts = load.timescale(builtin=True)
    station = wgs84.latlon(LAT, EAST_LON, elevation_m=HEIGHT_M)
    satellites = [EarthSatellite(l1, l2, name, ts) for name, l1, l2 in sets]
    t0, t1 = ts.from_datetime(now), ts.from_datetime(end)

    def run_skyfield():
        for sat in satellites:
            sat.find_events(station, t0, t1, altitude_degrees=0.0)

    location = Location("DEMO", LAT, EAST_LON, HEIGHT_M)
    predictors = [get_predictor_from_tle_lines((l1, l2)) for _, l1, l2 in sets]
    start_naive, end_naive = now.replace(tzinfo=None), end.replace(tzinfo=None)

    failures = set()

    def run_orbit_predictor():
        for i, predictor in enumerate(predictors):
            try:
                list(predictor.passes_over(location, start_naive, limit_date=end_naive))
            except AssertionError:  # its search gives up on a pass in progress now and then
                failures.add(sets[i][0])

    t_orbimond = best_of(20, run_orbimond)
    t_skyfield = best_of(3, run_skyfield)
    t_predictor = best_of(3, run_orbit_predictor)
    shutil.rmtree(directory)

    print("14 satellites, 3 days, 52 N 5 W; best of several runs")
    print(f"orbimond (whole process)       {t_orbimond * 1000.0:9.2f} ms")
    print(f"Skyfield find_events           {t_skyfield * 1000.0:9.2f} ms   {t_skyfield / t_orbimond:7.0f} x orbimond")
    print(f"orbit-predictor passes_over    {t_predictor * 1000.0:9.2f} ms   {t_predictor / t_orbimond:7.0f} x orbimond")
    if failures:
        print("orbit-predictor gave up on: " + ", ".join(sorted(failures)))


if __name__ == "__main__":
    main()
