#!/usr/bin/python3
"""The times the satellites enter and leave the earth's umbra during their
passes, for tests/sky_test.cpp, from the orbit model's own positions and a
Sun of another source than the programs' (which take it from ERFA): the
Astronomical Almanac's low-precision solar coordinates (good to 0.01
degrees from 1950 to 2050). The umbra is a cone from the Sun and the earth
as spheres (radii 695,700 km and 6378.15 km), as Montenbruck and Gill give
it; a crossing is found where the distance from the cone changes sign
between two seconds, by linear interpolation.

    build/model_positions > /tmp/positions.txt
    /usr/bin/python3 tests/data/reference/shadow_times.py /tmp/positions.txt \\
        > tests/data/reference/shadow_times.txt

Each line: station (0 Munich, 1 Sydney, 2 Fairbanks), row, the day number
of 2018 of the crossing, and in or out."""
import math
import sys

SUN_RADIUS = 695700.0
EARTH_RADIUS = 6378.15
AU = 149597870.7
# 1 January 2018 00:00 UTC is day number 1.0; TT - UTC = 69.184 s in 2018.
JD_DAY_0 = 2458118.5
TT_MINUS_UTC = 69.184 / 86400.0


def sun(t):
    """The Sun's geocentric position (km), equator and equinox of date."""
    n = JD_DAY_0 + t + TT_MINUS_UTC - 2451545.0
    mean_longitude = math.radians((280.460 + 0.9856474 * n) % 360.0)
    g = math.radians((357.528 + 0.9856003 * n) % 360.0)
    longitude = mean_longitude + math.radians(1.915 * math.sin(g) + 0.020 * math.sin(2 * g))
    obliquity = math.radians(23.439 - 0.0000004 * n)
    r = (1.00014 - 0.01671 * math.cos(g) - 0.00014 * math.cos(2 * g)) * AU
    return (r * math.cos(longitude), r * math.cos(obliquity) * math.sin(longitude),
            r * math.sin(obliquity) * math.sin(longitude))


def umbra_margin(sat, s):
    d = math.sqrt(sum(c * c for c in s))
    u = [c / d for c in s]
    behind = -sum(a * b for a, b in zip(sat, u))
    across = math.sqrt(sum((a + behind * b) ** 2 for a, b in zip(sat, u)))
    if behind <= 0.0:
        return across
    apex = EARTH_RADIUS * d / (SUN_RADIUS - EARTH_RADIUS)
    return across - (apex - behind) * math.tan(math.asin((SUN_RADIUS - EARTH_RADIUS) / d))


def main():
    last = None  # (station, row, t, margin)
    with open(sys.argv[1]) as f:
        for line in f:
            station, row, t, x, y, z = line.split()[:6]
            key = (int(station), int(row))
            t = float(t)
            m = umbra_margin((float(x), float(y), float(z)), sun(t))
            if last is not None and last[0] == key and t - last[1] < 1.5 / 86400.0 and (m < 0.0) != (last[2] < 0.0):
                crossing = last[1] + (t - last[1]) * last[2] / (last[2] - m)
                print(f"{key[0]} {key[1]} {crossing:.8f} {'in' if m < 0.0 else 'out'}")
            last = (key, t, m)


main()
