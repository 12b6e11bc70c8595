/*
 * Gives the height as the satellite's orbit-plane position projected on the station's vertical,
 * turned to the moment of that anomaly, less the station radius.
 */
#include <cmath>

#include "common/constants.h"
#include "search/search.h"
#include "search/search_state.h"

double horizon_height(const SearchWork& s, double e_anomaly, double tau0, double lambda_now,
                      HorizonVertical* vertical)
{
    const double e = s.sat->eccentricity;
    const double n = s.mean_motion_now;
    const double sin_e = std::sin(e_anomaly);
    const double cos_e = std::cos(e_anomaly);

    // Right ascension of the station's meridian when the satellite is at E.
    const double lambda = lambda_now + tau0 + k_sidereal_rate * (e_anomaly - e * sin_e) / n;
    vertical->u_x = s.place->station_cos_lat * std::cos(lambda);
    vertical->u_y = s.place->station_cos_lat * std::sin(lambda);
    // The vertical along the perigee and 90-degree axes, so that the height needs only two
    // products.
    vertical->u_p = vertical->u_x * s.p_axis_x + vertical->u_y * s.p_axis_y + s.place->station_sin_lat * s.p_axis_z;
    vertical->u_q = vertical->u_x * s.q_axis_x + vertical->u_y * s.q_axis_y + s.place->station_sin_lat * s.q_axis_z;

    // At E = 0 this is a(1 - e)u_p less the station radius, the perigee point's height.
    return s.semi_major_axis * ((cos_e - e) * vertical->u_p + s.sqrt_one_minus_e2 * sin_e * vertical->u_q) -
           s.place->station_radius;
}
