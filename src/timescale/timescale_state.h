// The month table of the date text: the calendar's twelve months.
#pragma once

// One month of the calendar: its upper-case abbreviation and the number of
// days of a common year that lie before its first day.
struct MonthEntry {
    char name[4];
    double first_day;
};

// JAN (0 days before it) to DEC (334), in calendar order.
inline constexpr MonthEntry month_table[12] = {
    {"JAN", 0},   {"FEB", 31},  {"MAR", 59},  {"APR", 90},  {"MAY", 120}, {"JUN", 151},
    {"JUL", 181}, {"AUG", 212}, {"SEP", 243}, {"OCT", 273}, {"NOV", 304}, {"DEC", 334},
};
