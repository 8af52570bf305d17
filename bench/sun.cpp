// The sun model beside plain ways of doing the same work. One position with
// the daily nodes against the whole series (ERFA's observer chain) at every
// moment: aim under 2 µs. A day's search for the moments the sun stands at
// a bearing against a scan of the day minute by minute: aim under 20 µs. A
// year's sun outages for 66 satellites at one site, from a fresh thread (no
// node kept) and again with the nodes kept, against a scan of the year
// minute by minute: aim under 50 ms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <thread>
#include <vector>

#include "sun/sun_direct.h"
#include "sun/sun_position.h"

namespace {

constexpr double Latitude = 39.9042, Longitude = 116.4074; // Beijing
constexpr double Year2026 = 1767225600, YearSeconds = 365 * 86400.0;
constexpr double Bearing = 198.8; // 中星9号 from Beijing

template <SunPosition (*Position)(double, double, double)>
void OnePosition(benchmark::State &state)
{
    double t = Year2026;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Position(Latitude, Longitude, t));
        t += 37; // moments through the year, as a search visits them
        if (t > Year2026 + YearSeconds)
            t = Year2026;
    }
}
BENCHMARK(OnePosition<ComputeSunPosition>)->Name("Sun/OnePosition");
BENCHMARK(OnePosition<ComputeSunPositionDirect>)->Name("WholeSeries/OnePosition");

void DaySearch(benchmark::State &state)
{
    double day = Year2026;
    for (auto _ : state) {
        benchmark::DoNotOptimize(SunAtBearing(Latitude, Longitude, Bearing, day, day + 86400));
        day = day + 86400 > Year2026 + YearSeconds ? Year2026 : day + 86400;
    }
}
BENCHMARK(DaySearch)->Name("Sun/DaySearch");

// Every minute of the day, and the crossing between two minutes by
// bisection.
std::vector<double> ScanDay(double from)
{
    std::vector<double> moments;
    auto off = [](double t) {
        const double d = std::remainder(ComputeSunPosition(Latitude, Longitude, t).azimuth - Bearing, 360.0);
        return d;
    };
    double a = off(from);
    for (double t = from; t < from + 86400; t += 60) {
        const double b = off(t + 60);
        if ((a < 0) != (b < 0) && std::fabs(a - b) < 180) {
            double lo = t, hi = t + 60;
            while (hi - lo > 0.01) {
                const double mid = (lo + hi) / 2;
                ((off(mid) < 0) == (a < 0) ? lo : hi) = mid;
            }
            if (ComputeSunPosition(Latitude, Longitude, lo).elevation > 0)
                moments.push_back(lo);
        }
        a = b;
    }
    return moments;
}

void DayScan(benchmark::State &state)
{
    double day = Year2026;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ScanDay(day));
        day = day + 86400 > Year2026 + YearSeconds ? Year2026 : day + 86400;
    }
}
BENCHMARK(DayScan)->Name("MinuteScan/DaySearch");

constexpr double HalfAngle = 1.73; // a 0.6 m dish on Ku band

std::size_t YearOfOutages()
{
    std::size_t spans = 0;
    for (int i = 0; i < 66; ++i)
        spans += SunOutages(Latitude, Longitude, 60.0 + 1.7 * i, HalfAngle, Year2026, Year2026 + YearSeconds).size();
    return spans;
}

void YearOutagesFresh(benchmark::State &state)
{
    for (auto _ : state) {
        std::size_t spans = 0;
        std::thread([&] { spans = YearOfOutages(); }).join();
        benchmark::DoNotOptimize(spans);
    }
}
BENCHMARK(YearOutagesFresh)->Name("Sun/YearOutages66/Fresh")->Unit(benchmark::kMillisecond);

void YearOutagesKept(benchmark::State &state)
{
    YearOfOutages();
    for (auto _ : state)
        benchmark::DoNotOptimize(YearOfOutages());
}
BENCHMARK(YearOutagesKept)->Name("Sun/YearOutages66/NodesKept")->Unit(benchmark::kMillisecond);

// Every minute of the year, for each satellite, the angle between the sun
// and the satellite (the satellite's direction found once).
void YearScan(benchmark::State &state)
{
    for (auto _ : state) {
        std::size_t minutesWithin = 0;
        for (int i = 0; i < 66; ++i) {
            const double lon = (60.0 + 1.7 * i) * M_PI / 180, phi = Latitude * M_PI / 180;
            const double site[3] = {6378.137 * std::cos(phi) * std::cos(Longitude * M_PI / 180),
                                    6378.137 * std::cos(phi) * std::sin(Longitude * M_PI / 180),
                                    6356.752 * std::sin(phi)};
            const double sat[3] = {42164.17 * std::cos(lon) - site[0], 42164.17 * std::sin(lon) - site[1], -site[2]};
            const double n = std::sqrt(sat[0] * sat[0] + sat[1] * sat[1] + sat[2] * sat[2]);
            const double cosHalf = std::cos(HalfAngle * M_PI / 180);
            // The satellite in the site's east, north and up.
            const double sl = std::sin(Longitude * M_PI / 180), cl = std::cos(Longitude * M_PI / 180);
            const double sp = std::sin(phi), cp = std::cos(phi);
            const double e = (-sl * sat[0] + cl * sat[1]) / n;
            const double no = (-sp * cl * sat[0] - sp * sl * sat[1] + cp * sat[2]) / n;
            const double u = (cp * cl * sat[0] + cp * sl * sat[1] + sp * sat[2]) / n;
            for (double t = Year2026; t < Year2026 + YearSeconds; t += 60) {
                const SunPosition p = ComputeSunPosition(Latitude, Longitude, t);
                const double ch = std::cos(p.elevation * M_PI / 180);
                const double d = ch * std::sin(p.azimuth * M_PI / 180) * e +
                                 ch * std::cos(p.azimuth * M_PI / 180) * no + std::sin(p.elevation * M_PI / 180) * u;
                minutesWithin += d > cosHalf;
            }
        }
        benchmark::DoNotOptimize(minutesWithin);
    }
}
BENCHMARK(YearScan)->Name("MinuteScan/YearOutages66")->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
