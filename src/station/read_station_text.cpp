/*
 * Reads a station description: a label line, then four numbers and two words in a fixed order.
 * Reading stops at the first bad field, with the reason in *problem and a station only partly
 * filled, so callers must look at *problem before using the result. Extra text after the last
 * field is no failure and only leaves a warning in the station.
 */
#include <cmath>
#include <cstdio>

#include "common/calendar.h"
#include "common/constants.h"
#include "common/input_text.h"
#include "station/station.h"

namespace {

// One row of the table of numbers: where the value goes, what messages call it, and its limits,
// both included.
struct NumberField {
    double* value;
    const char* name;
    double least;
    double most;
    const char* unit;
};

// The text after the sixth field, if any: one warning naming the first of it.
std::string warning_about_rest(InputText in, std::string_view schedule_name)
{
    const std::string file = station_file_name;
    const std::size_t line_end = in.text.find_first_of("\r\n", in.pos);
    // Without a line end, npos as the length takes all that is left.
    const std::string_view rest_of_line = in.text.substr(in.pos, line_end == std::string_view::npos ? line_end : line_end - in.pos);
    InputText line{rest_of_line, 0};
    // The rest of the same line is looked at first, through its own InputText, because a word
    // there probably belongs to a file name written with a blank. The later search then starts
    // again from the unchanged in.
    if (const std::string_view same_line = next_token(&line); !same_line.empty()) {
        return file + ": the schedule file name is " + quoted_token(schedule_name) + "; " + quoted_token(same_line) +
               " after it is ignored (a name holds no blanks)";
    }
    if (const std::string_view later = next_token(&in); !later.empty()) {
        return file + ": " + quoted_token(later) + " after the six fields is ignored";
    }
    return "";
}

std::string range_problem(const NumberField& field, std::string_view token)
{
    char range[64];
    // The limits print with up to six significant digits, and snprintf cuts a longer text to fit
    // the buffer.
    std::snprintf(range, sizeof range, "%g to %g %s", field.least, field.most, field.unit);
    return std::string(station_file_name) + ": " + field.name + " " + quoted_token(token) + " lies outside " + range;
}

} // namespace

StationState read_station_text(std::string_view text, std::string* problem)
{
    problem->clear();
    StationState station{};
    // This comes before any parsing, as the reader below works on single bytes. The byte order
    // mark is also removed first, or it would become part of the station name.
    if (looks_like_utf16(text)) {
        *problem = std::string(station_file_name) + ": " + k_utf16_advice;
        return station;
    }
    InputText in{without_byte_order_mark(text), 0};
    read_label_line(&in, station.station_name, 9);

    const std::string file = station_file_name;
    // The rows point into the local station, so parse_decimal writes straight into the result.
    // Their order is the order of the fields in the text.
    const NumberField numbers[4] = {
        {&station.station_lat, "latitude", -k_largest_latitude, k_largest_latitude, "degrees"},
        {&station.station_lon, "longitude", -k_largest_longitude, k_largest_longitude, "degrees"},
        {&station.station_height, "height", k_lowest_station, k_highest_station, "metres"},
        {&station.base_year, "base year", 0.0, k_largest_written_year, ""},
    };
    for (const NumberField& field : numbers) {
        std::string_view token = next_token(&in);
        if (token.empty()) {
            *problem = file + ": the file ends before the " + field.name;
            return station;
        }
        if (!parse_decimal(token, field.value)) {
            *problem = file + ": " + field.name + " " + quoted_token(token) + " is not a number";
            return station;
        }
        // The base year is known by its address and must also be whole: 25.5 differs from its
        // floor and is refused. A NaN is refused too, since it is unequal to itself.
        if (field.value == &station.base_year) {
            if (station.base_year < field.least || station.base_year > field.most || station.base_year != std::floor(station.base_year)) {
                *problem = file + ": base year " + quoted_token(token) +
                           " is not a year (write 26, 126 or 2026 for 2026)";
                return station;
            }
        } else if (!(*field.value >= field.least && *field.value <= field.most)) {
            *problem = range_problem(field, token);
            return station;
        }
    }

    std::string* const words[2] = {&station.station_tz, &station.schedule_file_name};
    const char* const word_names[2] = {"time zone", "schedule file name"};
    for (int i = 0; i < 2; ++i) {
        std::string_view token = next_token(&in);
        if (token.empty()) {
            *problem = file + ": the file ends before the " + word_names[i];
            return station;
        }
        words[i]->assign(token);
    }
    station.station_file_warning = warning_about_rest(in, station.schedule_file_name);
    // The year as typed has to be saved before the next line replaces it with the converted one,
    // so 26 stays 26 here.
    station.base_year_written = station.base_year;
    station.base_year = years_since_1900(station.base_year);
    return station;
}
