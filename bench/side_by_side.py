#!/usr/bin/python3
"""orbimond's schedule against the pass searches of Skyfield, orbit-predictor
and PyEphem, like with like: the same 14 element sets (the low satellites of
tests/data/amateur-2018.tle), the same station (52 N, 5 E, sea level) and
the same span (three days from 2018-01-21 00:00 UT). Not run by CI.

    make build && /usr/bin/python3 bench/side_by_side.py [BUILD]

orbimond's time is BM_WholeSchedule of orbimond_bench, the schedule written
in process (no process start, no file); each peer's is its search alone,
with its satellites and predictors made afresh in every repeat, so that
nothing it caches in one repeat serves the next. Each time is the median of
its repeats. Needs Debian's python3-skyfield, python3-orbit-predictor and
python3-ephem.
"""
import datetime
import json
import os
import statistics
import subprocess
import sys
import time

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else os.path.join(TOP, "build")
LAT, EAST_LON, HEIGHT_M = 52.0, 5.0, 0.0
START = datetime.datetime(2018, 1, 21, tzinfo=datetime.timezone.utc)
SPAN_DAYS = 3.0
REPEATS = 5


def median_time(work):
    times = []
    for _ in range(REPEATS):
        start = time.perf_counter()
        work()
        times.append(time.perf_counter() - start)
    return statistics.median(times)


def element_sets():
    """The first 14 sets of the bundled file: name, line 1, line 2."""
    with open(os.path.join(TOP, "tests", "data", "amateur-2018.tle")) as source:
        lines = [line.rstrip() for line in source if line.strip()]
    return [(lines[i], lines[i + 1], lines[i + 2]) for i in range(0, 3 * 14, 3)]


def orbimond_time():
    """The median of BM_WholeSchedule's repetitions, seconds."""
    out = subprocess.run([os.path.join(BUILD, "orbimond_bench"), "--benchmark_filter=^BM_WholeSchedule$",
                          f"--benchmark_repetitions={REPEATS}", "--benchmark_format=json"],
                         capture_output=True, check=True, text=True).stdout
    runs = [b for b in json.loads(out)["benchmarks"] if b.get("run_type") == "iteration"]
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
    return statistics.median(b["real_time"] * scale[b["time_unit"]] for b in runs)


def main():
    import ephem
    from orbit_predictor.locations import Location
    from orbit_predictor.sources import get_predictor_from_tle_lines
    from skyfield.api import EarthSatellite, load, wgs84

    sets = element_sets()
    end = START + datetime.timedelta(days=SPAN_DAYS)
    gave_up = {"orbit-predictor": set(), "PyEphem": set()}

    ts = load.timescale(builtin=True)
    t0, t1 = ts.from_datetime(START), ts.from_datetime(end)

    def run_skyfield():
        station = wgs84.latlon(LAT, EAST_LON, elevation_m=HEIGHT_M)
        for name, l1, l2 in sets:
            EarthSatellite(l1, l2, name, ts).find_events(station, t0, t1, altitude_degrees=0.0)

    start_naive, end_naive = START.replace(tzinfo=None), end.replace(tzinfo=None)

    def run_orbit_predictor():
        location = Location("STATION", LAT, EAST_LON, HEIGHT_M)
        for name, l1, l2 in sets:
            try:
                list(get_predictor_from_tle_lines((l1, l2)).passes_over(location, start_naive, limit_date=end_naive))
            except AssertionError:  # its search gives up on a pass in progress now and then
                gave_up["orbit-predictor"].add(name)

    def run_pyephem():
        for name, l1, l2 in sets:
            observer = ephem.Observer()
            observer.lat, observer.lon, observer.elevation = str(LAT), str(EAST_LON), HEIGHT_M
            observer.pressure = 0  # the geometric horizon, as the others use
            observer.date = ephem.Date(start_naive)
            satellite = ephem.readtle(name, l1, l2)
            try:
                while observer.date < ephem.Date(end_naive):
                    rise, _, _, _, setting, _ = observer.next_pass(satellite)
                    if rise is None or setting is None:
                        break
                    observer.date = ephem.Date(setting + ephem.minute)
            except ValueError:  # always up or never up
                gave_up["PyEphem"].add(name)

    t_orbimond = orbimond_time()
    t_skyfield = median_time(run_skyfield)
    t_predictor = median_time(run_orbit_predictor)
    t_ephem = median_time(run_pyephem)

    print(f"14 satellites, 3 days from 2018-01-21, 52 N 5 E; median of {REPEATS} repeats")
    print(f"orbimond schedule (in process)  {t_orbimond * 1000.0:9.2f} ms")
    for label, t in (("Skyfield find_events", t_skyfield), ("orbit-predictor passes_over", t_predictor),
                     ("PyEphem next_pass", t_ephem)):
        print(f"{label:31s} {t * 1000.0:9.2f} ms   {t / t_orbimond:7.0f} x orbimond")
    for peer, names in gave_up.items():
        if names:
            print(f"{peer} gave up on: " + ", ".join(sorted(names)))


if __name__ == "__main__":
    main()
