// The magnetic model for one point beside a plain but sensible evaluation of
// the same series, done from scratch for each point: the Schmidt factors and
// the Legendre functions by their recursions, the powers of a/r by
// multiplication, one sincos per order for cos/sin(m lambda), and the
// coefficients carried to the date term by term. The model itself keeps the
// fixed factors and the scaled coefficients from one point to the next and
// gets cos/sin(m lambda) by the angle-sum recursion.
//   Model/OnePoint over PlainSeries/OnePoint: the share of a straightforward
//   evaluation's time that the model takes for a point (below 1 is faster).
// The model should stay far under 20 µs a point.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>

#include "geomag/magnetic_model.h"
#include "geomag/wmm_coefficients.h"

namespace {

constexpr int N = WmmMaxDegree;
constexpr double Degree = std::numbers::pi / 180;

MagneticField PlainField(double latitudeDeg, double longitudeDeg, double heightKm, double year)
{
    const WmmCoefficients &c = EmbeddedWmmCoefficients();
    const double a = 6378.137, f = 1 / 298.257223563, e2 = f * (2 - f);
    const double phi = latitudeDeg * Degree, lambda = longitudeDeg * Degree;
    const double rc = a / std::sqrt(1 - e2 * std::sin(phi) * std::sin(phi));
    const double p = (rc + heightKm) * std::cos(phi);
    const double z = (rc * (1 - e2) + heightKm) * std::sin(phi);
    const double r = std::sqrt(p * p + z * z);
    const double phiC = std::asin(z / r);
    const double ct = std::sin(phiC), st = std::cos(phiC);

    // Schmidt semi-normalisation of the Gauss-normalised functions.
    double schmidt[N + 1][N + 1] = {};
    schmidt[0][0] = 1;
    for (int n = 1; n <= N; ++n) {
        schmidt[n][0] = schmidt[n - 1][0] * (2 * n - 1) / n;
        for (int m = 1; m <= n; ++m)
            schmidt[n][m] = schmidt[n][m - 1] * std::sqrt(double((n - m + 1) * (m == 1 ? 2 : 1)) / (n + m));
    }

    double P[N + 1][N + 1] = {}, dP[N + 1][N + 1] = {};
    P[0][0] = 1;
    for (int n = 1; n <= N; ++n)
        for (int m = 0; m <= n; ++m) {
            if (m == n) {
                P[n][n] = st * P[n - 1][n - 1];
                dP[n][n] = st * dP[n - 1][n - 1] + ct * P[n - 1][n - 1];
            } else {
                const double k = n > 1 ? double((n - 1) * (n - 1) - m * m) / ((2 * n - 1) * (2 * n - 3)) : 0;
                const double p2 = n >= m + 2 ? P[n - 2][m] : 0, d2 = n >= m + 2 ? dP[n - 2][m] : 0;
                P[n][m] = ct * P[n - 1][m] - k * p2;
                dP[n][m] = ct * dP[n - 1][m] - st * P[n - 1][m] - k * d2;
            }
        }

    double cm[N + 1], sm[N + 1];
    for (int m = 0; m <= N; ++m)
        sincos(m * lambda, &sm[m], &cm[m]);

    double xs = 0, ys = 0, zs = 0;
    const double ratio = 6371.2 / r;
    double power = ratio * ratio; // (a/r)^(n+2)
    for (int n = 1; n <= N; ++n) {
        power *= ratio;
        for (int m = 0; m <= n; ++m) {
            const double g = (c.g[n][m] + (year - c.epoch) * c.gDot[n][m]) * schmidt[n][m];
            const double h = (c.h[n][m] + (year - c.epoch) * c.hDot[n][m]) * schmidt[n][m];
            xs += power * (g * cm[m] + h * sm[m]) * dP[n][m];
            ys += power * m * (g * sm[m] - h * cm[m]) * P[n][m] / st;
            zs -= (n + 1) * power * (g * cm[m] + h * sm[m]) * P[n][m];
        }
    }
    const double psi = phiC - phi;
    const double x = xs * std::cos(psi) - zs * std::sin(psi);
    const double zd = xs * std::sin(psi) + zs * std::cos(psi);
    const double hor = std::sqrt(x * x + ys * ys);
    return {std::atan2(ys, x) / Degree, std::atan2(zd, hor) / Degree, std::sqrt(hor * hor + zd * zd)};
}

// Both sides must compute the same field, or the comparison means nothing.
void CheckAgreement()
{
    const MagneticField model = ComputeMagneticField(39.9, 116.4, 0.05, 2026.3);
    const MagneticField plain = PlainField(39.9, 116.4, 0.05, 2026.3);
    if (std::fabs(model.declination - plain.declination) > 1e-6 ||
        std::fabs(model.inclination - plain.inclination) > 1e-6 ||
        std::fabs(model.totalIntensity - plain.totalIntensity) > 1e-3) {
        std::fprintf(stderr, "the plain series disagrees: %.6f %.6f %.3f against %.6f %.6f %.3f\n", plain.declination,
                     plain.inclination, plain.totalIntensity, model.declination, model.inclination,
                     model.totalIntensity);
        std::abort();
    }
}

template <MagneticField (*Field)(double, double, double, double)>
void OnePoint(benchmark::State &state)
{
    CheckAgreement();
    double latitude = 39.9, longitude = 116.4;
    for (auto _ : state) {
        const MagneticField field = Field(latitude, longitude, 0.05, 2026.3);
        benchmark::DoNotOptimize(field);
        latitude = latitude > 50 ? 20 : latitude + 0.37; // a fresh point each time
        longitude = longitude > 130 ? 75 : longitude + 0.53;
    }
}

BENCHMARK(OnePoint<ComputeMagneticField>)->Name("Model/OnePoint");
BENCHMARK(OnePoint<PlainField>)->Name("PlainSeries/OnePoint");

} // namespace

BENCHMARK_MAIN();
