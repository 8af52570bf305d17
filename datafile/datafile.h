// The data file Satellite.ini in the current directory: the last site, the
// satellite list and the hand-kept city table.
#pragma once

#include "core/field_limits.h"

#include <string>
#include <vector>

// One satellite as it passes between the table and the file (GBK texts).
struct SatelliteEntry {
    std::string longitude;
    std::string name;
};

// The site as last loaded, looked up or formatted (GBK, zero-terminated).
extern char CityText[SiteTextSize], LongitudeText[SiteTextSize], LatitudeText[SiteTextSize];

// The data file's name, in the current directory.
inline constexpr char DataFileName[] = "Satellite.ini";

// Reads the Location texts into the three buffers and returns the satellites.
std::vector<SatelliteEntry> LoadDataFile();

// Writes the Location texts and replaces the satellite list. Returns true when
// the file was written; on failure the old file is left untouched.
bool SaveDataFile(const std::vector<SatelliteEntry> &rows);

// Looks the name up in the City section. When found, LongitudeText and
// LatitudeText receive its coordinates.
bool ReadCityCoordinates(const char *name);
