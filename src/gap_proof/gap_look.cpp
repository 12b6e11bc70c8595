#include "gap_proof/gap_parts.h"

#include <cmath>

#include "common/constants.h"
#include "orbit/orbit.h"

namespace gap_proof {

Fixed fixed_of(const SatElements& sat, const StationState& place, double gmst_at_day_0)
{
    const double station_pos_x = place.station_pos_x;
    const double station_pos_y = place.station_pos_y;
    const double station_pos_z = place.station_pos_z;
    const double one_minus_e2 = 1.0 - sat.eccentricity * sat.eccentricity;
    const double incl = sat.inclination * k_deg_to_rad;
    const double r_station =
        std::sqrt(station_pos_x * station_pos_x + station_pos_y * station_pos_y + station_pos_z * station_pos_z);
    return {one_minus_e2,
            std::sqrt(one_minus_e2),
            std::sin(incl),
            std::cos(incl),
            r_station,
            station_pos_x / r_station,
            station_pos_y / r_station,
            station_pos_z / r_station,
            gmst_at_day_0,
            &place};
}

Prepared prepared_at(const SatElements& sat, const Fixed& fixed, double t)
{
    const OrbitState orbit = prepared_orbit(sat, t, fixed.place->station_lat);
    return {orbit, orbit.mean_motion_now, orbit.semi_major_axis, axes_of(orbit)};
}

Height height_at(const SatElements& sat, const Fixed& fixed, const Prepared& elements, double t)
{
    // Where the steps find the satellite on these elements.
    const OnOrbit on = on_orbit_at(sat, elements.orbit, t);
    const Position p = position_at(sat, elements.orbit, on, t, fixed.gmst_at_base, *fixed.place);
    Height look{};
    look.phase = on.orbit_phase;
    look.gmst_cos = p.gmst_cos;
    look.gmst_sin = p.gmst_sin;
    look.x = p.sat_pos_x;
    look.y = p.sat_pos_y;
    look.z = p.sat_pos_z;

    // The velocity on the ellipse, inertial, then earth-fixed with the turn
    // of the axes.
    const double e = sat.eccentricity;
    const double a = elements.a;
    const OrbitAxes& axes = elements.axes;
    const double cos_e = on.cos_anomaly;
    const double sin_e = on.sin_anomaly;
    const double anomaly_rate = k_two_pi * mean_motion_at(sat, t) / (1.0 - e * cos_e);
    const double xd = -a * sin_e * anomaly_rate;
    const double yd = a * fixed.root * cos_e * anomaly_rate;
    const double vx = axes.p_x * xd + axes.q_x * yd;
    const double vy = axes.p_y * xd + axes.q_y * yd;
    const double vz = axes.p_z * xd + axes.q_z * yd;
    const double turn = k_sidereal_turn * k_sidereal_rate;
    const double ex = vx * look.gmst_cos + vy * look.gmst_sin + turn * look.y;
    const double ey = -vx * look.gmst_sin + vy * look.gmst_cos - turn * look.x;

    // Along the station's vertical: height and rate.
    look.h = look.x * fixed.ux + look.y * fixed.uy + look.z * fixed.uz - fixed.r_station;
    look.rate = ex * fixed.ux + ey * fixed.uy + vz * fixed.uz;
    return look;
}

Stretch first_stretch(const SatElements& sat, const Fixed& fixed, double from)
{
    const Prepared elements = prepared_at(sat, fixed, from);
    const double phase = phase_at(sat, from);
    return {elements, from, from, from + (std::floor(phase) + 1.0 - phase) / elements.n};
}

Stretch stretch_at(const SatElements& sat, const Fixed& fixed, double t, double longest)
{
    // The revolution's start and end from the phase and the mean motion at
    // t: off by decay x period^2 / n at most, a few milliseconds, which the
    // bounds' widening covers.
    const double phase = phase_at(sat, t);
    const double n = mean_motion_at(sat, t);
    const double whole = std::floor(phase);
    const double start = t - (phase - whole) / n;
    return {prepared_at(sat, fixed, start), start, start + longest, t + (whole + 1.0 - phase) / n};
}

} // namespace gap_proof
