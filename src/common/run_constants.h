// Program-wide constants computed once at start from atan(1.0).
//
// Owner: the run control; set_defaults writes them, everything else reads
// them.
#pragma once

struct RunConstants {
    double k_pi;              // pi
    double k_two_pi;          // 2 pi
    double k_deg_to_rad;      // radians per degree
    double k_earth_turn_rate; // radians the earth turns in one mean solar day
};

inline RunConstants run_constants{};

inline constexpr double& k_pi = run_constants.k_pi;
inline constexpr double& k_two_pi = run_constants.k_two_pi;
inline constexpr double& k_deg_to_rad = run_constants.k_deg_to_rad;
inline constexpr double& k_earth_turn_rate = run_constants.k_earth_turn_rate;
