/*
 * Projects the satellite's velocity on the range vector to get the rate at which the range
 * changes.
 */
#include "orbit/orbit.h"

double range_rate_of(const SatElements& sat, const OrbitState& prepared, const OnOrbit& on, const Position& pos,
                     double t)
{
    const Velocity v = velocity_at(sat, prepared, on, pos, t);
    const double range = std::sqrt(pos.range_x * pos.range_x + pos.range_y * pos.range_y + pos.range_z * pos.range_z);
    // Positive while the distance grows; the last division turns per day into per second.
    return (pos.range_x * v.x + pos.range_y * v.y + pos.range_z * v.z) / range / k_seconds_per_day;
}
