// The whole three-day schedule of 14 satellites and one pass search.
#include <benchmark/benchmark.h>

#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "bench_support.h"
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

void run_schedule(benchmark::State& state)
{
    set_up_bundled_schedule();
    clock_instant = start_of_21_january_2018;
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
    set_up_bundled_schedule();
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
