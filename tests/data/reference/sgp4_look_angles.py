#!/usr/bin/python3
"""The look angles of six bundled element sets from six stations, every
10 s of each pass SGP4 finds (Debian's python3-sgp4) in the three days from
21 January 2018 09:30 UT, for the tracker's plan in tests/track_test.cpp:

    /usr/bin/python3 tests/data/reference/sgp4_look_angles.py \\
        > tests/data/reference/sgp4_look_angles.txt

Positions are SGP4's in TEME, turned into earth-fixed axes by the IAU 1982
sidereal angle (polar motion left out); the stations are on the WGS-72
ellipsoid at height 0, the look angles geometric, from the local east,
north and up of the geodetic latitude. A pass is a span of elevation above
0, each end refined by halving to 0.01 s. A line for each pass, then its
look angles every 20 s (at whole multiples of 20 s after the start):

    pass STATION CATALOGUE AOS LOS
    SECONDS AZIMUTH ELEVATION

(seconds after the start; degrees, azimuth from north through east)."""
import math
import sys

from sgp4.api import Satrec, WGS72

sys.path.insert(0, "tests/data/reference")
from sgp4_passes import SETS, gmst82  # noqa: E402

# Latitude and longitude (east positive), degrees: Svalbard, Fairbanks,
# Munich, Taveuni on the antimeridian, Sydney, Buenos Aires.
STATIONS = [(78.2, 15.6), (64.8, -147.7), (48.1, 11.6), (-16.8, 180.0), (-33.9, 151.2), (-34.6, -58.4)]
CHOSEN = ["25544", "24278", "27607", "39444", "22825", "40654"]  # ISS, FO-29, SO-50, AO-73, AO-27, NO-84
START_JD = 2458139.5 + 9.5 / 24.0  # 2018-01-21 09:30 UT
SPAN = 3 * 86400
STEP = 20.0
A, F = 6378.135, 1.0 / 298.26  # WGS-72
E2 = F * (2.0 - F)


def frame(lat_deg, lon_deg):
    lat, lon = math.radians(lat_deg), math.radians(lon_deg)
    n = A / math.sqrt(1.0 - E2 * math.sin(lat) ** 2)
    place = (n * math.cos(lat) * math.cos(lon), n * math.cos(lat) * math.sin(lon), n * (1.0 - E2) * math.sin(lat))
    east = (-math.sin(lon), math.cos(lon), 0.0)
    north = (-math.sin(lat) * math.cos(lon), -math.sin(lat) * math.sin(lon), math.cos(lat))
    up = (math.cos(lat) * math.cos(lon), math.cos(lat) * math.sin(lon), math.sin(lat))
    return place, east, north, up


def look(sat, station, s):
    place, east, north, up = station
    jd = START_JD + s / 86400.0
    whole = math.floor(jd * 2) / 2
    error, r, _ = sat.sgp4(whole, jd - whole)
    if error != 0:
        raise RuntimeError(error)
    g = gmst82(jd)
    x = r[0] * math.cos(g) + r[1] * math.sin(g)
    y = -r[0] * math.sin(g) + r[1] * math.cos(g)
    d = (x - place[0], y - place[1], r[2] - place[2])
    rng = math.sqrt(sum(c * c for c in d))
    e = sum(a * b for a, b in zip(d, east))
    n = sum(a * b for a, b in zip(d, north))
    u = sum(a * b for a, b in zip(d, up))
    return math.degrees(math.atan2(e, n)) % 360.0, math.degrees(math.asin(u / rng))


def crossing(sat, station, a, b):
    rising = look(sat, station, a)[1] <= 0.0
    while b - a > 0.01:
        m = (a + b) / 2.0
        if (look(sat, station, m)[1] > 0.0) == rising:
            b = m
        else:
            a = m
    return (a + b) / 2.0


def main():
    for k, (lat, lon) in enumerate(STATIONS):
        station = frame(lat, lon)
        for number in CHOSEN:
            sat = Satrec.twoline2rv(*SETS[number], WGS72)
            s = 0.0
            up = look(sat, station, 0.0)[1] > 0.0
            aos = 0.0 if up else None
            while s < SPAN:
                nxt = s + STEP
                now_up = look(sat, station, nxt)[1] > 0.0
                if now_up and not up:
                    aos = crossing(sat, station, s, nxt)
                if up and not now_up and aos is not None:
                    los = crossing(sat, station, s, nxt)
                    print(f"pass {k} {number} {aos:.2f} {los:.2f}")
                    t = math.ceil(aos / STEP) * STEP
                    while t < los:
                        az, el = look(sat, station, t)
                        print(f"{t:.0f} {az:.2f} {el:.2f}")
                        t += STEP
                    aos = None
                up = now_up
                s = nxt


if __name__ == "__main__":
    main()
