// Antenna pointing angles for a geostationary satellite seen from the site.
#pragma once

// The receiving site in degrees, east and north positive.
extern long double SiteLongitude, SiteLatitude;

// The three result texts of the last ComputeDishAngles, GBK, zero-terminated.
struct DishAngleRecord {
    char azimuth[50];
    char elevation[50];
    char polarization[50];
};
extern DishAngleRecord DishAngleTexts;

// Computes elevation, azimuth and polarization for the satellite at the given
// longitude and writes their texts into DishAngleTexts.
void ComputeDishAngles(const long double &satelliteLongitude);

// Trigonometry with angles in degrees when degrees is set, radians otherwise.
long double CosDegrees(long double x, bool degrees);
long double SinDegrees(long double x, bool degrees);
long double TanDegrees(long double x, bool degrees);
long double ArcTanDegrees(long double y, bool degrees);
