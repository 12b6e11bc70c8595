#!/usr/bin/python3
"""Passes over Munich (48.1 N, 11.6 E, 520 m) from 21 January 2018 00:00 UT
for three days, of four bundled element sets, found with SGP4 (Debian's
python3-sgp4) for tests/schedule_test.cpp:

    /usr/bin/python3 tests/data/reference/sgp4_passes.py > tests/data/reference/sgp4_passes.txt

Positions are SGP4's in TEME, turned into earth-fixed axes by the IAU 1982
sidereal angle (TEME's own definition, polar motion left out); the station
is on the WGS-72 ellipsoid. A pass is a span of geometric elevation above
0: sampled every 10 s, each crossing refined by halving to 0.01 s; the
passes that begin up to 12 hours after the three days are listed too (the
schedule's last pass of a satellite may begin then). Each line: catalogue
number, AOS and LOS (seconds after the start) and the highest elevation
sampled (degrees)."""
import math

from sgp4.api import Satrec, WGS72

SETS = {}
with open("tests/data/amateur-2018.tle") as f:
    lines = [line.rstrip("\n") for line in f]
for i, line in enumerate(lines):
    if line.startswith("1 ") and i + 1 < len(lines):
        SETS[line[2:7].strip()] = (line, lines[i + 1])
CHOSEN = ["25544", "24278", "27607", "39444"]  # ISS, FO-29, SO-50, AO-73

LAT, LON, HEIGHT = math.radians(48.1), math.radians(11.6), 0.520
A, F = 6378.135, 1.0 / 298.26  # WGS-72
E2 = F * (2.0 - F)
N = A / math.sqrt(1.0 - E2 * math.sin(LAT) ** 2)
STATION = ((N + HEIGHT) * math.cos(LAT) * math.cos(LON), (N + HEIGHT) * math.cos(LAT) * math.sin(LON),
           (N * (1.0 - E2) + HEIGHT) * math.sin(LAT))
UP = (math.cos(LAT) * math.cos(LON), math.cos(LAT) * math.sin(LON), math.sin(LAT))
START_JD = 2458139.5  # 2018-01-21 00:00 UT
SPAN = 3 * 86400


def gmst82(jd):
    t = (jd - 2451545.0) / 36525.0
    seconds = 67310.54841 + (876600.0 * 3600.0 + 8640184.812866) * t + 0.093104 * t * t - 6.2e-6 * t ** 3
    return math.radians((seconds % 86400.0) / 240.0)


def elevation(sat, s):
    jd = START_JD + s / 86400.0
    error, r, _ = sat.sgp4(math.floor(jd * 2) / 2, jd - math.floor(jd * 2) / 2)
    if error != 0:
        raise RuntimeError(error)
    g = gmst82(jd)
    x = r[0] * math.cos(g) + r[1] * math.sin(g)
    y = -r[0] * math.sin(g) + r[1] * math.cos(g)
    d = (x - STATION[0], y - STATION[1], r[2] - STATION[2])
    rng = math.sqrt(sum(c * c for c in d))
    return math.degrees(math.asin(sum(a * b for a, b in zip(d, UP)) / rng))


def crossing(sat, a, b):
    rising = elevation(sat, a) <= 0.0
    while b - a > 0.01:
        m = (a + b) / 2.0
        if (elevation(sat, m) > 0.0) == rising:
            b = m
        else:
            a = m
    return (a + b) / 2.0


def main():
    for number in CHOSEN:
        sat = Satrec.twoline2rv(*SETS[number], WGS72)
        s = 0.0
        up = elevation(sat, 0.0) > 0.0
        aos = 0.0 if up else None
        highest = elevation(sat, 0.0)
        while s < SPAN + 13 * 3600:
            nxt = s + 10.0
            now_up = elevation(sat, nxt) > 0.0
            if now_up and not up:
                aos = crossing(sat, s, nxt)
                highest = -90.0
            if now_up:
                highest = max(highest, elevation(sat, nxt))
            if up and not now_up:
                los = crossing(sat, s, nxt)
                if aos is not None and aos < SPAN + 12 * 3600:
                    print(f"{number} {aos:.2f} {los:.2f} {highest:.2f}")
                aos = None
            up = now_up
            s = nxt


if __name__ == "__main__":
    main()
