// Calendar dates as decimal years.
#include "geomag/decimal_year.h"

#include <ctime>

namespace {

bool LeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

} // namespace

double DecimalYear(int year, int month, int day)
{
    static constexpr int DaysBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    if (month < 1)
        month = 1;
    if (month > 12)
        month = 12;
    int dayOfYear = DaysBefore[month - 1] + day - 1;
    if (month > 2 && LeapYear(year))
        ++dayOfYear;
    return year + double(dayOfYear) / (LeapYear(year) ? 366 : 365);
}

double TodayAsDecimalYear()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return DecimalYear(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}
