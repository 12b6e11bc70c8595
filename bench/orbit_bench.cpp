// The orbit model's inner steps: one preparation, one position in each mode.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "orbit/orbit.h"
#include "orbit/orbit_state.h"
#include "orbit/tracking_state.h"
#include "station/station.h"
#include "timescale/timescale.h"
#include "timescale/timescale_state.h"

namespace {

// The ISS, half a day after its epoch.
const SatElements& set_up()
{
    set_up_bundled_schedule();
    gmst_of_base_year(&gmst_at_base, base_year);
    const SatElements& sat = sat_elements[0];
    track_time = sat.epoch + 0.5;
    time_step = 0.0;
    prepare_elements(sat);
    locate_satellite(sat, LOCATE_FULL);
    return sat;
}

void locate_in_mode(benchmark::State& state, int mode)
{
    const SatElements& sat = set_up();
    time_step = 1e-5;
    for (auto _ : state) {
        locate_satellite(sat, mode);
        benchmark::DoNotOptimize(horizon_dot);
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
    const SatElements& sat = set_up();
    for (auto _ : state) {
        prepare_elements(sat);
        benchmark::DoNotOptimize(search_step_scale);
    }
}

} // namespace

BENCHMARK(BM_LocateHorizon);
BENCHMARK(BM_LocateFull);
BENCHMARK(BM_LocateLookAngles);
BENCHMARK(BM_PrepareElements);
