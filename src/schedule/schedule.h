// The schedule: the state a run starts from, the loop over the satellite
// rows, the passes of one satellite with their lines, and the DX
// distances. orbimond writes it to its file, orbisky draws it, the tests
// read it, through a ScheduleSink.
#pragma once

#include <cstdio>
#include <ctime>
#include <string>

#include <cstdint>

#include "common/run_constants.h"
#include "elements/satellites.h"
#include "schedule/schedule_sink.h"
#include "timescale/timescale_state.h"

// Fill the month table, the constants and the initial values.
//
// Returned: months[12]     JAN (0 days before it) to DEC (334)
//           *working_time  1.0
//
// Notes:
// 1. The tracking, orbit and search state start afresh: orbit_phase and
//    epoch_phase 0, orbit_count 1, every search flag 0. k_pi, k_two_pi,
//    k_deg_to_rad and k_earth_turn_rate come from atan(1.0).
void set_defaults(MonthEntry* months, double* working_time);

// The state a run starts from: set_defaults, with tracking on. The program,
// the tests, the benchmarks and the fuzz targets all begin here.
void start_run();


// The satellite row the schedule loop is working on, 0 to 13.
//
// Owner: write_satellite_schedules counts it.
struct ScheduleLoop {
    std::int16_t sat_index;
};

inline ScheduleLoop schedule_loop{};

inline constexpr std::int16_t& sat_index = schedule_loop.sat_index;

// Why the clock cannot start a schedule on the station's base year, or
// empty: the clock's year must lie in [base year, base year + 50), the only
// years whose two-digit date text reads back and whose day numbers are
// positive.
std::string clock_year_problem(std::time_t instant);

// The first scheduled row whose first rise search can reach back before
// day 1.0 of the base year from start_time, where no date can be written;
// -1 when none can.
int row_reaching_the_year_before(double start_time);

// The start of the schedule: the clock instant through the clock text, as
// a day number (also left in track_time); time_text holds the text.
double read_start_time(std::time_t instant, char* time_text);

// Hand the headings, the notes and the passes of every satellite row to
// the sink, from start_time on.
void write_satellite_schedules(ScheduleSink& sink, double start_time, char* time_text);


// Hand one pass with its line to the sink for every pass of the prepared
// and located satellite from track_time on, while the rise search starts
// before start_time + 3.0.
//
// Given:  sink        where the passes go
//         sat         the element record
//         start_time  the start of the schedule, day number
//         time_text   the 16-character date-text buffer of the schedule
//
// Notes:
// 1. Each pass comes from find_next_pass; after its line the loop steps 15
//    minutes on before the next.
void schedule_passes(ScheduleSink& sink, const SatElements& sat, double start_time, char* time_text);

// The schedule's date text of t in time_text, as the described program's
// day_number_to_text writes it: a time before 1 January of the base year
// has none, and then, as there, tracking_enabled is cleared and error 4
// reported (its pause for Enter included); time_text is left as it was.
void schedule_date_text(double t, char* time_text);

// Append to at the bytes that "%<width>.0lf" writes for v: v rounded to a
// whole number (halves to even, as the formatter rounds), right-aligned;
// returns the end.
char* put_rounded(char* at, double v, int width);

// Greatest distance between two stations that both see a satellite at
// distance radius (km) from the earth's centre: the width of its coverage
// on a sphere of 6378.16 km, km.
double coverage_width(double radius);

// Distance from the station to the far edge of the coverage of a satellite
// seen at elevation_deg and slant range slant (km) at radius (km), km.
double far_edge_distance(double elevation_deg, double slant, double radius);
