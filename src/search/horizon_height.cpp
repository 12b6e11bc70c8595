#include <cmath>

#include "common/constants.h"
#include "orbit/orbit_state.h"
#include "search/search.h"
#include "station/station.h"

double horizon_height(const SatElements& sat, double e_anomaly, double tau0, double lambda_now,
                      HorizonVertical* vertical)
{
    const double e = sat.eccentricity;
    const double n = mean_motion_now;
    const double sin_e = std::sin(e_anomaly);
    const double cos_e = std::cos(e_anomaly);

    // Right ascension of the station's meridian when the satellite is at E.
    const double lambda = lambda_now + tau0 + k_sidereal_rate * (e_anomaly - e * sin_e) / n;
    vertical->u_x = station_cos_lat * std::cos(lambda);
    vertical->u_y = station_cos_lat * std::sin(lambda);
    vertical->u_p = vertical->u_x * p_axis_x + vertical->u_y * p_axis_y + station_sin_lat * p_axis_z;
    vertical->u_q = vertical->u_x * q_axis_x + vertical->u_y * q_axis_y + station_sin_lat * q_axis_z;

    return semi_major_axis * ((cos_e - e) * vertical->u_p + sqrt_one_minus_e2 * sin_e * vertical->u_q) -
           station_radius;
}
