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
            gmst_at_day_0};
}

Prepared prepared_at(const SatElements& sat, const Fixed& fixed, double t)
{
    const double dt = t - sat.epoch;
    const double n = mean_motion_at(sat, t);
    const double a = std::pow(k_kepler_constant / (n * n), k_one_third);
    return {n, a, orbit_axes(sat, dt, a, fixed.one_minus_e2, fixed.sin_i, fixed.cos_i)};
}

Height height_at(const SatElements& sat, const Fixed& fixed, const Prepared& elements, double t)
{
    Height look{};
    look.phase = phase_at(sat, t);
    const double m = (look.phase - std::floor(look.phase)) * k_two_pi;
    const double e = sat.eccentricity;
    const double sin_m = std::sin(m);
    const double cos_m = std::cos(m);
    double ecc = m + e * sin_m * (1.0 + e * cos_m);
    // On a nearly round orbit E lies within e of m: its sine and cosine
    // follow from m's by the series of that small turn.
    const double d = ecc - m;
    double sin_e = 0.0;
    double cos_e = 0.0;
    if (std::fabs(d) < k_small_turn) {
        const double d2 = d * d;
        const double cos_d = 1.0 - d2 * (0.5 - d2 / 24.0);
        const double sin_d = d * (1.0 - d2 * (1.0 / 6.0 - d2 / 120.0));
        sin_e = sin_m * cos_d + cos_m * sin_d;
        cos_e = cos_m * cos_d - sin_m * sin_d;
    } else {
        sin_e = std::sin(ecc);
        cos_e = std::cos(ecc);
    }
    for (int i = 0; i < k_kepler_iterations; ++i) {
        const double f = ecc - e * sin_e - m;
        if (std::fabs(f) <= k_kepler_tolerance) {
            break;
        }
        ecc = ecc - f / (1.0 - e * cos_e);
        sin_e = std::sin(ecc);
        cos_e = std::cos(ecc);
    }

    // Position and velocity on the ellipse, inertial, then earth-fixed
    // with the turn of the axes.
    const double a = elements.a;
    const OrbitAxes& axes = elements.axes;
    const double x = a * (cos_e - e);
    const double y = a * fixed.root * sin_e;
    const double anomaly_rate = k_two_pi * mean_motion_at(sat, t) / (1.0 - e * cos_e);
    const double xd = -a * sin_e * anomaly_rate;
    const double yd = a * fixed.root * cos_e * anomaly_rate;
    const double v = t * k_sidereal_rate + fixed.gmst_at_base;
    const double gmst = (v - std::floor(v)) * k_sidereal_turn;
    look.gmst_cos = std::cos(gmst);
    look.gmst_sin = std::sin(gmst);
    const double big_x = axes.p_x * x + axes.q_x * y;
    const double big_y = axes.p_y * x + axes.q_y * y;
    look.x = big_x * look.gmst_cos + big_y * look.gmst_sin;
    look.y = -big_x * look.gmst_sin + big_y * look.gmst_cos;
    look.z = axes.p_z * x + axes.q_z * y;
    const double vx = axes.p_x * xd + axes.q_x * yd;
    const double vy = axes.p_y * xd + axes.q_y * yd;
    const double vz = axes.p_z * xd + axes.q_z * yd;
    const double turn = k_sidereal_turn * k_sidereal_rate;
    const double ex = vx * look.gmst_cos + vy * look.gmst_sin + turn * look.y;
    const double ey = -vx * look.gmst_sin + vy * look.gmst_cos - turn * look.x;

    // Along the station's vertical: height and rate.
    const double ux = fixed.ux;
    const double uy = fixed.uy;
    const double uz = fixed.uz;
    look.h = look.x * ux + look.y * uy + look.z * uz - fixed.r_station;
    look.rate = ex * ux + ey * uy + vz * uz;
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
