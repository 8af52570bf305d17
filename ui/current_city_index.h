// The city search's index of the data file that the window reads, kept
// while the file stays the same.
#pragma once

#include "app/city_index.h"

// The index of the data file the program reads, built on first use and built
// again when the file has changed since (its size, time or identity).
// Returns an empty index when there is no file.
const CityIndex &CurrentCityIndex();
// How many times CurrentCityIndex has read the file so far (for tests).
int CityIndexLoads();
