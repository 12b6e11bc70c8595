// orbimond's program: its input files, its schedule file and its console,
// over the schedule (schedule/schedule.h).
#pragma once

#include <cstdio>

#include "common/files.h"
#include "schedule/schedule.h"
#include "schedule/schedule_sink.h"

// The input files as read, so that the schedule is never written over them.
struct InputFiles {
    FileIdentity station_file;
    FileIdentity element_file;
};

// What orbimond reads: the station, the satellite tables and the files
// they came from.
struct OrbimondInput {
    StationState station;
    SatelliteTables satellites;
    InputFiles files;
};

// Read the station file and then the element file.
//
// Notes:
// 1. A file that cannot be opened is said with its message, and none is
//    returned: the run ends with status 1. A field that does not parse ends
//    it through report_error code 5 with a message naming the file, the
//    field and, for the element file, the entry. Nothing has been written
//    at that point.
std::optional<OrbimondInput> read_input_files();

// Write the schedule file: every pass of every satellite over the station
// from now, the clock's reading, until three days later.
//
// Notes:
// 1. A clock outside the base year's fifty years, a schedule file that is
//    an input or no regular file, and one that cannot be written end the run
//    through report_error code 5.
// 2. The schedule is written to a temporary file beside it and renamed over
//    the old one when complete and on disk; until then the old file stays as
//    it was, also when the run is interrupted.
void write_schedule(const OrbimondInput& input, std::time_t now, GapCheck gap_check = find_skipped_pass);

// The whole run: defaults, input files, station, schedule from now, the
// clock's reading. Returns the exit status.
int run_orbimond(std::time_t now);

// The program's sink: the schedule file, and the console (age notes on
// standard error, refusals through report_error).
class FileSink : public ScheduleSink {
public:
    explicit FileSink(std::FILE* out) : out_(out) {}
    void begin(const StationState&, double) override {}
    void heading(int row, const SatLabel& label, const SatElements& sat, std::string_view lines) override;
    void age_note(int row, const std::string& note) override;
    void refusal(int row, int code, const std::string& message) override;
    void pass(const SatElements& sat, const OrbitState& prepared, const SchedulePass& pass,
              std::string_view line) override;

private:
    std::FILE* out_;
};

// The schedule loop through the program's sink: the schedule to out, the
// notes and refusals to the console.
void write_satellite_schedules(std::FILE* out, const StationState& place, const SatelliteTables& rows,
                               double start_time, char* time_text, GapCheck gap_check = find_skipped_pass);

// The command line: -1 when there is none and the run goes on; else the
// exit status after --help or -h (the usage on standard output), --version
// (0), or anything else (a usage line on standard error, 2), nothing read
// or written.
int command_line_status(int argc, char** argv);
