// The whole three-day schedule of 14 satellites and one pass search.
#include <benchmark/benchmark.h>

#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "element_sets.h"
#include "input_text.h"
#include "orbit.h"
#include "run.h"
#include "satellites.h"
#include "schedule.h"
#include "search.h"
#include "search_state.h"
#include "station.h"
#include "timescale.h"
#include "tracking_state.h"

namespace {

std::time_t start_of_21_january_2018()
{
    return 1516492800; // 2018-01-21 00:00:00 UTC
}

// The 14 low satellites of the bundled sets over a station at 52 N, the
// schedule written to /dev/null.
void set_up()
{
    std::string text;
    bool opened = false;
    read_whole_file(ORBIMOND_DATA_DIR "/amateur-2018.tle", &text, &opened);
    std::vector<ElementSet> sets;
    std::string problem;
    read_element_sets(text, "amateur-2018.tle", &sets, &problem);
    set_defaults(month_table, &track_time);
    std::memset(sat_elements, 0, sizeof sat_elements);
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
    clock_instant = start_of_21_january_2018;
}

void run_schedule(benchmark::State& state)
{
    set_up();
    for (auto _ : state) {
        coarse_search = 0;
        revolution_done = 0;
        search_direction = 0;
        tracking_enabled = 1;
        write_schedule();
    }
}

void BM_WholeSchedule(benchmark::State& state)
{
    skipped_pass_check = find_skipped_pass;
    run_schedule(state);
}

void BM_WholeScheduleWithoutGapCheck(benchmark::State& state)
{
    skipped_pass_check = nullptr;
    run_schedule(state);
    skipped_pass_check = find_skipped_pass;
}

// One rise search of the ISS from below the horizon, predictor included.
void BM_RiseSearch(benchmark::State& state)
{
    set_up();
    const SatElements& iss = sat_elements[0];
    gmst_of_base_year(&gmst_at_base, base_year);
    search_span_start = 21.0;
    for (auto _ : state) {
        tracking_enabled = 1;
        track_time = 21.0;
        time_step = 0.0;
        prepare_elements(iss);
        locate_satellite(iss, LOCATE_FULL);
        search_direction = 1;
        coarse_search = 0;
        revolution_done = 0;
        find_horizon_crossing(iss);
        benchmark::DoNotOptimize(track_time);
    }
}

} // namespace

BENCHMARK(BM_WholeSchedule)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeScheduleWithoutGapCheck)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RiseSearch)->Unit(benchmark::kMicrosecond);
