// Which satellites transmit in circular polarization, for which the feed
// needs no turn: the slots of the shipped satellite list whose satellites
// are all circular, and the ones the user has marked. A satellite is known
// by its longitude in tenths of a degree, the precision of the shipped list.
#pragma once

#include <vector>

// The longitude in tenths of a degree, rounded; NoLongitudeTenths for a
// value that is no longitude (not finite, or beyond a full turn).
inline constexpr int NoLongitudeTenths = -2147483647 - 1;
int LongitudeTenths(long double longitude);

// True for a slot whose shipped satellites are circular (the household
// direct-broadcast satellites at 92.2 and 101.4 degrees east).
bool ShippedCircular(int longitudeTenths);

// Circular when the shipped list says so or the user has marked the slot.
bool IsCircular(int longitudeTenths, const std::vector<int> &userMarks);
