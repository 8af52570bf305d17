// Notes beside the location fields that say why a text cannot be used, and
// a note under 计算 while the fields hold another site than the one the
// table shows. They only tell: when the table is calculated does not change.
#pragma once

#include "ui/city_field.h"

// The texts of the notes.
extern const char *const CityMissingNote;
extern const char *const CityAmbiguousNote;
extern const char *const ResultsOutdatedNote;

// Called by the city lookup with what it found (an empty field: nothing
// looked up).
void NoteCityLookup(bool looked, CityFound found);
// Called by the calculation once the summary is written: the site that the
// table now shows.
void NoteSiteShown();
// Whether the site is a city: the city field holds a name that the last
// lookup found in the data file.
bool LocationIsCity();

// Shows the notes that the fields call for now, and removes the others.
void UpdateLocationNotes();
// While held, UpdateLocationNotes does nothing: the window's set-up fills
// the fields one by one and shows the notes once, when all are filled.
void HoldLocationNotes(bool hold);

// Why a coordinate text is no usable value: "" when it is one. what is 经度
// or 纬度, bound 180 or 90.
const char *CoordinateProblem(const char *text, const char *what, int bound);
