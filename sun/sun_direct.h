// The sun's position worked out from the whole series for every moment:
// ERFA's observer chain without the daily nodes that ComputeSunPosition
// keeps. Slower by far; the benchmarks and the tests hold the fast one to it.
#pragma once

#include "sun/sun_position.h"

SunPosition ComputeSunPositionDirect(double latitudeDeg, double longitudeDeg, double unixSeconds);
