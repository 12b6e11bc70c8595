// The run: defaults, the input files, the schedule.
#pragma once

#include "common/files.h"
#include "common/run_constants.h"
#include "timescale/timescale_state.h"

// The input files as read, so that the schedule is never written over them.
// Owner: read_input_files.
struct InputFiles {
    FileIdentity station_file;
    FileIdentity element_file;
};

inline InputFiles input_files{};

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

// Read the station file and then the element file.
//
// Notes:
// 1. A file that cannot be opened ends the run with its message and status
//    1; a field that does not parse ends it through report_error code 5
//    with a message naming the file, the field and, for the element file,
//    the entry. Nothing has been written at that point.
void read_input_files();

// Write the schedule file: every pass of every satellite over the station
// from the clock reading until three days later.
//
// Notes:
// 1. A clock outside the base year's fifty years, a schedule file that is
//    an input or no regular file, and one that cannot be written end the run
//    through report_error code 5.
// 2. The schedule is written to a temporary file beside it and renamed over
//    the old one when complete and on disk; until then the old file stays as
//    it was, also when the run is interrupted.
void write_schedule();

// The whole run: defaults, input files, station, schedule.
void run_orbimond();

// The command line: -1 when there is none and the run goes on; else the
// exit status after --help or -h (the usage on standard output), --version
// (0), or anything else (a usage line on standard error, 2), nothing read
// or written.
int command_line_status(int argc, char** argv);
