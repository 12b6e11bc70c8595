// The orbit model: a Kepler ellipse whose mean motion grows linearly with
// time and whose node and perigee drift at the secular J2 rates.
#pragma once

#include <cmath>
#include <string>

#include "common/constants.h"

#include "elements/satellites.h"
#include "orbit/orbit_state.h"
#include "orbit/tracking_state.h"
#include "station/site.h"

// The elements of one satellite prepared for a time.
//
// Given:  sat          the element record (epoch, inclination, node,
//                      eccentricity, argument of perigee, mean anomaly,
//                      mean motion, decay)
//         t            the time, day number
//         station_lat  the station's latitude, degrees (for the step scale)
// Returned: mean_motion_now (rev/day), semi_major_axis (km), one_minus_e2,
//           sqrt_one_minus_e2, epoch_phase (rev), search_step_scale (days
//           per km and degree), p_axis_*, q_axis_* (inertial unit vectors)
//
// Notes:
// 1. The mean motion grows by 2 x decay per day; the semi-major axis follows
//    from Kepler's third law with 7.5369793e13 km^3 rev^2/day^2.
// 2. Node and perigee drift at K = 9.95 (6378.15 / a)^3.5 / (1 - e^2)^2
//    degrees per day, times -cos i and 2.5 cos^2 i - 0.5.
OrbitState prepared_orbit(const SatElements& sat, double t, double station_lat);

// The rule of when the elements are prepared again: at the first step of
// each revolution, the step after which the phase has passed into another
// revolution than the one it lay in before (the phase before the step, the
// whole revolutions after it).
inline bool revolution_began(double phase_before, double revolutions_now)
{
    return std::floor(phase_before) != revolutions_now;
}

// The orbit's axes in inertial equatorial axes, dt days after the epoch.
struct OrbitAxes {
    double p_x, p_y, p_z; // unit vector toward perigee
    double q_x, q_y, q_z; // unit vector 90 degrees ahead of perigee
};

// The axes of a prepared orbit.
inline OrbitAxes axes_of(const OrbitState& prepared)
{
    return {prepared.p_axis_x, prepared.p_axis_y, prepared.p_axis_z,
            prepared.q_axis_x, prepared.q_axis_y, prepared.q_axis_z};
}

// The axes of the orbit with node and perigee drifted dt days from the
// epoch, for semi-major axis a (km), 1 - e^2 and the sine and cosine of the
// inclination (the drift of note 2 of prepare_elements).
OrbitAxes orbit_axes(const SatElements& sat, double dt, double a, double one_minus_e2, double sin_i, double cos_i);

// The search's step scale, days per km and degree, for the cosine of the
// inclination, mean motion n (rev/day), semi-major axis a (km) and the
// station's latitude (degrees): the satellite's motion relative to the
// station's turn about the earth's axis.
double step_scale(double cos_i, double n, double a, double station_lat_deg);

// ---- The satellite located as values ----

// Where the satellite is on its orbit at a time.
struct OnOrbit {
    double orbit_phase;  // revolutions since epoch plus epoch_phase
    double orbit_count;  // floor(orbit_phase)
    double mean_anomaly; // radians, [0, 2 pi)
    double ecc_anomaly;  // radians, the last Newton iterate of Kepler's equation
    double orbit_radius; // km
    double cos_anomaly;  // of the eccentric anomaly whose residual passed Kepler's test
    double sin_anomaly;
};

// The satellite's earth-fixed position and the station's range vector.
struct Position {
    double gmst_angle, gmst_cos, gmst_sin; // the sidereal angle, radians
    double sat_pos_x, sat_pos_y, sat_pos_z; // km
    double range_x, range_y, range_z;       // station to satellite, km
    double horizon_dot;                     // range . station position, km^2; > 0 above the horizon plane
};

// How the station sees a range vector.
struct LookAngles {
    double slant_range; // km
    double elevation;   // degrees
    double north_comp;  // range vector along the local north and east, km
    double east_comp;
    double azimuth;     // degrees from north through east, [0, 360)
};

// The phase and Kepler's equation at t on the prepared orbit (note 1 of
// locate_satellite).
inline OnOrbit on_orbit_at(const SatElements& sat, const OrbitState& prepared, double t);

// The position at t from the orbit found there, turned by the sidereal
// angle (gmst_at_day_0, revolutions, at day number 0), and the range vector
// from the station.
inline Position position_at(const SatElements& sat, const OrbitState& prepared, const OnOrbit& on, double t,
                            double gmst_at_day_0, const StationSite& place);

// The slant range, elevation and azimuth of a range vector at the station.
inline LookAngles look_angles_of(double range_x, double range_y, double range_z, const StationSite& place);

// The satellite's velocity in earth-fixed axes, km/day.
struct Velocity {
    double x, y, z;
};

// The velocity at t from the orbit found there and the position there: the
// time derivative of the model's position within the prepared revolution,
// a (-sin E, sqrt(1 - e^2) cos E) dE/dt along the orbit's axes with dE/dt
// = dM/dt / (1 - e cos E) and dM/dt = 2 pi mean_motion_at(t) per day, turned
// into earth-fixed axes with the earth's turn (the model's sidereal rate)
// added. The axes' drift and the change of the semi-major axis within a
// revolution are no part of the model's position, nor of its velocity.
inline Velocity velocity_at(const SatElements& sat, const OrbitState& prepared, const OnOrbit& on,
                            const Position& pos, double t);

// The three above at once: how the station sees the satellite at t on the
// prepared orbit. The model's state is neither read nor written.
LookAngles look_from(const SatElements& sat, const OrbitState& prepared, double t, double gmst_at_day_0,
                     const StationSite& place);

// How fast the station's range to the satellite grows at t, from the
// model's own velocity (velocity_at).
//
// Given:  sat, prepared  the elements and the orbit prepared for the
//                        revolution (the position's)
//         on, pos        on_orbit_at and position_at at t
//         t              the time, day number
// Returned: the range rate, km/s; > 0 receding
double range_rate_of(const SatElements& sat, const OrbitState& prepared, const OnOrbit& on, const Position& pos,
                     double t);

// One satellite followed through time by the model: what it is given (the
// element record, the station, the sidereal angle of day number 0) and what
// it works on (the orbit prepared for the revolution it is on, and where the
// satellite is). The pass search owns one and steps it with the routines
// below; nothing else writes it.
struct Tracker : OrbitState, TrackingState {
    const SatElements* sat = nullptr;
    const StationSite* place = nullptr;
    double gmst_at_base = 0.0; // Greenwich mean sidereal angle at day number 0, revolutions
};

// A tracker of sat seen from place, the sidereal angle of day number 0
// gmst_at_day_0 (revolutions), at day number 1.0 with nothing prepared.
Tracker tracker_for(const SatElements& sat, const StationSite& place, double gmst_at_day_0);

// Prepare the elements at the tracker's track_time: its orbit state becomes
// prepared_orbit(sat, track_time, station_lat).
void prepare_elements(Tracker& track);

// Move track_time on by time_step and compute where the satellite is and how
// the station sees it (through the functions above).
//
// Given:  track  the tracker, its elements prepared
//         mode   LOCATE_LOOK_ANGLES, LOCATE_FULL or LOCATE_HORIZON
// Returned: the tracker's tracking state (tracking_state.h)
//
// Notes:
// 1. The advancing modes (FULL, HORIZON) add time_step to track_time, take
//    the phase from the epoch mean motion and decay, solve Kepler's equation
//    by Newton's method to a residual of 5e-07 rad, turn the position into
//    earth-fixed axes with the sidereal angle and form the range vector and
//    horizon_dot. HORIZON stops there.
// 2. LOOK_ANGLES and FULL derive slant_range, elevation and azimuth from the
//    range vector kept from the last advancing call.
void locate_satellite(Tracker& track, LocateMode mode);

// Move track_time on by time_step and find the satellite on its orbit there,
// without its position: orbit_phase_prev, orbit_phase, orbit_count,
// mean_anomaly, ecc_anomaly and orbit_radius, as locate_satellite finds them.
void locate_on_orbit(Tracker& track);

// The phase of the orbit at track_time, from the epoch mean motion and the
// decay: orbit_phase_prev, orbit_phase (revolutions since epoch plus
// epoch_phase), orbit_count (its whole revolutions) and mean_anomaly
// (radians, [0, 2 pi)).
void update_orbit_phase(Tracker& track);

// Whether the orbit model can carry the satellite through the schedule.
//
// Given:  sat         the element record
//         start_time  the start of the schedule, day number
// Returned: 0 when it can; else the error code that refuses the elements,
//           and *reason in words ("its perigee falls below the earth's
//           surface"):
//           1  an eccentricity below 0 or from 1 up
//           3  a mean motion n0 + 2 decay (t - epoch), at start_time - 2.5
//              or start_time + 5.0, and further by three periods for slow
//              orbits, not above 0, below half its value at the start, or
//              not that of an earth satellite (perigee below the earth's
//              surface, semi-major axis beyond 1.5 million km); or an orbit
//              phase of a billion revolutions or more there
int elements_refusal(const SatElements& sat, double start_time, std::string* reason);

// The mean motion at time t (day number), rev/day: it grows by 2 x decay
// per day from its value at the epoch, as prepare_elements has it. Inline:
// the gap proof's looks take it at every step.
inline double mean_motion_at(const SatElements& sat, double t)
{
    return sat.mean_motion + 2.0 * sat.decay * (t - sat.epoch);
}

// The semi-major axis of mean motion n (rev/day), km: Kepler's third law
// with k_kepler_constant.
inline double semi_major_axis_of(double mean_motion)
{
    return std::pow(k_kepler_constant / (mean_motion * mean_motion), k_one_third);
}

// The earth's turn against the stars at time t (day number) as a fraction
// of a revolution in [0, 1), from the sidereal angle gmst_at_day_0
// (revolutions) at day number 0. The position turns the earth by it times
// the 12-figure k_sidereal_turn.
inline double sidereal_fraction(double t, double gmst_at_day_0)
{
    const double v = t * k_sidereal_rate + gmst_at_day_0;
    return v - std::floor(v);
}

// The orbit's phase at time t: the revolutions since the epoch, from the
// epoch mean motion and the decay, plus epoch_phase (the mean anomaly at
// the epoch in revolutions). The one formula of the phase.
inline double phase_from(const SatElements& sat, double epoch_phase, double t)
{
    const double dt = t - sat.epoch;
    return (sat.decay * dt + sat.mean_motion) * dt + epoch_phase;
}

// The orbit's phase at time t, revolutions since the epoch plus the mean
// anomaly at the epoch, as update_orbit_phase has it.
inline double phase_at(const SatElements& sat, double t)
{
    return phase_from(sat, sat.mean_anomaly_epoch / 360.0, t);
}

// locate_satellite in LOCATE_FULL at the present track_time (time_step set
// to 0 first).
void locate_here(Tracker& track);

// ---- The bodies of on_orbit_at, position_at and look_angles_of ----
//
// Inline: the tracker's steps and the gap proof's looks take them at every
// step, as fast as when each computed into its own state directly.

inline OnOrbit on_orbit_at(const SatElements& sat, const OrbitState& prepared, double t)
{
    OnOrbit o{};
    o.orbit_phase = phase_from(sat, prepared.epoch_phase, t);
    o.orbit_count = std::floor(o.orbit_phase);
    o.mean_anomaly = (o.orbit_phase - o.orbit_count) * k_two_pi;

    // Kepler's equation M = E - e sin E. The sine and cosine used are those
    // of the iterate whose residual passed the test.
    const double e = sat.eccentricity;
    const double m = o.mean_anomaly;
    double ecc = m + e * (std::sin(m) + 0.5 * e * std::sin(2.0 * m));
    double sin_e = std::sin(ecc);
    double cos_e = std::cos(ecc);
    for (int i = 0; i < k_kepler_iterations; ++i) {
        const double f = ecc - e * sin_e - m;
        o.ecc_anomaly = ecc - f / (1.0 - e * cos_e);
        if (std::fabs(f) <= k_kepler_tolerance) {
            break;
        }
        ecc = o.ecc_anomaly;
        sin_e = std::sin(ecc);
        cos_e = std::cos(ecc);
    }
    o.orbit_radius = prepared.semi_major_axis * (1.0 - e * cos_e);
    o.cos_anomaly = cos_e;
    o.sin_anomaly = sin_e;
    return o;
}

inline Position position_at(const SatElements& sat, const OrbitState& prepared, const OnOrbit& on, double t,
                            double gmst_at_day_0, const StationSite& place)
{
    Position p{};
    const double e = sat.eccentricity;
    const double a = prepared.semi_major_axis;
    const double x = a * (on.cos_anomaly - e);
    const double y = a * prepared.sqrt_one_minus_e2 * on.sin_anomaly;

    const double big_x = prepared.p_axis_x * x + prepared.q_axis_x * y;
    const double big_y = prepared.p_axis_y * x + prepared.q_axis_y * y;
    const double big_z = prepared.p_axis_z * x + prepared.q_axis_z * y;

    // The earth's rotation from the sidereal angle at day 0.
    p.gmst_angle = sidereal_fraction(t, gmst_at_day_0) * k_sidereal_turn;
    p.gmst_cos = std::cos(p.gmst_angle);
    p.gmst_sin = std::sin(p.gmst_angle);
    p.sat_pos_x = big_x * p.gmst_cos + big_y * p.gmst_sin;
    p.sat_pos_y = -big_x * p.gmst_sin + big_y * p.gmst_cos;
    p.sat_pos_z = big_z;

    p.range_x = p.sat_pos_x - place.station_pos_x;
    p.range_y = p.sat_pos_y - place.station_pos_y;
    p.range_z = p.sat_pos_z - place.station_pos_z;
    p.horizon_dot = p.range_x * place.station_pos_x + p.range_y * place.station_pos_y + p.range_z * place.station_pos_z;
    return p;
}

inline LookAngles look_angles_of(double range_x, double range_y, double range_z, const StationSite& place)
{
    LookAngles l{};
    l.slant_range = std::sqrt(range_x * range_x + range_y * range_y + range_z * range_z);

    const double up_x = place.station_cos_lat * place.station_cos_lon;
    const double up_y = place.station_cos_lat * place.station_neg_sin_lon;
    const double up_z = place.station_sin_lat;
    double s = (range_x * up_x + range_y * up_y + range_z * up_z) / l.slant_range;
    // Rounding can carry s just past 1 at the zenith or nadir.
    s = s > 1.0 ? 1.0 : (s < -1.0 ? -1.0 : s);
    l.elevation = std::asin(s) / k_deg_to_rad;

    l.north_comp = range_x * (-place.station_sin_lat * place.station_cos_lon) +
                   range_y * (-place.station_sin_lat * place.station_neg_sin_lon) + range_z * place.station_cos_lat;
    l.east_comp = range_x * (-place.station_neg_sin_lon) + range_y * place.station_cos_lon;
    l.azimuth = std::atan2(l.east_comp, l.north_comp) / k_deg_to_rad;
    if (l.azimuth < 0.0) {
        l.azimuth = l.azimuth + 360.0;
    }
    return l;
}

inline Velocity velocity_at(const SatElements& sat, const OrbitState& prepared, const OnOrbit& on,
                            const Position& pos, double t)
{
    const double e = sat.eccentricity;
    const double a = prepared.semi_major_axis;
    const double anomaly_rate = k_two_pi * mean_motion_at(sat, t) / (1.0 - e * on.cos_anomaly); // rad/day
    const double xd = -a * on.sin_anomaly * anomaly_rate; // km/day along the orbit's axes
    const double yd = a * prepared.sqrt_one_minus_e2 * on.cos_anomaly * anomaly_rate;
    const double vx = prepared.p_axis_x * xd + prepared.q_axis_x * yd;
    const double vy = prepared.p_axis_y * xd + prepared.q_axis_y * yd;
    const double vz = prepared.p_axis_z * xd + prepared.q_axis_z * yd;
    // The turned velocity, and the turn's own share (the derivative of the
    // rotation by the sidereal angle).
    const double turn = k_sidereal_turn * k_sidereal_rate; // rad/day
    return {vx * pos.gmst_cos + vy * pos.gmst_sin + turn * pos.sat_pos_y,
            -vx * pos.gmst_sin + vy * pos.gmst_cos - turn * pos.sat_pos_x, vz};
}
