// Where the satellite is at the working time and how the station sees it.
//
// Owner: locate_satellite writes it; the callers set track_time and
// time_step; the rise predictor advances the time and phase values itself;
// the pass search and the schedule loop overwrite elevation after reading it.
#pragma once

// Modes of locate_satellite.
constexpr int LOCATE_LOOK_ANGLES = 0; // look angles of the kept range vector only
constexpr int LOCATE_FULL = 1;        // advance, position, horizon test, look angles
constexpr int LOCATE_HORIZON = 2;     // advance, position, horizon test only

extern double track_time;       // working time, day number
extern double time_step;        // days added to track_time by an advancing call
extern double orbit_phase_prev; // orbit_phase before the last advancing call
extern double orbit_phase;      // revolutions since epoch plus epoch_phase
extern double orbit_count;      // floor(orbit_phase): one more at each perigee
extern double mean_anomaly;     // radians, [0, 2 pi)
extern double ecc_anomaly;      // radians, last Newton iterate of Kepler's equation
extern double orbit_radius;     // distance from the earth's centre, km
extern double sat_pos_x;        // satellite position, km, earth-fixed at the end of a call
extern double sat_pos_y;
extern double sat_pos_z;
extern double gmst_angle;       // sidereal angle at track_time, radians
extern double gmst_cos;
extern double gmst_sin;
extern double range_x;          // station to satellite, earth-fixed, km
extern double range_y;
extern double range_z;
extern double horizon_dot;      // range vector . station position, km^2; > 0 above the horizon plane
extern double slant_range;      // km
extern double north_comp;       // range vector along the local north, km
extern double east_comp;        // range vector along the local east, km
extern double elevation;        // degrees
extern double azimuth;          // degrees from north through east, [0, 360)
