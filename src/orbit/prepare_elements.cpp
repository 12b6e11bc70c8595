#include <cmath>

#include "common/constants.h"
#include "common/report.h"
#include "common/run_state.h"
#include "orbit/orbit.h"
#include "orbit/orbit_state.h"
#include "orbit/tracking_state.h"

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
    const double sin_i = std::sin(incl);
    const double cos_i = std::cos(incl);
    search_step_scale = step_scale(cos_i, n, a);

    const OrbitAxes axes = orbit_axes(sat, dt, a, one_minus_e2, sin_i, cos_i);
    p_axis_x = axes.p_x;
    p_axis_y = axes.p_y;
    p_axis_z = axes.p_z;
    q_axis_x = axes.q_x;
    q_axis_y = axes.q_y;
    q_axis_z = axes.q_z;
}
