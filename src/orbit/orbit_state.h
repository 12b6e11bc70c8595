// The orbit of a satellite prepared at a working time: the values
// prepared_orbit returns, and a Tracker keeps for the revolution it is on.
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
