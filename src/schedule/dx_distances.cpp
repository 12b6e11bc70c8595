/*
 * Turns a satellite's distance from the earth's centre into ground distances on a spherical earth.
 */
#include <cmath>

#include "common/constants.h"
#include "schedule/schedule.h"

double coverage_width(double radius)
{
    // radius must not be below the earth's: acos of a ratio above 1 gives NaN.
    return std::acos(k_earth_radius_position / radius) * k_earth_diameter;
}

double far_edge_distance(double elevation_deg, double slant, double radius)
{
    return k_earth_radius_position * (std::cos(elevation_deg * k_deg_to_rad) * std::asin(slant / radius) +
                                      std::acos(k_earth_radius_position / radius));
}
