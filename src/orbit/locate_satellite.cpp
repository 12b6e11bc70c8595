#include <cmath>

#include "common/constants.h"
#include "common/report.h"
#include "common/run_constants.h"
#include "common/tracking_switch.h"
#include "orbit/orbit.h"
#include "orbit/orbit_state.h"
#include "orbit/tracking_state.h"
#include "station/station.h"
#include "timescale/timescale_state.h"

void locate_on_orbit(const SatElements& sat, double* cos_anomaly, double* sin_anomaly)
{
    track_time = track_time + time_step;
    update_orbit_phase(sat);

    // Kepler's equation M = E - e sin E. The sine and cosine used are those
    // of the iterate whose residual passed the test.
    const double e = sat.eccentricity;
    const double m = mean_anomaly;
    double ecc = m + e * (std::sin(m) + 0.5 * e * std::sin(2.0 * m));
    double sin_e = std::sin(ecc);
    double cos_e = std::cos(ecc);
    for (int i = 0; i < k_kepler_iterations; ++i) {
        const double f = ecc - e * sin_e - m;
        ecc_anomaly = ecc - f / (1.0 - e * cos_e);
        if (std::fabs(f) <= k_kepler_tolerance) {
            break;
        }
        ecc = ecc_anomaly;
        sin_e = std::sin(ecc);
        cos_e = std::cos(ecc);
    }
    orbit_radius = semi_major_axis * (1.0 - e * cos_e);
    *cos_anomaly = cos_e;
    *sin_anomaly = sin_e;
}

namespace {

// Phase, mean anomaly and the satellite's position at track_time, in
// earth-fixed axes, and the range vector and horizon test.
void locate_position(const SatElements& sat)
{
    double cos_e = 0.0;
    double sin_e = 0.0;
    locate_on_orbit(sat, &cos_e, &sin_e);
    const double e = sat.eccentricity;
    const double a = semi_major_axis;
    const double x = a * (cos_e - e);
    const double y = a * sqrt_one_minus_e2 * sin_e;

    const double big_x = p_axis_x * x + q_axis_x * y;
    const double big_y = p_axis_y * x + q_axis_y * y;
    const double big_z = p_axis_z * x + q_axis_z * y;

    // The earth's rotation from the sidereal angle at day 0.
    const double v = track_time * k_sidereal_rate + gmst_at_base;
    gmst_angle = (v - std::floor(v)) * k_sidereal_turn;
    gmst_cos = std::cos(gmst_angle);
    gmst_sin = std::sin(gmst_angle);
    sat_pos_x = big_x * gmst_cos + big_y * gmst_sin;
    sat_pos_y = -big_x * gmst_sin + big_y * gmst_cos;
    sat_pos_z = big_z;

    range_x = sat_pos_x - station_pos_x;
    range_y = sat_pos_y - station_pos_y;
    range_z = sat_pos_z - station_pos_z;
    horizon_dot = range_x * station_pos_x + range_y * station_pos_y + range_z * station_pos_z;
}

// Slant range, elevation and azimuth of the kept range vector.
void locate_look_angles()
{
    slant_range = std::sqrt(range_x * range_x + range_y * range_y + range_z * range_z);

    const double up_x = station_cos_lat * station_cos_lon;
    const double up_y = station_cos_lat * station_neg_sin_lon;
    const double up_z = station_sin_lat;
    double s = (range_x * up_x + range_y * up_y + range_z * up_z) / slant_range;
    // Rounding can carry s just past 1 at the zenith or nadir.
    s = s > 1.0 ? 1.0 : (s < -1.0 ? -1.0 : s);
    elevation = std::asin(s) / k_deg_to_rad;

    north_comp = range_x * (-station_sin_lat * station_cos_lon) + range_y * (-station_sin_lat * station_neg_sin_lon) +
                 range_z * station_cos_lat;
    east_comp = range_x * (-station_neg_sin_lon) + range_y * station_cos_lon;
    azimuth = std::atan2(east_comp, north_comp) / k_deg_to_rad;
    if (azimuth < 0.0) {
        azimuth = azimuth + 360.0;
    }
}

} // namespace

void locate_satellite(const SatElements& sat, int mode)
{
    poll_keyboard();
    if (tracking_enabled == 0) {
        return;
    }
    if (mode != LOCATE_LOOK_ANGLES) {
        locate_position(sat);
        if (mode == LOCATE_HORIZON) {
            return;
        }
    }
    locate_look_angles();
}
