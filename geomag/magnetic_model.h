// The Earth's main magnetic field from the World Magnetic Model 2025.
#pragma once

#include <memory>

struct WmmCoefficients;
struct ScaledWmmTable;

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

// The model over one coefficient table, its Schmidt factors applied once.
class MagneticModel {
public:
    explicit MagneticModel(const WmmCoefficients &coefficients);
    ~MagneticModel();
    MagneticModel(const MagneticModel &) = delete;
    MagneticModel &operator=(const MagneticModel &) = delete;

    // As ComputeMagneticField; every element is NaN when the table failed
    // to parse, so that no caller shows a plausible number from half a table.
    MagneticField FieldAt(double latitudeDeg, double longitudeDeg, double heightKm, double decimalYear) const;
    // False for a table that failed to parse.
    bool Covers(double decimalYear) const;

private:
    std::unique_ptr<ScaledWmmTable> table_;
};

// The model over the embedded coefficient table, built once.
const MagneticModel &EmbeddedMagneticModel();
