// Pointing a dish by the sun, and the days the sun blinds it: the local days
// on which the sun stands at the dish's bearing, the dish's beam, the texts
// of the pointing view's sun section (GBK) and the sun's path for its sky.
// Moments are Unix seconds; days are the computer's local days.
#pragma once

#include <string>
#include <vector>

enum class DishBand { Ku, C };

// The half angle within which the sun's centre disturbs the dish: the
// half-power beam's half width (half of 70 wavelengths over the diameter,
// in degrees; Ku band at 12 GHz, C band at 4 GHz) and the sun's radius.
double SunOutageHalfAngle(double diameterMetres, DishBand band);
// "Ku", "C".
const char *DishBandName(DishBand band);

// The start of the local day that holds a moment, and of the day after the
// day that starts at dayStart (days of 23 or 25 hours included).
double LocalDayStart(double unixSeconds);
double NextLocalDay(double dayStart);
// The start of a local day by its date.
double LocalDayOf(int year, int month, int day);
// A moment as local time with its offset: "2026-12-21T10:42:15+08:00".
std::string LocalIsoTime(double unixSeconds);

// The first local day, from the one starting at dayStart and at most
// `days` days on, on which the sun stands at the bearing above the horizon.
struct AlignmentDay {
    bool found = false;
    double dayStart = 0;
    std::vector<double> moments;
};
AlignmentDay FindAlignmentDay(double latitudeDeg, double longitudeDeg, double bearingDeg, double dayStart,
                              int days = 366);

// A point of the sun's path in the sky view.
struct SunSkyPoint {
    double bearing, elevation;
    std::string label; // the local time of a marked moment, GBK; empty on the path
};

// The sun's path through a local day, above the horizon, ten minutes apart
// and from the horizon to the horizon.
std::vector<SunSkyPoint> SunPathOfDay(double latitudeDeg, double longitudeDeg, double dayStart);

struct SunSectionInput {
    double latitude = 0, longitude = 0;
    double bearing = 0;            // the dish's true bearing
    double satelliteLongitude = 0; // east positive
    double satelliteElevation = 0; // below zero: no sun outage to tell
    double dayStart = 0;           // the chosen local day
    double today = 0;              // the start of today, to call the chosen day so
    double diameter = 0.6;         // metres
    DishBand band = DishBand::Ku;
};

struct SunSection {
    std::vector<std::string> alignmentLines; // 用太阳对准, GBK
    std::vector<std::string> outageLines;    // 日凌, GBK
    std::vector<SunSkyPoint> path;           // the chosen day's path (SunPathOfDay)
    std::vector<SunSkyPoint> marks;          // the moments of alignment on that day
};
SunSection BuildSunSection(const SunSectionInput &input);
