/*
 * Settles the start of a schedule and runs the loop that feeds each listed satellite row to a
 * sink. schedule_start_problem has to succeed first: it fills the start time and the date text
 * that write_satellite_schedules takes. The loop shares one search and one text buffer among all
 * rows, so what one row leaves in them is met by the next.
 */
#include <ctime>
#include <string>

#include "common/constants.h"
#include "common/report.h"
#include "elements/satellites.h"
#include "orbit/orbit.h"
#include "schedule/schedule.h"
#include "search/pass_search.h"
#include "search/search.h"
#include "station/station.h"
#include "timescale/timescale.h"

int row_reaching_the_year_before(const SatelliteTables& rows, double start_time)
{
    for (int row = 0; row < rows.sat_rows_read; ++row) {
        const SatElements& sat = rows.sat_elements[row];
        std::string reason;
        // The same rows are passed over as in the schedule loop, hidden names and refused
        // elements, since they are never searched. The refusal test comes first, so the reach is
        // computed only for accepted elements. A start at day 1.2 with a reach of 0.5 days gives
        // 0.7, and the row is returned.
        if (rows.sat_labels[row].name[0] != '.' && elements_refusal(sat, start_time, &reason) == 0 &&
            earliest_rise_search(sat, start_time) < 1.0) {
            return row;
        }
    }
    return -1;
}

std::string clock_year_problem(const StationState& place, std::time_t instant)
{
    std::tm fields{};
    if (gmtime_r(&instant, &fields) == nullptr) {
        return "the clock cannot be read as a date";
    }
    // tm_year and base_year both count from 1900, so a base_year of 124 stands for 2024. The
    // clock's year is taken in UTC.
    const long long clock_year = 1900LL + fields.tm_year;
    const long long base = 1900LL + static_cast<long long>(place.base_year);
    const std::string years = base_year_as_given(place);
    if (clock_year < base) {
        return std::string(station_file_name) + ": " + years + " lies after the clock's year " +
               std::to_string(clock_year);
    }
    // With a window of 50 and base year 2020, 2069 is accepted and 2070 refused.
    if (clock_year >= base + k_two_digit_year_window) {
        return std::string(station_file_name) + ": " + years + " lies " + std::to_string(k_two_digit_year_window) +
               " years or more before the clock's year " +
               std::to_string(clock_year) + " (dates carry two-digit years)";
    }
    return "";
}

// The start is read back from the clock's text, not computed from the instant, so it is exactly
// the moment that text shows. Blanks become zeros before the text is parsed.
double read_start_time(std::time_t instant, double year, char* time_text)
{
    format_clock_text(instant, time_text);
    blank_to_zero(time_text);
    double start_time = 0.0;
    text_to_day_number(time_text, &start_time, year);
    return start_time;
}

std::string schedule_start_problem(const StationState& place, const SatelliteTables& rows, std::time_t instant,
                                   double* start_time, char* time_text)
{
    // Checked before the start is computed, because the two-digit year in the text reads back
    // correctly only inside the window. On this return the outputs are untouched.
    if (std::string problem = clock_year_problem(place, instant); !problem.empty()) {
        return problem;
    }
    *start_time = read_start_time(instant, place.base_year, time_text);
    // The first rise search of every satellite must stay within the base
    // year: before day 1.0 no date can be written.
    if (const int row = row_reaching_the_year_before(rows, *start_time); row >= 0) {
        const long year = 1900L + static_cast<long>(place.base_year);
        return entry_title(row, rows.sat_labels[row]) + ": a pass in progress at the start may have risen before 1 January " +
               std::to_string(year) + ", where " + base_year_as_given(place) + " begins; make " +
               std::to_string(year - 1) + " the base year, in " + station_file_name + " and for tle2kepc (--base-year " +
               std::to_string(year - 1) + ")";
    }
    return "";
}

void write_satellite_schedules(ScheduleSink& sink, const StationState& place, const SatelliteTables& rows,
                               double start_time, char* time_text, GapCheck gap_check)
{
    sink.begin(place, start_time);
    double gmst_at_day_0 = 0.0;
    gmst_of_base_year(&gmst_at_day_0, place.base_year);
    // Declared outside the loop because flags carry over between satellites; one search per row,
    // or another row order, could change the passes found.
    PassSearch search(gap_check);
    for (int sat_index = 0; sat_index < k_satellite_rows; ++sat_index) {
        const SatElements& sat = rows.sat_elements[sat_index];
        const SatLabel& label = rows.sat_labels[sat_index];
        // Made anew for each row because schedule_passes leaves the dates of its last line in the
        // buffer. Error 4 does not end the run: the loop goes on with the text as it was.
        if (!schedule_date_text(start_time, place.base_year, time_text)) {
            report_error(4, "");
        }
        if (sat_index >= rows.sat_rows_read || label.name[0] == '.') {
            continue;
        }
        sink.heading(sat_index, label, sat,
                     "SCHEDULE FOR SATELLITE " + std::string(label.name) + " FROM EPOCH " + time_text +
                         "\n  DATE     AOS       MAX         LOS EPOCH       DX/EL        AZ    ORBIT   \n");
        // Age in days at the start, not at the present moment: start 120.5 and epoch 100.0 give
        // 20.5, and an epoch after the start gives a negative age.
        const std::string age = element_age_note(start_time - sat.epoch, true);
        if (!age.empty()) {
            sink.age_note(sat_index, entry_title(sat_index, label) + ": " + age);
        }
        std::string reason;
        // Comes after the heading and the age note, so a refused row still shows both, and the
        // search is never begun on its elements.
        if (const int code = elements_refusal(sat, start_time, &reason); code != 0) {
            sink.refusal(sat_index, code, entry_title(sat_index, label) + ": " + reason);
            continue;
        }
        // Must precede schedule_passes, which asks this search for passes straight away.
        search.begin(sat, place, gmst_at_day_0, start_time);
        schedule_passes(sink, search, sat_index, sat, place.base_year, time_text);
    }
}
