// The bundled element sets and a station for the benchmarks.
#pragma once

#include "elements/satellites.h"
#include "station/station.h"

struct BenchScene {
    StationState station;
    SatelliteTables satellites;
};

// The 14 low satellites of the bundled sets in tables (base year 2018)
// and a station at 52 N, 5 W.
BenchScene set_up_bundled_schedule();
