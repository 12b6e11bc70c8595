#include "orbit/orbit.h"

double range_rate_of(const SatElements& sat, const OrbitState& prepared, const OnOrbit& on, const Position& pos,
                     double t)
{
    const double e = sat.eccentricity;
    const double a = prepared.semi_major_axis;
    const double mean_rate = k_two_pi * (sat.mean_motion + 2.0 * sat.decay * (t - sat.epoch)); // rad/day
    const double ecc_rate = mean_rate / (1.0 - e * on.cos_anomaly);
    const double dx = -a * on.sin_anomaly * ecc_rate; // km/day along the orbit's axes
    const double dy = a * prepared.sqrt_one_minus_e2 * on.cos_anomaly * ecc_rate;
    const double vx = prepared.p_axis_x * dx + prepared.q_axis_x * dy;
    const double vy = prepared.p_axis_y * dx + prepared.q_axis_y * dy;
    const double vz = prepared.p_axis_z * dx + prepared.q_axis_z * dy;
    // Into earth-fixed axes: the turned velocity, and the turn's own share
    // (d/dt of the rotation by the sidereal angle).
    const double turn_rate = k_sidereal_rate * k_sidereal_turn; // rad/day
    const double fx = vx * pos.gmst_cos + vy * pos.gmst_sin + turn_rate * pos.sat_pos_y;
    const double fy = -vx * pos.gmst_sin + vy * pos.gmst_cos - turn_rate * pos.sat_pos_x;
    const double fz = vz;
    const double range = std::sqrt(pos.range_x * pos.range_x + pos.range_y * pos.range_y + pos.range_z * pos.range_z);
    return (pos.range_x * fx + pos.range_y * fy + pos.range_z * fz) / range / k_seconds_per_day;
}
