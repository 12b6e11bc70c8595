#include <cmath>

#include "common/calendar.h"
#include "common/constants.h"
#include "common/input_text.h"
#include "station/station.h"

void read_station_text(std::string_view text, std::string* problem)
{
    problem->clear();
    InputText in{text, 0};
    read_label_line(&in, station_name, 9);

    const std::string file = station_file_name;
    double* const numbers[4] = {&station_lat, &station_lon, &station_height, &base_year};
    const char* const number_names[4] = {"latitude", "longitude", "height", "base year"};
    for (int i = 0; i < 4; ++i) {
        std::string_view token = next_token(&in);
        if (token.empty()) {
            *problem = file + ": the file ends before the " + number_names[i];
            return;
        }
        if (!parse_decimal(token, numbers[i])) {
            *problem = file + ": " + number_names[i] + " " + quoted_token(token) + " is not a number";
            return;
        }
        if (numbers[i] == &base_year && (base_year < 0.0 || base_year > k_largest_written_year || base_year != std::floor(base_year))) {
            *problem = file + ": base year " + quoted_token(token) +
                       " is not a year (write 26, 126 or 2026 for 2026)";
            return;
        }
    }

    std::string* const words[2] = {&station_tz, &schedule_file_name};
    const char* const word_names[2] = {"time zone", "schedule file name"};
    for (int i = 0; i < 2; ++i) {
        std::string_view token = next_token(&in);
        if (token.empty()) {
            *problem = file + ": the file ends before the " + word_names[i];
            return;
        }
        words[i]->assign(token);
    }
    base_year = years_since_1900(base_year);
}
