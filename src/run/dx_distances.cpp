/*
 * Computes ground distances in km on a spherical earth from a satellite's orbital radius.
 */
#include <cmath>

#include "run_state.h"
#include "schedule.h"

double coverage_width(double radius)
{
    // 12756.32 is twice 6378.16, so the arc spans both sides; a radius below 6378.16 gives NaN.
    return std::acos(6378.16 / radius) * 12756.32;
}

double far_edge_distance(double elevation_deg, double slant, double radius)
{
    return 6378.16 * (std::cos(elevation_deg * k_deg_to_rad) * std::asin(slant / radius) + std::acos(6378.16 / radius));
}
