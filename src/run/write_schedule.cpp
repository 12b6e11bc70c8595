/*
 * Writes the satellite schedule to the file the station names. The start is settled and the target
 * checked before the replacement is begun, so a refused run has not started on the schedule file.
 * The rows then go through a FileSink into the replacement's stream, and finishing the replacement
 * is the last step that can fail. Failures found here are reported with code 5, which ends the
 * run, so the steps carry no error result back to the caller.
 */
#include <cstdio>
#include <ctime>
#include <string>
#include <utility>

#include "common/constants.h"
#include "common/files.h"
#include "common/input_text.h"
#include "common/program_messages.h"
#include "common/report.h"
#include "common/station_files.h"
#include "elements/satellites.h"
#include "run/run.h"
#include "schedule/schedule.h"
#include "station/station.h"
#include "timescale/timescale.h"

namespace {

// The schedule file's name as messages quote it.
std::string quoted_schedule_file(const StationState& station)
{
    return "the schedule file \"" + masked_text(station.schedule_file_name) + "\"";
}

[[noreturn]] void refuse_schedule_file(const std::string& message)
{
    report_error(5, message.c_str());
    std::abort(); // report_error ends the run for code 5
}

// The schedule may be written neither over an input nor over anything but
// a regular file. An input is recognised by its identity as read and by
// its path, so that one replaced by a rename since it was read is still
// recognised.
void check_schedule_target(const OrbimondInput& input)
{
    const StationState& station = input.station;
    const std::vector<ReadInput> inputs = {{station_file_name, input.files.station_file},
                                           {element_file_name, input.files.element_file}};
    // A match yields the input's own path, which the message quotes because it may be spelled
    // differently from the schedule name.
    if (const ReadInput* input = input_under(station.schedule_file_name, inputs); input != nullptr) {
        refuse_schedule_file(quoted_schedule_file(station) + " named in " + station_file_name + " is the input file " +
                             input->path + "; name another file");
    }
    if (const std::string file = station_file_under(station.schedule_file_name, ""); !file.empty()) {
        refuse_schedule_file(quoted_schedule_file(station) + " named in " + station_file_name + " is the station's file " +
                             file + "; name another file");
    }
    // A Refusal is caught here so that it ends the run with code 5 like the other refusals of the
    // target.
    try {
        refuse_during_a_refresh({station.schedule_file_name});
    } catch (const Refusal& refusal) {
        refuse_schedule_file(refusal.message);
    }
}

} // namespace

// Overload for a plain stream: it only wraps out in a sink, and time_text is overwritten with each
// date made on the way.
void write_satellite_schedules(std::FILE* out, const StationState& place, const SatelliteTables& rows,
                               double start_time, char* time_text, GapCheck gap_check)
{
    FileSink sink(out);
    write_satellite_schedules(sink, place, rows, start_time, time_text, gap_check);
}

void write_schedule(const OrbimondInput& input, std::time_t now, GapCheck gap_check)
{
    const StationState& station = input.station;
    // One buffer for all date texts: the pass lines take the date from its first 7 characters and
    // the time from offset 8 on.
    char time_text[16] = {};
    double start_time = 0.0;
    const std::string problem_at_start = schedule_start_problem(station, input.satellites, now, &start_time,
                                                                time_text);
    if (!problem_at_start.empty()) {
        // Does not return for code 5, so from here on start_time and time_text hold a usable
        // start.
        report_error(5, problem_at_start.c_str());
    }
    check_schedule_target(input);
    Replacement schedule;
    std::string problem;
    if (!begin_replacement(station.schedule_file_name, &schedule, &problem)) {
        refuse_schedule_file("cannot create " + quoted_schedule_file(station) + ": " + problem);
    }

    write_satellite_schedules(schedule.out, station, input.satellites, start_time, time_text, gap_check);

    if (!finish_replacement(&schedule, &problem)) {
        refuse_schedule_file("cannot write " + quoted_schedule_file(station) + ": " + problem);
    }
}
