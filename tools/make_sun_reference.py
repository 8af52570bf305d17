#!/usr/bin/env python3
"""Writes the sun reference tables that the core tests compare against.

An ephemeris independent of ERFA: PyEphem (Debian's python3-ephem 4.1.4,
libastro's VSOP87 series, IAU 1980 nutation), with the pressure set to zero
so that no refraction is applied. Run from the repository's root:

    apt-get install python3-ephem
    /usr/bin/python3 tools/make_sun_reference.py

and commit the files it writes under tests/core/sun/. The build never runs
it. The moments are fixed by a seeded generator, so a rerun gives the same
files.
"""
import math
import random

import ephem

OUT = "tests/core/sun/"
UNIX_EPOCH = ephem.Date("1970/1/1 00:00:00")
GEO_RADIUS_KM = 42164.17
WGS_A_KM, WGS_F = 6378.137, 1 / 298.257223563


def observer(lat, lon):
    o = ephem.Observer()
    o.lat, o.lon = math.radians(lat), math.radians(lon)
    o.elevation = 0
    o.pressure = 0  # no refraction
    return o


def sun_at(o, unix):
    o.date = ephem.Date(UNIX_EPOCH + unix / 86400.0)
    s = ephem.Sun(o)
    return math.degrees(s.az), math.degrees(s.alt)


def root(f, a, b):
    fa = f(a)
    for _ in range(100):
        m = (a + b) / 2
        fm = f(m)
        if (fm < 0) == (fa < 0):
            a, fa = m, fm
        else:
            b = m
        if b - a < 0.01:
            break
    return (a + b) / 2


def wrap180(d):
    d = math.fmod(d, 360)
    if d > 180:
        d -= 360
    if d <= -180:
        d += 360
    return d


def positions(rng):
    start = 631152000  # 1990-01-01
    end = 2082758400  # 2036-01-01
    rows = []
    for _ in range(400):
        lat = rng.uniform(-65, 65)
        lon = rng.uniform(-180, 180)
        unix = rng.randrange(start, end)
        az, el = sun_at(observer(lat, lon), unix)
        rows.append((unix, lat, lon, az, el))
    with open(OUT + "positions.csv", "w") as f:
        f.write("# unix,latitude,longitude,azimuth,elevation (PyEphem 4.1.4, no refraction)\n")
        for r in rows:
            f.write("%d,%.6f,%.6f,%.6f,%.6f\n" % r)


def alignments():
    # Site, bearing, day (UTC day starting at the given Unix second).
    cases = [
        ("beijing", 39.9042, 116.4074, 198.8, 1773964800),  # 2026-03-20
        ("urumqi", 43.8256, 87.6168, 163.2, 1782432000),  # 2026-06-26
        ("haikou", 20.0440, 110.1999, 80.0, 1780358400),  # 2026-06-02: the sun turns back north of the zenith
        ("harbin", 45.8038, 126.5350, 125.5, 1766275200),  # 2025-12-21: just after sunrise
    ]
    with open(OUT + "alignments.csv", "w") as f:
        f.write("# name,latitude,longitude,bearing,from,to,moment... (PyEphem 4.1.4)\n")
        for name, lat, lon, bearing, day in cases:
            o = observer(lat, lon)
            frm, to = day - 86400, day + 2 * 86400
            off = lambda t: wrap180(sun_at(o, t)[0] - bearing)
            moments = []
            step = 60
            t = frm
            a = off(t)
            while t < to:
                b = off(t + step)
                if (a < 0) != (b < 0) and abs(a - b) < 180:
                    m = root(off, t, t + step)
                    if sun_at(o, m)[1] > 0:
                        moments.append(m)
                t, a = t + step, b
            f.write("%s,%.4f,%.4f,%.1f,%d,%d,%s\n" % (name, lat, lon, bearing, frm, to,
                                                       ",".join("%.2f" % m for m in moments)))


def site_vector(lat, lon):
    phi, lam = math.radians(lat), math.radians(lon)
    e2 = WGS_F * (2 - WGS_F)
    n = WGS_A_KM / math.sqrt(1 - e2 * math.sin(phi) ** 2)
    return (n * math.cos(phi) * math.cos(lam), n * math.cos(phi) * math.sin(lam), n * (1 - e2) * math.sin(phi))


def enu(lat, lon, v):
    phi, lam = math.radians(lat), math.radians(lon)
    e = -math.sin(lam) * v[0] + math.cos(lam) * v[1]
    n = -math.sin(phi) * math.cos(lam) * v[0] - math.sin(phi) * math.sin(lam) * v[1] + math.cos(phi) * v[2]
    u = math.cos(phi) * math.cos(lam) * v[0] + math.cos(phi) * math.sin(lam) * v[1] + math.sin(phi) * v[2]
    norm = math.sqrt(e * e + n * n + u * u)
    return (e / norm, n / norm, u / norm)


def from_horizontal(az, el):
    a, h = math.radians(az), math.radians(el)
    return (math.cos(h) * math.sin(a), math.cos(h) * math.cos(a), math.sin(h))


def angle(p, q):
    cross = (p[1] * q[2] - p[2] * q[1], p[2] * q[0] - p[0] * q[2], p[0] * q[1] - p[1] * q[0])
    return math.degrees(math.atan2(math.sqrt(sum(c * c for c in cross)), sum(a * b for a, b in zip(p, q))))


def outages():
    cases = [
        ("beijing-zhongxing9", 39.9042, 116.4074, 92.2, 1.73, 1772323200, 1775001600),  # March 2026
        ("guangzhou-asiasat7", 23.1291, 113.2644, 105.5, 4.6, 1790812800, 1793491200),  # October 2026
        ("kashgar-apstar7", 39.4704, 75.9898, 76.5, 1.73, 1772323200, 1775001600),
    ]
    with open(OUT + "outages.csv", "w") as f:
        f.write("# name,latitude,longitude,satellite,half angle,from,to; then start,peak,end,closest per day"
                " (PyEphem 4.1.4)\n")
        for name, lat, lon, sat, half, frm, to in cases:
            o = observer(lat, lon)
            site = site_vector(lat, lon)
            s = math.radians(sat)
            sv = (GEO_RADIUS_KM * math.cos(s) - site[0], GEO_RADIUS_KM * math.sin(s) - site[1], -site[2])
            satellite = enu(lat, lon, sv)
            sep = lambda t: angle(from_horizontal(*sun_at(o, t)), satellite)
            spans = []
            step = 30
            t = frm
            while t < to:
                # Coarse: the sun within twice the half angle, then fine.
                if sep(t) < half + 2:
                    lo, hi = t, t + step
                    while sep(lo) < half + 0.5 and lo > frm:
                        lo -= step
                    a, b = lo, lo
                    while sep(b) < half + 2 or b < t:
                        b += step
                    # The least separation by golden section.
                    g = (math.sqrt(5) - 1) / 2
                    x, y = a, b
                    c, d = y - g * (y - x), x + g * (y - x)
                    while y - x > 0.05:
                        if sep(c) < sep(d):
                            y, d = d, c
                            c = y - g * (y - x)
                        else:
                            x, c = c, d
                            d = x + g * (y - x)
                    peak = (x + y) / 2
                    closest = sep(peak)
                    if closest < half:
                        over = lambda u: sep(u) - half
                        start = root(over, a, peak)
                        end = root(lambda u: -over(u), peak, b)
                        spans.append((start, peak, end, closest))
                    t = b + 3600
                else:
                    t += step * max(1, int((sep(t) - half - 2) / 0.25 * 60 / step * 0.9))
            f.write("%s,%.4f,%.4f,%.1f,%.2f,%d,%d" % (name, lat, lon, sat, half, frm, to))
            for sp in spans:
                f.write(",%.2f,%.2f,%.2f,%.5f" % sp)
            f.write("\n")


def main():
    rng = random.Random(20261221)
    positions(rng)
    alignments()
    outages()


if __name__ == "__main__":
    main()
