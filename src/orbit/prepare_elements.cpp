/*
 * Turns an element record into the constants that position and search steps use: orbit size,
 * shape, epoch phase, step scale and two inertial axes. The mean motion at the requested time
 * comes first, because the semi-major axis follows from it and both feed the step scale. A new
 * tracker holds no orbit, so prepare_elements must run before the first locate call.
 */
#include <cmath>

#include "common/constants.h"
#include "orbit/orbit.h"

OrbitAxes orbit_axes(const SatElements& sat, double dt, double a, double one_minus_e2, double sin_i, double cos_i)
{
    const double k = k_j2_rate * std::pow(k_earth_radius / a, 3.5) / (one_minus_e2 * one_minus_e2);

    const double raan_now = sat.raan - dt * cos_i * k;
    // The perigee stands still where cos^2 i = 0.2 (2.5 x 0.2 - 0.5 = 0, near 63.4 degrees) and
    // turns backward closer to the pole.
    double perigee_arg_now = sat.arg_perigee + (2.5 * cos_i * cos_i - 0.5) * dt * k;
    // Floor brings negative angles into [0, 360) too: -30 becomes -30 + 360 = 330.
    perigee_arg_now = perigee_arg_now - 360.0 * std::floor(perigee_arg_now / 360.0);

    const double node = raan_now * k_deg_to_rad;
    const double perigee = perigee_arg_now * k_deg_to_rad;
    const double sin_node = std::sin(node);
    const double cos_node = std::cos(node);
    const double sin_w = std::sin(perigee);
    const double cos_w = std::cos(perigee);

    OrbitAxes axes{};
    axes.p_x = cos_w * cos_node - sin_w * sin_node * cos_i;
    axes.p_y = cos_w * sin_node + sin_w * cos_node * cos_i;
    axes.p_z = sin_w * sin_i;
    axes.q_x = -sin_w * cos_node - cos_w * sin_node * cos_i;
    axes.q_y = -sin_w * sin_node + cos_w * cos_node * cos_i;
    axes.q_z = cos_w * sin_i;
    return axes;
}

double step_scale(double cos_i, double n, double a, double station_lat_deg)
{
    // The inner fabs keeps the root real for retrograde orbits, whose cos_i is negative.
    const double relative = std::fabs(1.0 - std::sqrt(std::fabs(cos_i * std::cos(station_lat_deg * k_deg_to_rad))) / n);
    // At n = 1, cos_i = 1 and latitude 0 the relative motion is 0; the lower limit keeps the
    // quotient finite.
    return 1.0 / ((relative < k_least_relative_motion ? k_least_relative_motion : relative) * a * n * 360.0);
}

OrbitState prepared_orbit(const SatElements& sat, double t, double station_lat_deg)
{
    const double dt = t - sat.epoch;
    OrbitState o{};
    o.mean_motion_now = mean_motion_at(sat, t);
    const double n = o.mean_motion_now;
    o.semi_major_axis = semi_major_axis_of(n);
    const double a = o.semi_major_axis;
    o.one_minus_e2 = 1.0 - sat.eccentricity * sat.eccentricity;
    o.sqrt_one_minus_e2 = std::sqrt(o.one_minus_e2);
    o.epoch_phase = sat.mean_anomaly_epoch / 360.0;

    const double incl = sat.inclination * k_deg_to_rad;
    const double sin_i = std::sin(incl);
    const double cos_i = std::cos(incl);
    o.search_step_scale = step_scale(cos_i, n, a, station_lat_deg);

    const OrbitAxes axes = orbit_axes(sat, dt, a, o.one_minus_e2, sin_i, cos_i);
    o.p_axis_x = axes.p_x;
    o.p_axis_y = axes.p_y;
    o.p_axis_z = axes.p_z;
    o.q_axis_x = axes.q_x;
    o.q_axis_y = axes.q_y;
    o.q_axis_z = axes.q_z;
    return o;
}

void prepare_elements(Tracker& track)
{
    // Assigns the OrbitState base alone, so track_time and the last position stay.
    static_cast<OrbitState&>(track) = prepared_orbit(*track.sat, track.track_time, track.place->station_lat);
}

Tracker tracker_for(const SatElements& sat, const StationSite& place, double gmst_at_day_0)
{
    Tracker track{};
    // Kept by address: sat and place must outlive the tracker.
    track.sat = &sat;
    track.place = &place;
    track.gmst_at_base = gmst_at_day_0;
    return track;
}
