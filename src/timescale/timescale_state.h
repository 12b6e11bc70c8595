// The sidereal angle of the base year.
//
// Owner: the schedule loop, which stores it through gmst_of_base_year for
// each satellite it reports; locate_satellite and the rise predictor read it.
#pragma once

struct TimescaleState {
    double gmst_at_base; // Greenwich mean sidereal angle at day number 0, revolutions in [0, 1)
};

inline TimescaleState timescale{};

inline constexpr double& gmst_at_base = timescale.gmst_at_base;
