// Calendar dates as the decimal years the magnetic model takes.
#pragma once

// The year plus the part of it gone by at the start of the given day
// (Gregorian calendar; month 1 to 12, day 1 to 31): 1 January 2026 is 2026.0,
// 2 July 2025 is 2025.5.
double DecimalYear(int year, int month, int day);

// Today's date on this computer, as a decimal year.
double TodayAsDecimalYear();
