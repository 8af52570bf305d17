// The Earth's main magnetic field from the World Magnetic Model 2025.
#pragma once

// The field's angles in degrees (declination east positive, inclination
// down positive) and its total intensity in nT.
struct MagneticField {
    double declination, inclination, totalIntensity;
};

// The field at a geodetic WGS-84 point (degrees, north and east positive;
// height above the ellipsoid in km) on a decimal year such as 2026.5. Dates
// outside the model's years are answered by carrying the secular variation
// on; MagneticModelCovers tells whether the model vouches for the date.
MagneticField ComputeMagneticField(double latitudeDeg, double longitudeDeg, double heightKm, double decimalYear);

// Whether the decimal year lies within the model's years, 2025.0 up to 2030.0.
bool MagneticModelCovers(double decimalYear);
