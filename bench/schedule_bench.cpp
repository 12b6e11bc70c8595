// The whole three-day schedule of 14 satellites and one pass search.
#include <benchmark/benchmark.h>

#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "bench_support.h"
#include "common/tracking_switch.h"
#include "elements/satellites.h"
#include "orbit/orbit.h"
#include "orbit/tracking_state.h"
#include "run/run.h"
#include "schedule/schedule.h"
#include "search/pass_search.h"
#include "search/search.h"
#include "search/search_state.h"
#include "station/station.h"
#include "timescale/timescale.h"
#include "timescale/timescale_state.h"

namespace {

std::time_t start_of_21_january_2018()
{
    return 1516492800; // 2018-01-21 00:00:00 UTC
}

// The whole schedule of the bundled sets, written to /dev/null.
void run_schedule(benchmark::State& state)
{
    set_up_bundled_schedule();
    std::FILE* const out = std::fopen("/dev/null", "w");
    char time_text[16] = {};
    for (auto _ : state) {
        start_run();
        write_satellite_schedules(out, read_start_time(start_of_21_january_2018(), time_text), time_text);
    }
    std::fclose(out);
}

void BM_WholeSchedule(benchmark::State& state)
{
    skipped_pass_check = find_skipped_pass;
    run_schedule(state);
}

// The gap check without its proofs: every gap stepped.
void BM_WholeScheduleSteppingEveryGap(benchmark::State& state)
{
    skipped_pass_check = find_skipped_pass_by_steps;
    run_schedule(state);
    skipped_pass_check = find_skipped_pass;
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
    for (auto _ : state) {
        tracking_enabled = 1;
        track_time = 21.0;
        prepare_elements(iss);
        locate_here(iss);
        PassProgress progress{};
        begin_pass_search(track_time, &progress);
        find_horizon_crossing(iss);
        benchmark::DoNotOptimize(track_time);
    }
}

} // namespace

BENCHMARK(BM_WholeSchedule)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeScheduleSteppingEveryGap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeScheduleWithoutGapCheck)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RiseSearch)->Unit(benchmark::kMicrosecond);
