// Program-wide constants, the month table and the run switches.
//
// Owner: the run control (set_defaults writes the constants and the
// month table once; tracking_enabled is set by the run sequence and the
// schedule loop and cleared by day_number_to_text).
#pragma once

#include <cstdint>

// One month of the calendar: its upper-case abbreviation and the number of
// days of a common year that lie before its first day.
struct MonthEntry {
    char name[4];
    double first_day;
};

extern MonthEntry month_table[12];

// Constants computed once at start from atan(1.0).
extern double k_pi;              // pi
extern double k_two_pi;          // 2 pi
extern double k_deg_to_rad;      // radians per degree
extern double k_earth_turn_rate; // radians the earth turns in one mean solar day

// 1: the orbit computations run; 0: they return at once (a date before the
// base year was met) until the schedule loop sets it again.
extern std::int16_t tracking_enabled;

// The element file's fixed name, "kepc.dat".
extern const char* element_file_name;

// The satellite row the schedule loop is working on, 0 to 13.
extern std::int16_t sat_index;
