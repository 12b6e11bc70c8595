// The run: defaults, error reports, the input files, the station set-up and
// the schedule.
#pragma once

#include "run_state.h"

// Fill the month table, the constants and the initial values.
//
// Returned: months[12]     JAN (0 days before it) to DEC (334)
//           *working_time  1.0
//
// Notes:
// 1. Also sets orbit_phase and epoch_phase to 0, orbit_count to 1,
//    start_predicted and coarse_search to 0, and k_pi, k_two_pi,
//    k_deg_to_rad and k_earth_turn_rate from atan(1.0).
void set_defaults(MonthEntry* months, double* working_time);

// Write the numbered message of code to standard output.
//
// Given:  code  0 usage (ends the run, status 0); 1 to 4 a message and a
//               pause for one line of standard input; 5 text (ends the run,
//               status 1)
//         text  the message of code 5
//
// Notes:
// 1. The pause returns at once at the end of standard input.
// 2. Other codes do nothing.
void report_error(int code, const char* text);

// Whether a key is waiting at the console: always 0 here.
//
// Notes:
// 1. On this system a break from the keyboard ends the process at any
//    time, so the search needs no point at which to notice it.
int poll_keyboard();

// Read the station file and then the element file.
//
// Notes:
// 1. A file that cannot be opened ends the run with its message and status
//    1; a field that does not parse ends it through report_error code 5
//    with a message naming the file, the field and, for the element file,
//    the entry. Nothing has been written at that point.
void read_input_files();

// Put the station's zone into the environment and compute the station's
// earth-fixed position and its sines and cosines.
void setup_station();

// Write the schedule file: every pass of every satellite over the station
// from the clock reading until three days later.
//
// Notes:
// 1. A schedule file that cannot be created ends the run through
//    report_error code 5.
void write_schedule();

// The whole run: defaults, input files, station, schedule.
void run_orbimond();
