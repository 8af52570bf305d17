// The World Magnetic Model's synthesis: the coefficient table read from the
// embedded file, then the field at a point from the spherical harmonics to
// degree 12, carried to the date by the secular variation.
#include "geomag/magnetic_model.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <numbers>

#include "geomag/wmm_coefficients.h"

namespace {

constexpr int N = WmmMaxDegree;

// WGS-84 ellipsoid and the model's reference radius, in km.
constexpr double SemiMajorAxis = 6378.137;
constexpr double Flattening = 1 / 298.257223563;
constexpr double EccentricitySquared = Flattening * (2 - Flattening);
constexpr double ReferenceRadius = 6371.2;

constexpr double Degree = std::numbers::pi / 180;

// Skips blanks, then reads one number; false at the end of the line or on
// anything that is not a number. from_chars ignores the C locale, which the
// window system may have set to the user's.
bool ReadNumber(const char *&p, const char *end, double &value)
{
    while (p < end && (*p == ' ' || *p == '\t'))
        ++p;
    if (p < end && *p == '+')
        ++p;
    const auto [next, error] = std::from_chars(p, end, value);
    if (error != std::errc() || next == p)
        return false;
    p = next;
    return true;
}

bool OnlyBlanks(const char *p, const char *end)
{
    for (; p < end; ++p)
        if (*p != ' ' && *p != '\t' && *p != '\r')
            return false;
    return true;
}

// The fixed factors of the Legendre recursion, worked out once.
struct LegendreFactors {
    // The three-term recursion's factor for P(n, m) from P(n-2, m).
    double k[N + 1][N + 1] = {};
    // Schmidt semi-normalisation of the Gauss-normalised functions.
    double schmidt[N + 1][N + 1] = {};

    LegendreFactors()
    {
        schmidt[0][0] = 1;
        for (int n = 1; n <= N; ++n) {
            schmidt[n][0] = schmidt[n - 1][0] * (2 * n - 1) / n;
            for (int m = 1; m <= n; ++m)
                schmidt[n][m] = schmidt[n][m - 1] * std::sqrt(double((n - m + 1) * (m == 1 ? 2 : 1)) / (n + m));
            for (int m = 0; m <= n; ++m)
                k[n][m] = n > 1 ? double((n - 1) * (n - 1) - m * m) / ((2 * n - 1) * (2 * n - 3)) : 0;
        }
    }
};

// The coefficients at the epoch scaled by the Schmidt factors, so that the
// synthesis can use the plain Gauss-normalised recursion.
struct ScaledModel {
    LegendreFactors factors;
    double epoch = 0;
    double g[N + 1][N + 1] = {}, h[N + 1][N + 1] = {}, gDot[N + 1][N + 1] = {}, hDot[N + 1][N + 1] = {};

    ScaledModel()
    {
        const WmmCoefficients &c = EmbeddedWmmCoefficients();
        epoch = c.epoch;
        for (int n = 1; n <= N; ++n)
            for (int m = 0; m <= n; ++m) {
                const double s = factors.schmidt[n][m];
                g[n][m] = c.g[n][m] * s;
                h[n][m] = c.h[n][m] * s;
                gDot[n][m] = c.gDot[n][m] * s;
                hDot[n][m] = c.hDot[n][m] * s;
            }
    }
};

const ScaledModel &Model()
{
    static const ScaledModel model;
    return model;
}

} // namespace

WmmCoefficients ParseWmmCoefficients(const char *text)
{
    WmmCoefficients result;
    bool seen[N + 1][N + 1] = {};
    const char *p = text;
    const char *const textEnd = text + std::strlen(text);
    bool header = true, closed = false;
    while (p < textEnd && !closed) {
        const char *lineEnd = static_cast<const char *>(std::memchr(p, '\n', textEnd - p));
        if (!lineEnd)
            lineEnd = textEnd;
        const char *q = p;
        if (header) {
            if (!ReadNumber(q, lineEnd, result.epoch))
                return result;
            header = false;
        } else if (OnlyBlanks(q, lineEnd)) {
            // blank lines are allowed
        } else if (std::strncmp(q + std::strspn(q, " \t"), "9999", 4) == 0) {
            closed = true; // the line of nines that ends the table
        } else {
            double values[6];
            for (double &value : values)
                if (!ReadNumber(q, lineEnd, value))
                    return result;
            if (!OnlyBlanks(q, lineEnd))
                return result;
            const double n = values[0], m = values[1];
            if (n != std::floor(n) || m != std::floor(m) || n < 1 || n > N || m < 0 || m > n)
                return result;
            const int in = int(n), im = int(m);
            if (seen[in][im])
                return result;
            seen[in][im] = true;
            result.g[in][im] = values[2];
            result.h[in][im] = values[3];
            result.gDot[in][im] = values[4];
            result.hDot[in][im] = values[5];
            ++result.rows;
        }
        p = lineEnd + 1;
    }
    bool complete = !header;
    for (int n = 1; n <= N; ++n)
        for (int m = 0; m <= n; ++m)
            complete = complete && seen[n][m];
    result.valid = complete;
    return result;
}

const WmmCoefficients &EmbeddedWmmCoefficients()
{
    static const WmmCoefficients coefficients = ParseWmmCoefficients(WmmCofText);
    return coefficients;
}

bool MagneticModelCovers(double decimalYear)
{
    const double epoch = Model().epoch;
    return decimalYear >= epoch && decimalYear < epoch + 5;
}

MagneticField ComputeMagneticField(double latitudeDeg, double longitudeDeg, double heightKm, double decimalYear)
{
    const ScaledModel &model = Model();
    const double dt = decimalYear - model.epoch;

    // Geodetic to geocentric spherical coordinates.
    const double phi = latitudeDeg * Degree;
    const double lambda = longitudeDeg * Degree;
    const double sinPhi = std::sin(phi), cosPhi = std::cos(phi);
    const double rc = SemiMajorAxis / std::sqrt(1 - EccentricitySquared * sinPhi * sinPhi);
    const double p = (rc + heightKm) * cosPhi;
    const double z = (rc * (1 - EccentricitySquared) + heightKm) * sinPhi;
    const double r = std::hypot(p, z);
    // The geocentric colatitude's cosine and sine.
    const double cosTheta = z / r;
    const double sinTheta = p / r;

    // cos(m lambda) and sin(m lambda) by the angle-sum recursion.
    double cosM[N + 1], sinM[N + 1];
    cosM[0] = 1;
    sinM[0] = 0;
    cosM[1] = std::cos(lambda);
    sinM[1] = std::sin(lambda);
    for (int m = 2; m <= N; ++m) {
        cosM[m] = cosM[m - 1] * cosM[1] - sinM[m - 1] * sinM[1];
        sinM[m] = sinM[m - 1] * cosM[1] + cosM[m - 1] * sinM[1];
    }

    // Gauss-normalised P(n, m), its derivative by the colatitude, and
    // P(n, m) / sin(theta) for m >= 1, which stays finite at the poles.
    double pnm[N + 1][N + 1], dpnm[N + 1][N + 1], qnm[N + 1][N + 1];
    pnm[0][0] = 1;
    dpnm[0][0] = 0;
    for (int n = 1; n <= N; ++n) {
        pnm[n][n] = sinTheta * pnm[n - 1][n - 1];
        dpnm[n][n] = sinTheta * dpnm[n - 1][n - 1] + cosTheta * pnm[n - 1][n - 1];
        qnm[n][n] = pnm[n - 1][n - 1];
        for (int m = 0; m < n; ++m) {
            const double k = model.factors.k[n][m];
            const bool two = n - 2 >= m;
            pnm[n][m] = cosTheta * pnm[n - 1][m] - (two ? k * pnm[n - 2][m] : 0);
            dpnm[n][m] = cosTheta * dpnm[n - 1][m] - sinTheta * pnm[n - 1][m] - (two ? k * dpnm[n - 2][m] : 0);
            if (m >= 1)
                qnm[n][m] = cosTheta * qnm[n - 1][m] - (two ? k * qnm[n - 2][m] : 0);
        }
    }

    // Field components in the geocentric frame: north, east and down.
    double xs = 0, ys = 0, zs = 0;
    const double ratio = ReferenceRadius / r;
    double power = ratio * ratio; // (a/r)^(n+2)
    for (int n = 1; n <= N; ++n) {
        power *= ratio;
        double sx = 0, sy = 0, sz = 0;
        for (int m = 0; m <= n; ++m) {
            const double g = model.g[n][m] + dt * model.gDot[n][m];
            const double h = model.h[n][m] + dt * model.hDot[n][m];
            const double along = g * cosM[m] + h * sinM[m];
            sx += along * dpnm[n][m];
            sz += along * pnm[n][m];
            if (m >= 1)
                sy += m * (g * sinM[m] - h * cosM[m]) * qnm[n][m];
        }
        xs += power * sx;
        ys += power * sy;
        zs -= (n + 1) * power * sz;
    }
    // Turn from the geocentric to the geodetic frame.
    const double psi = std::asin(cosTheta) - phi;
    const double x = xs * std::cos(psi) - zs * std::sin(psi);
    const double y = ys;
    const double zd = xs * std::sin(psi) + zs * std::cos(psi);

    const double horizontal = std::hypot(x, y);
    MagneticField field;
    field.declination = std::atan2(y, x) / Degree;
    field.inclination = std::atan2(zd, horizontal) / Degree;
    field.totalIntensity = std::hypot(horizontal, zd);
    return field;
}
