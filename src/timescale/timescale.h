// Day numbers, sidereal time and the date text.
//
// A day number counts days of UT from 00:00 UT of day 0 of the base year
// (the day before 1 January), so that 1.0 is 1 January 00:00 UT.
// The date text is 14 characters, DDMMMYY HHMMSS in UT, held in a caller's
// buffer of 16 characters.
#pragma once

#include <ctime>

// Sidereal angle at 00:00 UT of day 0 of the base year.
//
// Given:  year   base year, years since 1900 (0 is 1900)
// Returned: *angle  Greenwich mean sidereal angle, revolutions in [0, 1)
//
// Notes:
// 1. The day count D = JD - 1720994.5 of 00:00 UT on 31 December of the year
//    before is built from the Julian-calendar year count and the Gregorian
//    century rule.
// 2. The angle is the IAU 1982 expression for GMST at 0h UT, in revolutions,
//    reduced to its fraction.
void gmst_of_base_year(double* angle, double year);

// Format a day number as the date text.
//
// Given:  t     day number
//         year  base year, years since 1900
// Returned: date_text  DDMMMYY HHMMSS and two terminators (16 characters)
//
// Notes:
// 1. The date follows the Gregorian calendar from floor(t); the time of day
//    comes from t - floor(t) with 5e-07 day added and is cut, never rounded,
//    so a fraction of 0.9999995 or more reads as hour 24 of the same date.
// 2. YY is the year since 1900 modulo 100, always two digits.
// 3. t below 1.0 (before the base year), or beyond any calendar, has no
//    date text: false, date_text untouched. The schedule reports that as
//    its error 4 (schedule_date_text); a formatter says only that it could
//    not.
bool day_number_to_text(double t, double year, char* date_text);

// Convert the date text to a day number.
//
// Given:  date_text  DDMMMYY HHMMSS (letters from position 2 on are upper-cased in place)
//         year       base year, years since 1900
// Returned: *day_number  the day number; untouched when the text is rejected,
//           and then false
//
// Notes:
// 1. The text is rejected when positions 2-4 name no month or a digit
//    position holds anything but a digit. Fields are not range-checked.
// 2. YY means the year since 1900 congruent to YY modulo 100 that lies in
//    [year - 50, year + 50). Days follow the Gregorian calendar.
bool text_to_day_number(char* date_text, double* day_number, double year);

// Replace a blank at positions 0, 8, 10 and 12 of the date text by '0'.
void blank_to_zero(char* date_text);

// Write the clock reading, broken down into UTC, as the clock text
// "%2d%s%02d %2d%2d%2d" (day, month name, year since 1900 modulo 100, hour,
// minute, second) into the 16-character buffer date_text.
void format_clock_text(std::time_t instant, char* date_text);

// ---- Unix time ----
// Unix time counts seconds of UT from 1970-01-01 00:00 without leap
// seconds, as day numbers count days.

// The day number of a Unix time, on base year (years since 1900).
double day_number_of_unix(double unix_seconds, double year);

// The Unix time of a day number, on base year.
double unix_of_day_number(double t, double year);

// The Unix second that the date text of a day number names (the
// schedule's time to the second, cut as the text cuts it), on base year;
// 0 for a day number without a date text (before the base year).
std::time_t instant_of(double t, double year);
