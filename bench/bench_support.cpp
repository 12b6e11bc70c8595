#include "bench_support.h"

#include <string>
#include <vector>

#include "element_sets.h"
#include "input_text.h"
#include "run.h"
#include "satellites.h"
#include "station.h"
#include "tracking_state.h"

void set_up_bundled_schedule()
{
    std::string text;
    bool opened = false;
    read_whole_file(ORBIMOND_DATA_DIR "/amateur-2018.tle", &text, &opened);
    std::vector<ElementSet> sets;
    std::string problem;
    read_element_sets(text, "amateur-2018.tle", &sets, &problem);
    set_defaults(month_table, &track_time);
    tracking_enabled = 1;
    sat_rows_read = 14;
    for (int row = 0; row < 14; ++row) {
        element_set_to_entry(sets[static_cast<std::size_t>(row)], 118, &sat_elements[row], &sat_labels[row]);
    }
    station_lat = 52.0;
    station_lon = -5.0;
    station_height = 0.0;
    base_year = 118;
    station_tz = "UTC0";
    schedule_file_name = "/dev/null";
    setup_station();
}
