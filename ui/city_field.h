// What the city field does beyond the exact lookup: the suggestions while
// the user types, and finding the place meant by a name that is not a key
// as it stands.
#pragma once

#include <string>
#include <vector>

// The suggestions for the city field's text: the completion list of the
// City keys (at most a hundred of them).
void CitySuggestions(const char *typed, std::vector<std::string> &suggestions);

enum class CityFound {
    Exact,     // the name is a key
    Resolved,  // the name stands for exactly one place
    Ambiguous, // the name may stand for several places
    Missing,   // nothing fits
};

// Looks the name up as the lookup does; when it is not a key, the one place
// it stands for is looked up instead. Exact and Resolved leave the place's
// coordinates in Location; candidates, when given, receives one key per
// place for Ambiguous (and the key used for Resolved).
CityFound FindCity(const char *name, std::vector<std::string> *candidates = nullptr);

// True when the name finds a place (Exact or Resolved), so that a
// calculation can use it as it stands.
bool CityNameFindsPlace(const char *name);
