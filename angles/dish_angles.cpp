// Placeholder until the exact formulas land.
#include "angles/dish_angles.h"

#include <cstring>

long double SiteLongitude, SiteLatitude;
DishAngleRecord DishAngleTexts;

void ComputeDishAngles(const long double &)
{
    std::strcpy(DishAngleTexts.azimuth, "");
    std::strcpy(DishAngleTexts.elevation, "");
    std::strcpy(DishAngleTexts.polarization, "");
}

long double CosDegrees(long double, bool) { return 0; }
long double SinDegrees(long double, bool) { return 0; }
long double TanDegrees(long double, bool) { return 0; }
long double ArcTanDegrees(long double, bool) { return 0; }
