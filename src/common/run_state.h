// Program-wide constants computed at start, the month table and the run
// switches.
//
// Owner: the run control. set_defaults writes the constants and the month
// table once; tracking_enabled is set by the run sequence and the schedule
// loop and cleared by day_number_to_text; the schedule loop counts
// sat_index.
#pragma once

#include <cstdint>

// One month of the calendar: its upper-case abbreviation and the number of
// days of a common year that lie before its first day.
struct MonthEntry {
    char name[4];
    double first_day;
};

struct RunState {
    MonthEntry month_table[12];

    // Constants computed once at start from atan(1.0).
    double k_pi;              // pi
    double k_two_pi;          // 2 pi
    double k_deg_to_rad;      // radians per degree
    double k_earth_turn_rate; // radians the earth turns in one mean solar day

    // 1: the orbit computations run; 0: they return at once (a date before
    // the base year was met) until the schedule loop sets it again.
    std::int16_t tracking_enabled;

    // The element file's fixed name, "kepc.dat".
    const char* element_file_name;

    // The satellite row the schedule loop is working on, 0 to 13.
    std::int16_t sat_index;
};

inline RunState run_state{};

inline constexpr MonthEntry (&month_table)[12] = run_state.month_table;
inline constexpr double& k_pi = run_state.k_pi;
inline constexpr double& k_two_pi = run_state.k_two_pi;
inline constexpr double& k_deg_to_rad = run_state.k_deg_to_rad;
inline constexpr double& k_earth_turn_rate = run_state.k_earth_turn_rate;
inline constexpr std::int16_t& tracking_enabled = run_state.tracking_enabled;
inline constexpr const char*& element_file_name = run_state.element_file_name;
inline constexpr std::int16_t& sat_index = run_state.sat_index;
