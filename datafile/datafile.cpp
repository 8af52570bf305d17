// Placeholder until the profile store lands.
#include "datafile/datafile.h"

#include <cstring>

char CityText[20] = "0", LongitudeText[20] = "0", LatitudeText[20] = "0";

std::vector<SatelliteEntry> LoadDataFile() { return {}; }
bool SaveDataFile(const std::vector<SatelliteEntry> &) { return true; }
bool ReadCityCoordinates(const char *) { return false; }
