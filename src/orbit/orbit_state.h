// The orbit of the satellite being scheduled, prepared at a working time.
//
// Owner: prepare_elements writes all of it; locate_satellite, the pass
// search and the schedule loop read it.
#pragma once

struct OrbitState {
    double mean_motion_now;   // mean motion at track_time, rev/day
    double semi_major_axis;   // km
    double one_minus_e2;      // 1 - e^2
    double sqrt_one_minus_e2; // sqrt(1 - e^2)
    double epoch_phase;       // mean anomaly at epoch, revolutions
    double search_step_scale; // days per (km x degree) of the coarse search step
    // Unit vector toward perigee, inertial equatorial axes.
    double p_axis_x;
    double p_axis_y;
    double p_axis_z;
    // Unit vector in the orbit plane 90 degrees ahead of perigee.
    double q_axis_x;
    double q_axis_y;
    double q_axis_z;
};

inline OrbitState orbit{};

inline constexpr double& mean_motion_now = orbit.mean_motion_now;
inline constexpr double& semi_major_axis = orbit.semi_major_axis;
inline constexpr double& one_minus_e2 = orbit.one_minus_e2;
inline constexpr double& sqrt_one_minus_e2 = orbit.sqrt_one_minus_e2;
inline constexpr double& epoch_phase = orbit.epoch_phase;
inline constexpr double& search_step_scale = orbit.search_step_scale;
inline constexpr double& p_axis_x = orbit.p_axis_x;
inline constexpr double& p_axis_y = orbit.p_axis_y;
inline constexpr double& p_axis_z = orbit.p_axis_z;
inline constexpr double& q_axis_x = orbit.q_axis_x;
inline constexpr double& q_axis_y = orbit.q_axis_y;
inline constexpr double& q_axis_z = orbit.q_axis_z;
