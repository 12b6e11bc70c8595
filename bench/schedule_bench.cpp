// The whole three-day schedule of 14 satellites and one pass search.
#include <benchmark/benchmark.h>

#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "bench_support.h"
#include "elements/satellites.h"
#include "orbit/orbit.h"
#include "run/run.h"
#include "schedule/schedule.h"
#include "search/pass_search.h"
#include "search/search.h"
#include "search/search_state.h"
#include "station/station.h"
#include "timescale/timescale.h"

namespace {

std::time_t start_of_21_january_2018()
{
    return 1516492800; // 2018-01-21 00:00:00 UTC
}

// The whole schedule of the bundled sets, written to /dev/null.
void run_schedule(benchmark::State& state, GapCheck gap_check)
{
    // The scene and the output stream are made once, before the timed loop, so parsing the sets
    // and opening the file are not measured.
    const auto [station, satellites] = set_up_bundled_schedule();
    std::FILE* const out = std::fopen("/dev/null", "w");
    char time_text[16] = {};
    for (auto _ : state) {
        // Both arguments use time_text, but the array is passed as a pointer and read_start_time
        // returns before the schedule starts, so the order of evaluation does not matter. The
        // conversion of the start time is part of the measured work.
        write_satellite_schedules(out, station, satellites, read_start_time(start_of_21_january_2018(), station.base_year, time_text),
                                  time_text, gap_check);
    }
    std::fclose(out);
}

void BM_WholeSchedule(benchmark::State& state)
{
    run_schedule(state, find_skipped_pass);
}

// The gap check without its proofs: every gap stepped.
void BM_WholeScheduleSteppingEveryGap(benchmark::State& state)
{
    run_schedule(state, find_skipped_pass_by_steps);
}

void BM_WholeScheduleWithoutGapCheck(benchmark::State& state)
{
    // A null check lists just what the rise search finds, so the difference from BM_WholeSchedule
    // is the cost of looking for skipped passes.
    run_schedule(state, nullptr);
}

// One rise search of the ISS from below the horizon, predictor included.
void BM_RiseSearch(benchmark::State& state)
{
    const auto [station, satellites] = set_up_bundled_schedule();
    const SatElements& iss = satellites.sat_elements[0];
    double gmst_at_day_0 = 0.0;
    gmst_of_base_year(&gmst_at_day_0, station.base_year);
    SearchWork s{};
    for (auto _ : state) {
        // The search moves track_time, so the tracker part is rebuilt in each iteration; otherwise
        // the next search would start from the rise just found. The assignment replaces only the
        // Tracker base of s.
        static_cast<Tracker&>(s) = tracker_for(iss, station, gmst_at_day_0);
        // Day 21.0 is 21 January 00:00 UTC, the moment the schedule benchmarks start from.
        s.track_time = 21.0;
        prepare_elements(s);
        locate_here(s);
        PassProgress progress{};
        begin_pass_search(s, s.track_time, &progress);
        find_horizon_crossing(s);
        benchmark::DoNotOptimize(s.track_time);
    }
}

} // namespace

BENCHMARK(BM_WholeSchedule)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeScheduleSteppingEveryGap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeScheduleWithoutGapCheck)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RiseSearch)->Unit(benchmark::kMicrosecond);
