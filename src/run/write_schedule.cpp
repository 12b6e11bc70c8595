#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/report.h"
#include "common/run_state.h"
#include "elements/satellites.h"
#include "orbit/orbit.h"
#include "orbit/tracking_state.h"
#include "run/run.h"
#include "run/schedule.h"
#include "station/station.h"
#include "timescale/timescale.h"
#include "timescale/timescale_state.h"

namespace {

void report_file_failure(const char* what)
{
    const std::string message =
        std::string("cannot ") + what + " the schedule file \"" + schedule_file_name + "\": " + std::strerror(errno);
    report_error(5, message.c_str());
}

// The start of the schedule: the clock reading through the clock text.
double read_start_time(char* time_text)
{
    format_clock_text(clock_instant(), time_text);
    blank_to_zero(time_text);
    text_to_day_number(time_text, &track_time, base_year);
    return track_time;
}

} // namespace

void write_schedule()
{
    std::FILE* out = std::fopen(schedule_file_name.c_str(), "w");
    if (out == nullptr) {
        report_file_failure("create");
    }
    char time_text[16] = {};
    const double start_time = read_start_time(time_text);

    for (sat_index = 0; sat_index < k_satellite_rows; ++sat_index) {
        const SatElements& sat = sat_elements[sat_index];
        track_time = start_time;
        day_number_to_text(track_time, base_year, time_text);
        if (sat_index >= sat_rows_read || sat_labels[sat_index].name[0] == '.') {
            continue;
        }
        std::fprintf(out, "SCHEDULE FOR SATELLITE %s FROM EPOCH %s\n", sat_labels[sat_index].name, time_text);
        std::fputs("  DATE     AOS       MAX         LOS EPOCH       DX/EL        AZ    ORBIT   \n", out);
        if (!elements_in_model(sat, start_time)) {
            continue;
        }
        tracking_enabled = 1;
        gmst_of_base_year(&gmst_at_base, base_year);
        time_step = 0.0;
        prepare_elements(sat);
        locate_satellite(sat, LOCATE_FULL);
        schedule_passes(out, sat, start_time, time_text);
    }

    if (std::ferror(out) != 0) {
        report_file_failure("write");
    }
    if (std::fclose(out) != 0) {
        report_file_failure("write");
    }
}
