// The orbit of the satellite being scheduled, prepared at a working time.
//
// Owner: prepare_elements writes all of it; locate_satellite, the pass
// search and the schedule loop read it.
#pragma once

extern double mean_motion_now;   // mean motion at track_time, rev/day
extern double semi_major_axis;   // km
extern double one_minus_e2;      // 1 - e^2
extern double sqrt_one_minus_e2; // sqrt(1 - e^2)
extern double epoch_phase;       // mean anomaly at epoch, revolutions
extern double search_step_scale; // days per (km x degree) of the coarse search step

// Unit vector toward perigee, inertial equatorial axes.
extern double p_axis_x;
extern double p_axis_y;
extern double p_axis_z;
// Unit vector in the orbit plane 90 degrees ahead of perigee.
extern double q_axis_x;
extern double q_axis_y;
extern double q_axis_z;
