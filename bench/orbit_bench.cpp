// The orbit model's inner steps: one preparation, one position in each mode.
#include <benchmark/benchmark.h>

#include "orbit.h"
#include "orbit_state.h"
#include "run.h"
#include "station.h"
#include "timescale.h"
#include "tracking_state.h"

namespace {

SatElements iss()
{
    SatElements sat{};
    sat.epoch = 20.89808844;
    sat.inclination = 51.6424;
    sat.raan = 32.9776;
    sat.eccentricity = 0.0003646;
    sat.arg_perigee = 28.7227;
    sat.mean_anomaly_epoch = 39.5332;
    sat.mean_motion = 15.54190080;
    sat.decay = 0.00002078;
    return sat;
}

void set_up(const SatElements& sat)
{
    set_defaults(month_table, &track_time);
    tracking_enabled = 1;
    station_lat = 52.0;
    station_lon = 5.0;
    station_height = 0.0;
    station_tz = "UTC0";
    base_year = 118;
    setup_station();
    gmst_of_base_year(&gmst_at_base, base_year);
    track_time = sat.epoch + 0.5;
    time_step = 0.0;
    prepare_elements(sat);
    locate_satellite(sat, LOCATE_FULL);
}

void locate_in_mode(benchmark::State& state, int mode)
{
    const SatElements sat = iss();
    set_up(sat);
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
    const SatElements sat = iss();
    set_up(sat);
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
