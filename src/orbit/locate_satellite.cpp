#include <cmath>

#include "common/constants.h"
#include "orbit/orbit.h"

namespace {

// The bodies of the value functions below, in this file so that the
// located-state path of locate_satellite takes them inline: as fast as
// when it computed into the state directly.
inline OnOrbit on_orbit(const SatElements& sat, const OrbitState& prepared, double t)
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

inline Position position(const SatElements& sat, const OrbitState& prepared, const OnOrbit& on, double t,
                         double gmst_at_day_0, const StationState& place)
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

inline LookAngles look_angles(double range_x, double range_y, double range_z, const StationState& place)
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

} // namespace

OnOrbit on_orbit_at(const SatElements& sat, const OrbitState& prepared, double t)
{
    return on_orbit(sat, prepared, t);
}

Position position_at(const SatElements& sat, const OrbitState& prepared, const OnOrbit& on, double t,
                     double gmst_at_day_0, const StationState& place)
{
    return position(sat, prepared, on, t, gmst_at_day_0, place);
}

LookAngles look_angles_of(double range_x, double range_y, double range_z, const StationState& place)
{
    return look_angles(range_x, range_y, range_z, place);
}

namespace {

// Move track_time on by time_step and keep where the satellite is on its
// orbit there in the tracking state.
OnOrbit advance_on_orbit(Tracker& track)
{
    track.track_time = track.track_time + track.time_step;
    track.orbit_phase_prev = track.orbit_phase;
    const OnOrbit on = on_orbit(*track.sat, track, track.track_time);
    track.orbit_phase = on.orbit_phase;
    track.orbit_count = on.orbit_count;
    track.mean_anomaly = on.mean_anomaly;
    track.ecc_anomaly = on.ecc_anomaly;
    track.orbit_radius = on.orbit_radius;
    return on;
}

// Phase, mean anomaly and the satellite's position at track_time, in
// earth-fixed axes, and the range vector and horizon test.
void locate_position(Tracker& track)
{
    const OnOrbit on = advance_on_orbit(track);
    const Position p = position(*track.sat, track, on, track.track_time, track.gmst_at_base, *track.place);
    track.gmst_angle = p.gmst_angle;
    track.gmst_cos = p.gmst_cos;
    track.gmst_sin = p.gmst_sin;
    track.sat_pos_x = p.sat_pos_x;
    track.sat_pos_y = p.sat_pos_y;
    track.sat_pos_z = p.sat_pos_z;
    track.range_x = p.range_x;
    track.range_y = p.range_y;
    track.range_z = p.range_z;
    track.horizon_dot = p.horizon_dot;
}

// Slant range, elevation and azimuth of the kept range vector.
void locate_look_angles(Tracker& track)
{
    const LookAngles l = look_angles(track.range_x, track.range_y, track.range_z, *track.place);
    track.slant_range = l.slant_range;
    track.elevation = l.elevation;
    track.north_comp = l.north_comp;
    track.east_comp = l.east_comp;
    track.azimuth = l.azimuth;
}

} // namespace

void locate_on_orbit(Tracker& track)
{
    advance_on_orbit(track);
}

LookAngles look_from(const SatElements& sat, const OrbitState& prepared, double t, double gmst_at_day_0,
                     const StationState& place)
{
    const OnOrbit on = on_orbit(sat, prepared, t);
    const Position p = position(sat, prepared, on, t, gmst_at_day_0, place);
    return look_angles(p.range_x, p.range_y, p.range_z, place);
}

void locate_satellite(Tracker& track, int mode)
{
    if (mode != LOCATE_LOOK_ANGLES) {
        locate_position(track);
        if (mode == LOCATE_HORIZON) {
            return;
        }
    }
    locate_look_angles(track);
}
