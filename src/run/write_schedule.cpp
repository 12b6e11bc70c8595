#include <cstdio>
#include <ctime>
#include <string>
#include <utility>

#include "common/constants.h"
#include "common/files.h"
#include "common/input_text.h"
#include "common/report.h"
#include "elements/satellites.h"
#include "run/run.h"
#include "schedule/schedule.h"
#include "station/station.h"
#include "timescale/timescale.h"

namespace {

// The schedule file's name as messages quote it.
std::string quoted_schedule_file()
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
void check_schedule_target()
{
    const std::vector<ReadInput> inputs = {{station_file_name, input_files.station_file},
                                           {element_file_name, input_files.element_file}};
    if (const ReadInput* input = input_under(station.schedule_file_name, inputs); input != nullptr) {
        refuse_schedule_file(quoted_schedule_file() + " named in " + station_file_name + " is the input file " +
                             input->path + "; name another file");
    }
}

// The first rise search of every satellite must stay within the base year:
// before day 1.0 no date can be written.
void check_first_hours(double start_time)
{
    if (const int row = row_reaching_the_year_before(satellites, start_time); row >= 0) {
        const long year = 1900L + static_cast<long>(station.base_year);
        report_error(5, (entry_title(row, satellites.sat_labels[row]) + ": a pass in progress at the start may have risen before 1 January " +
                         std::to_string(year) + ", where " + base_year_as_given(station) + " begins; make " +
                         std::to_string(year - 1) + " the base year, in " + station_file_name +
                         " and for tle2kepc (--base-year " + std::to_string(year - 1) + ")")
                            .c_str());
    }
}

} // namespace

void write_satellite_schedules(std::FILE* out, double start_time, char* time_text)
{
    FileSink sink(out);
    write_satellite_schedules(sink, station, satellites, start_time, time_text);
}

void write_schedule()
{
    const std::time_t instant = clock_instant();
    const std::string clock_problem = clock_year_problem(station, instant);
    if (!clock_problem.empty()) {
        report_error(5, clock_problem.c_str());
    }
    char time_text[16] = {};
    const double start_time = read_start_time(instant, station.base_year, time_text);
    check_first_hours(start_time);
    check_schedule_target();
    Replacement schedule;
    std::string problem;
    if (!begin_replacement(station.schedule_file_name, &schedule, &problem)) {
        refuse_schedule_file("cannot create " + quoted_schedule_file() + ": " + problem);
    }

    write_satellite_schedules(schedule.out, start_time, time_text);

    if (!finish_replacement(&schedule, &problem)) {
        refuse_schedule_file("cannot write " + quoted_schedule_file() + ": " + problem);
    }
}
