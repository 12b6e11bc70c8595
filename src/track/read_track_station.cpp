#include <sys/stat.h>

#include <cerrno>
#include <string>
#include <vector>

#include "common/constants.h"
#include "common/files.h"
#include "common/input_text.h"
#include "common/program_messages.h"
#include "common/station_files.h"
#include "elements/choose_sets.h"
#include "elements/satellites.h"
#include "station/station.h"
#include "timescale/timescale.h"
#include "track/track_run.h"

namespace {

constexpr std::size_t k_optional_file_limit = 1 << 20; // frequencies and horizon

std::string read_input(const char* path, std::size_t limit)
{
    std::string text;
    std::string problem;
    FileIdentity identity;
    if (read_regular_file(path, limit, &text, &problem, &identity) != FileRead::read) {
        refuse("cannot read \"" + std::string(path) + "\": " + problem);
    }
    return text;
}

bool present(const char* path)
{
    struct stat st {};
    return lstat(path, &st) == 0 || errno != ENOENT;
}

} // namespace

TrackStation read_track_station(const TrackOptions& options)
{
    std::string problem;
    TrackStation s;
    s.place = read_station_text(read_input(station_file_name, k_station_file_limit), &problem);
    if (!problem.empty()) {
        refuse(problem);
    }
    s.rows = read_element_text(read_input(element_file_name, k_element_file_limit), &problem);
    if (!problem.empty()) {
        refuse(problem);
    }
    s.place = setup_station(s.place);
    const SatelliteTables& satellites = s.rows;
    s.choice_of_row.assign(k_satellite_rows, options.choices.empty() ? 0 : -1);
    s.radio_of_row.assign(k_satellite_rows, Radio{});
    std::vector<LinkedSatellite> linked;
    for (int row = 0; row < satellites.sat_rows_read; ++row) {
        linked.push_back({satellites.sat_labels[row].name, catalogue_of_entry(satellites.sat_elements[row]), {}});
    }
    for (std::size_t c = 0; c < options.choices.size(); ++c) {
        bool found = false;
        for (int pass = 0; pass < 2 && !found; ++pass) {
            for (int row = 0; row < satellites.sat_rows_read; ++row) {
                long number = 0;
                const long catalogue = parse_catalogue_number(linked[row].catalogue, &number) ? number : -1;
                const bool fits = pass == 0 ? choice_fits(options.choices[c], linked[row].name, catalogue)
                                            : choice_fits_loosely(options.choices[c], linked[row].name);
                if (fits && s.choice_of_row[row] < 0) {
                    s.choice_of_row[row] = static_cast<int>(c);
                    found = true;
                }
            }
        }
        if (!found) {
            refuse("no satellite of kepc.dat is " + quoted_token(options.choices[c]));
        }
    }
    s.has_frequencies = present(frequencies_file_name);
    if (s.has_frequencies) {
        for (const std::string& line : read_links(read_input(frequencies_file_name, k_optional_file_limit), &linked)) {
            s.warnings.push_back(line + "; the line is left out");
        }
    }
    for (std::size_t row = 0; row < linked.size(); ++row) {
        s.radio_of_row[row] = linked[row].radio;
    }
    if (present(horizon_file_name)) {
        for (const std::string& line : read_horizon(read_input(horizon_file_name, k_optional_file_limit), &s.mask)) {
            s.warnings.push_back(line + "; the line is left out");
        }
    }
    gmst_of_base_year(&s.gmst_at_day_0, s.place.base_year);
    return s;
}
