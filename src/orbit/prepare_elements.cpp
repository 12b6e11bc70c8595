#include <cmath>

#include "orbit.h"
#include "orbit_state.h"
#include "run.h"
#include "station.h"
#include "tracking_state.h"

namespace {

// Smallest magnitude allowed for 1 - sqrt|cos i cos phi| / n in the search
// step scale. It vanishes for a mean motion of at most one revolution a day
// whose orbit turns with the station, and is small for slow orbits near that
// motion (geostationary, high elliptic); the step of an arc would then span
// days and step over whole passes. With the floor a step is never longer
// than twice the time the satellite takes for that arc of its own orbit. It
// only holds orbits slower than two revolutions a day: faster ones have
// 1 - sqrt|cos i cos phi| / n above 0.5 anyway.
constexpr double k_least_relative_motion = 0.5;

} // namespace

void prepare_elements(const SatElements& sat)
{
    poll_keyboard();
    if (tracking_enabled == 0) {
        return;
    }
    const double dt = track_time - sat.epoch;

    mean_motion_now = sat.mean_motion + 2.0 * sat.decay * dt;
    const double n = mean_motion_now;
    semi_major_axis = std::pow(7.5369793e13 / (n * n), 0.3333333333333333);
    const double a = semi_major_axis;
    one_minus_e2 = 1.0 - sat.eccentricity * sat.eccentricity;
    sqrt_one_minus_e2 = std::sqrt(one_minus_e2);
    epoch_phase = sat.mean_anomaly_epoch / 360.0;

    const double incl = sat.inclination * k_deg_to_rad;
    const double relative = std::fabs(
        1.0 - std::sqrt(std::fabs(std::cos(incl) * std::cos(station_lat * k_deg_to_rad))) / n);
    search_step_scale = 1.0 / ((relative < k_least_relative_motion ? k_least_relative_motion : relative) *
                               a * n * 360.0);

    const double k = 9.95 * std::pow(6378.15 / a, 3.5) / (one_minus_e2 * one_minus_e2);
    const double sin_i = std::sin(incl);
    const double cos_i = std::cos(incl);

    const double raan_now = sat.raan - dt * cos_i * k;
    double perigee_arg_now = sat.arg_perigee + (2.5 * cos_i * cos_i - 0.5) * dt * k;
    perigee_arg_now = perigee_arg_now - 360.0 * std::floor(perigee_arg_now / 360.0);

    const double node = raan_now * k_deg_to_rad;
    const double perigee = perigee_arg_now * k_deg_to_rad;
    const double sin_node = std::sin(node);
    const double cos_node = std::cos(node);
    const double sin_w = std::sin(perigee);
    const double cos_w = std::cos(perigee);

    p_axis_x = cos_w * cos_node - sin_w * sin_node * cos_i;
    p_axis_y = cos_w * sin_node + sin_w * cos_node * cos_i;
    p_axis_z = sin_w * sin_i;
    q_axis_x = -sin_w * cos_node - cos_w * sin_node * cos_i;
    q_axis_y = -sin_w * sin_node + cos_w * cos_node * cos_i;
    q_axis_z = cos_w * sin_i;
}
