// The city field's suggestions and the places of shortened or qualified
// names, over the City keys of the data file.
#include "ui/city_field.h"

#include "app/city_completer.h"
#include "app/place_resolution.h"
#include "datafile/datafile.h"
#include "platform/control_note.h"
#include "resources/resource_ids.h"
#include "ui/current_city_index.h"
#include "ui/main_dialog.h"

#include <memory>

namespace {

constexpr std::size_t MostSuggestions = 100;

} // namespace

void CitySuggestions(const char *typed, std::vector<std::string> &suggestions)
{
    // One completer for the field, started afresh whenever the file is read
    // again (its keys may have changed).
    static std::unique_ptr<CityCompleter> completer;
    static int loadsSeen = -1;
    const CityIndex &index = CurrentCityIndex();
    if (!completer || loadsSeen != CityIndexLoads()) {
        completer = std::make_unique<CityCompleter>(index);
        loadsSeen = CityIndexLoads();
    }
    suggestions.clear();
    for (const CityMatch &m : completer->Complete(typed ? typed : "")) {
        if (suggestions.size() == MostSuggestions)
            break;
        suggestions.emplace_back(index.Name(m.key));
    }
    // The list about to open says more than a note that the name is not
    // (yet) found.
    if (!suggestions.empty())
        SetControlNote(GetDlgItem(MainWindow, IDC_CITY), "", NotePlace::LeftOf);
}

CityFound FindCity(const char *name, std::vector<std::string> *candidates)
{
    if (candidates)
        candidates->clear();
    if (ReadCityCoordinates(name, Location))
        return CityFound::Exact;
    if (!name || !*name)
        return CityFound::Missing;
    const CityIndex &index = CurrentCityIndex();
    const PlaceResolution r = ResolvePlace(index, name);
    if (candidates)
        for (int key : r.places)
            candidates->emplace_back(index.Name(key));
    if (r.places.size() == 1 && ReadCityCoordinates(std::string(index.Name(r.places[0])).c_str(), Location))
        return CityFound::Resolved;
    return r.places.empty() ? CityFound::Missing : CityFound::Ambiguous;
}

bool CityNameFindsPlace(const char *name)
{
    const CityFound found = FindCity(name);
    return found == CityFound::Exact || found == CityFound::Resolved;
}
