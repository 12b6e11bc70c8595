#!/usr/bin/python3
"""The times the satellites clear the horizon of tests/data/reference/
horizon_trees and go behind it again during their passes, for
tests/horizon_test.cpp, from the orbit model's own range vectors. The look
angles are those of a local east-north-up frame on the geodetic latitude
(longitude west positive, as qthbbs gives it); the horizon's elevation is
linear in azimuth between its points, around the circle; a crossing is
found where the elevation above the horizon changes sign between two
seconds, by linear interpolation of that margin.

    build/model_positions > /tmp/positions.txt
    /usr/bin/python3 tests/data/reference/mask_times.py /tmp/positions.txt \\
        tests/data/reference/horizon_trees > tests/data/reference/mask_times.txt

Each line: station (0 Munich, 1 Sydney, 2 Fairbanks), row, the day number
of 2018 of the crossing, clear or hidden, and the azimuth there."""
import math
import sys

STATIONS = [(48.1, -11.6), (-33.9, -151.2), (64.8, 147.7)]


def read_horizon(path):
    points = []
    with open(path) as f:
        for line in f:
            line = line.split('#')[0].split()
            if line:
                points.append((float(line[0]) % 360.0, float(line[1])))
    return sorted(points)


def horizon_at(points, azimuth):
    """The horizon's elevation at an azimuth, degrees."""
    for (a0, e0), (a1, e1) in zip(points, points[1:] + [(points[0][0] + 360.0, points[0][1])]):
        for a in (azimuth, azimuth + 360.0):
            if a0 <= a <= a1:
                return e0 + (e1 - e0) * (a - a0) / (a1 - a0)
    raise ValueError(azimuth)


def look(station, r):
    """Azimuth and elevation (degrees) of an earth-fixed range vector."""
    lat = math.radians(STATIONS[station][0])
    lon = -math.radians(STATIONS[station][1])  # east positive
    east = (-math.sin(lon), math.cos(lon), 0.0)
    north = (-math.sin(lat) * math.cos(lon), -math.sin(lat) * math.sin(lon), math.cos(lat))
    up = (math.cos(lat) * math.cos(lon), math.cos(lat) * math.sin(lon), math.sin(lat))
    e, n, u = (sum(a * b for a, b in zip(axis, r)) for axis in (east, north, up))
    return math.degrees(math.atan2(e, n)) % 360.0, math.degrees(math.atan2(u, math.hypot(e, n)))


def main():
    points = read_horizon(sys.argv[2])
    last = None  # (key, t, margin, azimuth)
    with open(sys.argv[1]) as f:
        for line in f:
            fields = line.split()
            key = (int(fields[0]), int(fields[1]))
            t = float(fields[2])
            azimuth, elevation = look(key[0], [float(c) for c in fields[6:9]])
            m = elevation - horizon_at(points, azimuth)
            if last is not None and last[0] == key and t - last[1] < 1.5 / 86400.0 and (m > 0.0) != (last[2] > 0.0):
                crossing = last[1] + (t - last[1]) * last[2] / (last[2] - m)
                print('%d %d %.8f %s %.1f' % (key[0], key[1], crossing, 'clear' if m > 0.0 else 'hidden', azimuth))
            last = (key, t, m, azimuth)


main()
