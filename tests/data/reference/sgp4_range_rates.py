#!/usr/bin/python3
"""The range rate of the ISS, FO-29, SO-50 and AO-73 from Munich (48.1 N,
11.6 E, 520 m) every 10 s of each pass that SGP4 finds in the three days
from 21 January 2018 00:00 UT (tests/data/reference/sgp4_passes.txt), from
SGP4's own velocity (Debian's python3-sgp4), for tests/sky_test.cpp:

    /usr/bin/python3 tests/data/reference/sgp4_range_rates.py \\
        > tests/data/reference/sgp4_range_rates.txt

SGP4's position and velocity in TEME are turned into earth-fixed axes by
the IAU 1982 sidereal angle and its rate (the earth's turn taken off the
velocity); the station is on the WGS-72 ellipsoid. Each line: catalogue
number, seconds after the start, range rate in km/s (> 0 receding)."""
import math

from sgp4.api import Satrec, WGS72

# The sets, the station and the sidereal angle of the pass table's script.
from sgp4_passes import SETS, START_JD, STATION, gmst82

TURN = 7.29211514670698e-5  # rad/s, the earth's turn of IAU 1982's sidereal angle


def range_rate(sat, s):
    jd = START_JD + s / 86400.0
    whole = math.floor(jd * 2) / 2
    error, r, v = sat.sgp4(whole, jd - whole)
    if error != 0:
        raise RuntimeError(error)
    g = gmst82(jd)
    c, sn = math.cos(g), math.sin(g)
    x, y, z = r[0] * c + r[1] * sn, -r[0] * sn + r[1] * c, r[2]
    vx = v[0] * c + v[1] * sn + TURN * y
    vy = -v[0] * sn + v[1] * c - TURN * x
    d = (x - STATION[0], y - STATION[1], z - STATION[2])
    rng = math.sqrt(sum(k * k for k in d))
    return (d[0] * vx + d[1] * vy + d[2] * v[2]) / rng


with open("tests/data/reference/sgp4_passes.txt") as f:
    passes = [line.split() for line in f]
for number, aos, los, _ in passes:
    sat = Satrec.twoline2rv(*SETS[number], WGS72)
    s = math.ceil(float(aos) / 10.0) * 10.0
    while s <= float(los) and s < 3 * 86400:
        print(f"{number} {s:.0f} {range_rate(sat, s):.6f}")
        s += 10.0
