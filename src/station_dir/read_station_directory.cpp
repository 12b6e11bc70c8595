/*
 * Loads the directory in steps that depend on each other: station, elements, derived geometry,
 * choices, then the optional files and radios. The first problem ends the work and returns what
 * has been filled so far, so a caller must look at *problem before using the result.
 */
#include <string>
#include <vector>

#include "common/constants.h"
#include "common/station_files.h"
#include "station_dir/station_dir.h"
#include "timescale/timescale.h"

StationDirectory read_station_directory(const std::vector<std::string>& choices, std::string* problem)
{
    StationDirectory d;
    std::string text;
    FileIdentity station_identity;
    *problem = read_directory_file(station_file_name, k_station_file_limit, &text, &station_identity);
    if (!problem->empty()) {
        return d;
    }
    d.place = read_station_text(text, problem);
    if (!problem->empty()) {
        return d;
    }
    // Taken before setup_station upper-cases station_tz, since the spelling is lost afterwards.
    d.zone = d.place.station_tz;
    FileIdentity element_identity;
    *problem = read_directory_file(element_file_name, k_element_file_limit, &text, &element_identity);
    if (!problem->empty()) {
        return d;
    }
    d.rows = read_element_text(text, problem);
    if (!problem->empty()) {
        return d;
    }
    d.inputs = {{station_file_name, station_identity}, {element_file_name, element_identity}};
    d.place = setup_station(d.place);
    gmst_of_base_year(&d.gmst_at_day_0, d.place.base_year);
    d.choice_of_row = choice_of_rows(choices, d.rows, problem);
    if (!problem->empty()) {
        return d;
    }
    OptionalFiles optional = read_optional_files(problem);
    if (!problem->empty()) {
        return d;
    }
    d.has_frequencies = optional.has_frequencies;
    d.frequencies = std::move(optional.frequencies);
    d.frequencies_identity = optional.frequencies_identity;
    // Runs also without a frequencies file: the empty text still gives radio_of_row its full size.
    // The text must have been moved into d by now, as it is read from there.
    d.frequency_problems = link_radios(d.frequencies, d.rows, &d.radio_of_row);
    d.mask = std::move(optional.mask);
    d.horizon_problems = std::move(optional.horizon_problems);
    return d;
}
