// The Gregorian calendar on whole days, and the forms years are written in.
#pragma once

#include <cstdint>

// True for a leap year of the Gregorian calendar (divisible by 4, not by 100
// unless by 400).
bool is_leap_year(std::int64_t year);

// Days from 1 January 1970 to the given date (month 1 to 12, day 1 on).
std::int64_t days_from_civil(std::int64_t year, int month, int day);

// The date of the day that lies days after 1 January 1970.
void civil_from_days(std::int64_t days, std::int64_t* year, int* month, int* day);

// Years since 1900 from the forms an operator writes a year in: a value
// below 57 is 2000 plus it (26 is 2026), one from 57 to below 1900 is already
// years since 1900 (88 is 1988, 126 is 2026), one from 1900 on is a full
// year (2026).
double years_since_1900(double written);

// The full year of a two-digit year of an element set: 57 to 99 are 19xx,
// 00 to 56 are 20xx.
int full_year_of_two_digits(int yy);
