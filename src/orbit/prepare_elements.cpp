#include <cmath>

#include "common/constants.h"
#include "common/report.h"
#include "common/run_state.h"
#include "orbit/orbit.h"
#include "orbit/orbit_state.h"
#include "orbit/tracking_state.h"
#include "station/station.h"

void prepare_elements(const SatElements& sat)
{
    poll_keyboard();
    if (tracking_enabled == 0) {
        return;
    }
    const double dt = track_time - sat.epoch;

    mean_motion_now = sat.mean_motion + 2.0 * sat.decay * dt;
    const double n = mean_motion_now;
    semi_major_axis = std::pow(k_kepler_constant / (n * n), k_one_third);
    const double a = semi_major_axis;
    one_minus_e2 = 1.0 - sat.eccentricity * sat.eccentricity;
    sqrt_one_minus_e2 = std::sqrt(one_minus_e2);
    epoch_phase = sat.mean_anomaly_epoch / 360.0;

    const double incl = sat.inclination * k_deg_to_rad;
    const double relative = std::fabs(
        1.0 - std::sqrt(std::fabs(std::cos(incl) * std::cos(station_lat * k_deg_to_rad))) / n);
    search_step_scale = 1.0 / ((relative < k_least_relative_motion ? k_least_relative_motion : relative) *
                               a * n * 360.0);

    const double k = k_j2_rate * std::pow(k_earth_radius / a, 3.5) / (one_minus_e2 * one_minus_e2);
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
