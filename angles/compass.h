// Pointing a dish with a compass: the dish's true bearing, the reading a
// magnetic compass shows for it, and the texts for both (GBK).
#pragma once

// The pointing values of one satellite from a site. The elevation, the table's
// azimuth angle and the polarization come from the same formulas and bits as
// the results table. The table's azimuth names the wrong side of the sky for
// a satellite more than 90 degrees of longitude away, so the bearing is the
// true one, from the two-argument arctangent, and agrees with the table
// within those 90 degrees. A site latitude of zero counts as just north of
// the equator, as in the table.
struct DishPointing {
    long double elevation;    // degrees above the horizon; negative below it
    long double azimuth;      // the table's azimuth angle A, signed
    long double polarization; // degrees, clockwise facing the dish when positive
    bool southernSite;
    double trueBearing; // 0 up to 360, clockwise from true north
    // The true bearing counted as the table counts A (from south, east
    // positive, at a northern site; from north, west positive, at a southern
    // one), -180 up to 180, for AzimuthText.
    long double trueAzimuth;
};
DishPointing PointDish(long double satelliteLongitude, long double siteLongitude, long double siteLatitude);

// The compass reading in tenths of a degree, 0 to 3599, clockwise from
// magnetic north: the true bearing less the declination (east positive),
// rounded to a tenth and taken round the circle.
int CompassReadingTenths(double trueBearing, double declination);

// Texts written into buffer (at least 32 bytes), zero-terminated, GBK:
// "187.6°"
void CompassReadingText(int tenths, char *buffer);
// The reading in the table's words, marked as magnetic, one decimal:
// "磁南偏西7.6度", "磁正南"; turned from south at a northern site and from
// north at a southern one, as the table does.
void MagneticWordsText(int tenths, bool southernSite, char *buffer);
// "磁偏角：西 7.6 度", "磁偏角：东 2.5 度", "磁偏角：0.0 度".
void DeclinationText(double declination, char *buffer);

// Which way to turn the feed seen from behind the dish, looking towards the
// satellite, and the same turn facing the dish, in whose sense the
// polarization is given; into a buffer of at least 96 bytes:
// "从天线背后看顺时针转 12.7 度（面对天线为逆时针）", "不用转".
void FeedTurnText(long double polarization, char *buffer);
