// The string table: the tooltips of the three location fields (numbered like
// the fields) and, later, the help text.
#include "resources/resource_ids.h"
#include "resources/templates.h"

namespace {

const StringEntry Strings[] = {
    {IDC_LONGITUDE, "输入寻星地点的经度，东经为正，西经为负"},
    {IDC_LATITUDE, "输入寻星地点的纬度，北纬为正，南纬为负"},
    {IDC_CITY, "输入县级城市名就能自动查出经纬度，举例：北京，上海..."},
};

} // namespace

const char *FindString(int id)
{
    for (const StringEntry &s : Strings)
        if (s.id == id)
            return s.text;
    return nullptr;
}
