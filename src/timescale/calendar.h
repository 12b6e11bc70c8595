// The Gregorian calendar on whole days, for the date text and the element
// set converter.
#pragma once

#include <cstdint>

// True for a leap year of the Gregorian calendar (divisible by 4, not by 100
// unless by 400).
bool is_leap_year(std::int64_t year);

// Days from 1 January 1970 to the given date (month 1 to 12, day 1 on).
std::int64_t days_from_civil(std::int64_t year, int month, int day);

// The date of the day that lies days after 1 January 1970.
void civil_from_days(std::int64_t days, std::int64_t* year, int* month, int* day);
