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

// What the angles of every satellite share: the site latitude's side and its
// cosine, sine and tangent. They depend on SiteLatitude alone, so a table of
// satellites seen from one site needs them once.
struct SiteTerms {
    bool southern;
    long double cosLatitude;
    long double sinLatitude;
    long double tanLatitude;
};

// Resets the floating-point unit, replaces a latitude of exactly zero as
// ComputeDishAngles does, and computes the site's terms from SiteLatitude.
SiteTerms PrepareSiteTerms();

// ComputeDishAngles with the site's terms computed beforehand: the same texts
// as ComputeDishAngles(satelliteLongitude) as long as SiteLatitude has not
// changed since PrepareSiteTerms.
void ComputeDishAngles(const long double &satelliteLongitude, const SiteTerms &site);

// The three values behind those texts, for the longitude difference d
// (satellite minus site, degrees) and a site latitude that is not zero:
// the elevation, the azimuth angle A (the direction word follows from its
// sign and the site's side of the equator: south turned west for A < 0 and
// east otherwise at a northern site, north turned east for A < 0 and west
// otherwise at a southern one) and the polarization.
long double DishElevation(long double d, long double latitude);
long double DishAzimuthAngle(long double d, long double latitude);
long double DishPolarization(long double d, long double latitude);
// The azimuth text of angle A (南偏西16.71度, 正南) into a buffer of at
// least 50 bytes.
void AzimuthText(long double a, bool southernSite, char *buffer);

// The ratio of the Earth's radius to the radius of the geostationary orbit,
// 0.151073 as the nearest extended real (biased exponent 3FFC, significand
// 9AB2E1693C03BC4D).
inline constexpr long double OrbitRatio = 0x9AB2E1693C03BC4Dp-66L;

// Stands in for a site latitude of exactly zero, so that the formulas that
// divide by its sine or tangent keep a side: 1e-100 as the nearest extended
// real (biased exponent 3EB2, significand DFF9772470297EBD).
inline constexpr long double NearZeroLatitude = 0xDFF9772470297EBDp-396L;

// Trigonometry with angles in degrees when degrees is set, radians otherwise.
long double CosDegrees(long double x, bool degrees);
long double SinDegrees(long double x, bool degrees);
long double TanDegrees(long double x, bool degrees);
long double ArcTanDegrees(long double y, bool degrees);
