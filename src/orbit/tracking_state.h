// Where a Tracker's satellite is at its working time and how the station
// sees it.
//
// locate_satellite writes it; the pass search sets track_time and
// time_step, and its rise predictor advances the time and phase values
// itself. A Tracker starts at day number 1.0 and orbit count 1.
#pragma once

// Modes of locate_satellite.
enum LocateMode {
    LOCATE_LOOK_ANGLES = 0, // look angles of the kept range vector only
    LOCATE_FULL = 1,        // advance, position, horizon test, look angles
    LOCATE_HORIZON = 2,     // advance, position, horizon test only
};

struct TrackingState {
    double track_time = 1.0;       // working time, day number
    double time_step = 0.0;        // days added to track_time by an advancing call
    double orbit_phase_prev = 0.0; // orbit_phase before the last advancing call
    double orbit_phase = 0.0;      // revolutions since epoch plus epoch_phase
    double orbit_count = 1.0;      // floor(orbit_phase): one more at each perigee
    double mean_anomaly = 0.0;     // radians, [0, 2 pi)
    double ecc_anomaly = 0.0;      // radians, last Newton iterate of Kepler's equation
    double orbit_radius = 0.0;     // distance from the earth's centre, km
    double sat_pos_x = 0.0;        // satellite position, km, earth-fixed at the end of a call
    double sat_pos_y = 0.0;
    double sat_pos_z = 0.0;
    double gmst_angle = 0.0;       // sidereal angle at track_time, radians
    double gmst_cos = 0.0;
    double gmst_sin = 0.0;
    double range_x = 0.0;          // station to satellite, earth-fixed, km
    double range_y = 0.0;
    double range_z = 0.0;
    double horizon_dot = 0.0;      // range vector . station position, km^2; > 0 above the horizon plane
    double slant_range = 0.0;      // km
    double north_comp = 0.0;       // range vector along the local north, km
    double east_comp = 0.0;        // range vector along the local east, km
    double elevation = 0.0;        // degrees
    double azimuth = 0.0;          // degrees from north through east, [0, 360)
};
