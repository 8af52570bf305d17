// The sun seen from a site on the Earth: its apparent topocentric direction
// (aberration, nutation and parallax included, no refraction), the moments
// it stands at a given bearing, and the spans during which it stands behind
// a geostationary satellite. UTC is taken for UT1. Moments further than
// 1e10 s from 1970 (or not numbers) give no position (NaN) and no moments.
#pragma once

#include <vector>

struct SunPosition {
    double azimuth;   // degrees clockwise from true north, 0 up to 360
    double elevation; // degrees above the horizon, without refraction
};
// The sun's centre seen from a site on the WGS-84 ellipsoid (geodetic
// latitude, height 0) at a moment in Unix seconds (UTC).
SunPosition ComputeSunPosition(double latitudeDeg, double longitudeDeg, double unixSeconds);
// The moments in [fromUnix, toUnix), in increasing order, at which the
// sun's azimuth equals bearingDeg while its centre is above the horizon.
std::vector<double> SunAtBearing(double latitudeDeg, double longitudeDeg, double bearingDeg, double fromUnix,
                                 double toUnix);
struct SunOutage {
    double start, peak, end; // Unix seconds
    double closest;          // degrees between the sun's centre and the satellite at the peak
};
// The spans in [fromUnix, toUnix) during which the sun's centre is within
// halfAngleDeg of the direction of a geostationary satellite (on the
// equator, 42,164.17 km from the Earth's centre) seen from the site.
// A span belongs to the interval that holds its peak.
std::vector<SunOutage> SunOutages(double latitudeDeg, double longitudeDeg, double satelliteLongitudeDeg,
                                  double halfAngleDeg, double fromUnix, double toUnix);
