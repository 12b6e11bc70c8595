#include <ctime>
#include <string>

#include "common/constants.h"
#include "common/tracking_switch.h"
#include "elements/satellites.h"
#include "orbit/orbit.h"
#include "orbit/tracking_state.h"
#include "schedule/schedule.h"
#include "search/search.h"
#include "station/station.h"
#include "timescale/timescale.h"
#include "timescale/timescale_state.h"

int row_reaching_the_year_before(double start_time)
{
    for (int row = 0; row < sat_rows_read; ++row) {
        const SatElements& sat = sat_elements[row];
        std::string reason;
        if (sat_labels[row].name[0] != '.' && elements_refusal(sat, start_time, &reason) == 0 &&
            earliest_rise_search(sat, start_time) < 1.0) {
            return row;
        }
    }
    return -1;
}

std::string clock_year_problem(std::time_t instant)
{
    std::tm fields{};
    if (gmtime_r(&instant, &fields) == nullptr) {
        return "the clock cannot be read as a date";
    }
    const long long clock_year = 1900LL + fields.tm_year;
    const long long base = 1900LL + static_cast<long long>(base_year);
    const std::string years = base_year_as_given();
    if (clock_year < base) {
        return std::string(station_file_name) + ": " + years + " lies after the clock's year " +
               std::to_string(clock_year);
    }
    if (clock_year >= base + k_two_digit_year_window) {
        return std::string(station_file_name) + ": " + years + " lies " + std::to_string(k_two_digit_year_window) +
               " years or more before the clock's year " +
               std::to_string(clock_year) + " (dates carry two-digit years)";
    }
    return "";
}

double read_start_time(std::time_t instant, char* time_text)
{
    format_clock_text(instant, time_text);
    blank_to_zero(time_text);
    text_to_day_number(time_text, &track_time, base_year);
    return track_time;
}

void write_satellite_schedules(ScheduleSink& sink, double start_time, char* time_text)
{
    sink.begin(station, start_time);
    for (sat_index = 0; sat_index < k_satellite_rows; ++sat_index) {
        const SatElements& sat = sat_elements[sat_index];
        track_time = start_time;
        schedule_date_text(track_time, time_text);
        if (sat_index >= sat_rows_read || sat_labels[sat_index].name[0] == '.') {
            continue;
        }
        sink.heading(sat_index, sat_labels[sat_index], sat, "SCHEDULE FOR SATELLITE " + std::string(sat_labels[sat_index].name) + " FROM EPOCH " +
                                    time_text +
                                    "\n  DATE     AOS       MAX         LOS EPOCH       DX/EL        AZ    ORBIT   \n");
        const std::string age = element_age_note(start_time - sat.epoch, true);
        if (!age.empty()) {
            sink.age_note(sat_index, entry_title(sat_index) + ": " + age);
        }
        std::string reason;
        if (const int code = elements_refusal(sat, start_time, &reason); code != 0) {
            sink.refusal(sat_index, code, entry_title(sat_index) + ": " + reason);
            continue;
        }
        tracking_enabled = 1;
        gmst_of_base_year(&gmst_at_base, base_year);
        time_step = 0.0;
        prepare_elements(sat);
        locate_satellite(sat, LOCATE_FULL);
        schedule_passes(sink, sat, start_time, time_text);
    }
}

