#include "bench_support.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "convert/element_sets.h"
#include "elements/satellites.h"
#include "run/run.h"
#include "station/station.h"

void set_up_bundled_schedule()
{
    std::ifstream in(ORBIMOND_DATA_DIR "/amateur-2018.tle", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ElementSetFile file;
    read_element_sets(text, "amateur-2018.tle", &file);
    const std::vector<ElementSet>& sets = file.sets;
    start_run();
    sat_rows_read = 14;
    for (int row = 0; row < 14; ++row) {
        element_set_to_entry(sets[static_cast<std::size_t>(row)], 118, &sat_elements[row], &sat_labels[row]);
    }
    station_lat = 52.0;
    station_lon = -5.0;
    station_height = 0.0;
    base_year = 118;
    station_tz = "UTC0";
    setup_station();
}
