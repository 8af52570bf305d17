// The satellites of circular polarization: the shipped slots and the user's
// marks.
#include "app/polarization_types.h"

#include <algorithm>
#include <cmath>

namespace {

// Kept to tools/satellites.csv, where each slot's polarization has its source.
constexpr int ShippedCircularSlots[] = {
    922,  // 中星9C/9号
    1014, // 中星9B
};

} // namespace

int LongitudeTenths(long double longitude)
{
    const long double tenths = std::round(longitude * 10);
    if (!std::isfinite(tenths) || std::fabs(tenths) > 3600)
        return NoLongitudeTenths;
    return int(tenths);
}

bool ShippedCircular(int longitudeTenths)
{
    return std::find(std::begin(ShippedCircularSlots), std::end(ShippedCircularSlots), longitudeTenths) !=
           std::end(ShippedCircularSlots);
}

bool IsCircular(int longitudeTenths, const std::vector<int> &userMarks)
{
    if (longitudeTenths == NoLongitudeTenths)
        return false;
    return ShippedCircular(longitudeTenths) ||
           std::find(userMarks.begin(), userMarks.end(), longitudeTenths) != userMarks.end();
}
