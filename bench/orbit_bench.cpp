// The orbit model's inner steps: one preparation, one position in each mode.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "elements/satellites.h"
#include "orbit/orbit.h"
#include "station/station.h"
#include "timescale/timescale.h"

namespace {

// The ISS, half a day after its epoch.
Tracker set_up()
{
    const auto [station, satellites] = set_up_bundled_schedule();
    double gmst_at_day_0 = 0.0;
    gmst_of_base_year(&gmst_at_day_0, station.base_year);
    const SatElements& sat = satellites.sat_elements[0];
    Tracker track = tracker_for(sat, station, gmst_at_day_0);
    // The time must be set before prepare_elements, which works out the orbit at track_time. The
    // full locate that follows leaves a range vector behind, which the look-angle mode needs
    // because it computes no position of its own.
    track.track_time = sat.epoch + 0.5;
    prepare_elements(track);
    locate_satellite(track, LOCATE_FULL);
    return track;
}

void locate_in_mode(benchmark::State& state, LocateMode mode)
{
    Tracker track = set_up();
    // In the modes that advance, each call moves the satellite 1e-5 day, or 0.864 s, so 100,000
    // iterations cover one day of motion rather than repeating one position.
    track.time_step = 1e-5;
    for (auto _ : state) {
        locate_satellite(track, mode);
        benchmark::DoNotOptimize(track.horizon_dot);
    }
}

void BM_LocateHorizon(benchmark::State& state)
{
    locate_in_mode(state, LOCATE_HORIZON);
}

void BM_LocateFull(benchmark::State& state)
{
    locate_in_mode(state, LOCATE_FULL);
}

void BM_LocateLookAngles(benchmark::State& state)
{
    locate_in_mode(state, LOCATE_LOOK_ANGLES);
}

void BM_PrepareElements(benchmark::State& state)
{
    // The set-up already prepares once, but outside the timed loop.
    Tracker track = set_up();
    for (auto _ : state) {
        prepare_elements(track);
        benchmark::DoNotOptimize(track.search_step_scale);
    }
}

} // namespace

BENCHMARK(BM_LocateHorizon);
BENCHMARK(BM_LocateFull);
BENCHMARK(BM_LocateLookAngles);
BENCHMARK(BM_PrepareElements);
