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

struct TrackingState {
    double track_time;       // working time, day number
    double time_step;        // days added to track_time by an advancing call
    double orbit_phase_prev; // orbit_phase before the last advancing call
    double orbit_phase;      // revolutions since epoch plus epoch_phase
    double orbit_count;      // floor(orbit_phase): one more at each perigee
    double mean_anomaly;     // radians, [0, 2 pi)
    double ecc_anomaly;      // radians, last Newton iterate of Kepler's equation
    double orbit_radius;     // distance from the earth's centre, km
    double sat_pos_x;        // satellite position, km, earth-fixed at the end of a call
    double sat_pos_y;
    double sat_pos_z;
    double gmst_angle;       // sidereal angle at track_time, radians
    double gmst_cos;
    double gmst_sin;
    double range_x;          // station to satellite, earth-fixed, km
    double range_y;
    double range_z;
    double horizon_dot;      // range vector . station position, km^2; > 0 above the horizon plane
    double slant_range;      // km
    double north_comp;       // range vector along the local north, km
    double east_comp;        // range vector along the local east, km
    double elevation;        // degrees
    double azimuth;          // degrees from north through east, [0, 360)
};

inline TrackingState tracking{};

inline constexpr double& track_time = tracking.track_time;
inline constexpr double& time_step = tracking.time_step;
inline constexpr double& orbit_phase_prev = tracking.orbit_phase_prev;
inline constexpr double& orbit_phase = tracking.orbit_phase;
inline constexpr double& orbit_count = tracking.orbit_count;
inline constexpr double& mean_anomaly = tracking.mean_anomaly;
inline constexpr double& ecc_anomaly = tracking.ecc_anomaly;
inline constexpr double& orbit_radius = tracking.orbit_radius;
inline constexpr double& sat_pos_x = tracking.sat_pos_x;
inline constexpr double& sat_pos_y = tracking.sat_pos_y;
inline constexpr double& sat_pos_z = tracking.sat_pos_z;
inline constexpr double& gmst_angle = tracking.gmst_angle;
inline constexpr double& gmst_cos = tracking.gmst_cos;
inline constexpr double& gmst_sin = tracking.gmst_sin;
inline constexpr double& range_x = tracking.range_x;
inline constexpr double& range_y = tracking.range_y;
inline constexpr double& range_z = tracking.range_z;
inline constexpr double& horizon_dot = tracking.horizon_dot;
inline constexpr double& slant_range = tracking.slant_range;
inline constexpr double& north_comp = tracking.north_comp;
inline constexpr double& east_comp = tracking.east_comp;
inline constexpr double& elevation = tracking.elevation;
inline constexpr double& azimuth = tracking.azimuth;
