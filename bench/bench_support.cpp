/*
 * Builds the scene the benchmarks share: the bundled text is parsed into sets, 14 of them become
 * table rows, and a station is filled in and passed through setup_station.
 */
#include "bench_support.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "convert/element_sets.h"
#include "elements/satellites.h"
#include "run/run.h"
#include "station/station.h"

BenchScene set_up_bundled_schedule()
{
    SatelliteTables satellites{};
    std::ifstream in(ORBIMOND_DATA_DIR "/amateur-2018.tle", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ElementSetFile file;
    read_element_sets(text, "amateur-2018.tle", &file);
    const std::vector<ElementSet>& sets = file.sets;
    satellites.sat_rows_read = 14;
    for (int row = 0; row < 14; ++row) {
        element_set_to_entry(sets[static_cast<std::size_t>(row)], 118, &satellites.sat_elements[row],
                             &satellites.sat_labels[row]);
    }
    StationState station{};
    station.station_lat = 52.0;
    station.station_lon = -5.0;
    station.station_height = 0.0;
    // 118 is 2018 - 1900, the same base year given to element_set_to_entry, so epochs and station
    // times count days from one origin.
    station.base_year = 118;
    station.station_tz = "UTC0";
    return {setup_station(station), satellites};
}
