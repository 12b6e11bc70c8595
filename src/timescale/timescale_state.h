// The sidereal angle of the base year, and the month table of the date text.
//
// Owner: the schedule loop, which stores gmst_at_base through
// gmst_of_base_year for each satellite it reports (locate_satellite and the
// rise predictor read it); set_defaults fills the month table once, the date
// text reads it.
#pragma once

// One month of the calendar: its upper-case abbreviation and the number of
// days of a common year that lie before its first day.
struct MonthEntry {
    char name[4];
    double first_day;
};

struct TimescaleState {
    double gmst_at_base; // Greenwich mean sidereal angle at day number 0, revolutions in [0, 1)
    MonthEntry month_table[12];
};

inline TimescaleState timescale{};

inline constexpr double& gmst_at_base = timescale.gmst_at_base;
inline constexpr MonthEntry (&month_table)[12] = timescale.month_table;
