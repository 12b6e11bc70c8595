#include <algorithm>
#include <cmath>

#include "track/track.h"

namespace {

constexpr double k_radians = M_PI / 180.0;

// A direction as a rotator's axes give it, on the sky: an elevation past
// 90 (the flip) is the azimuth turned by 180 and the elevation 180 - el.
void as_sky(double az, double el, double* sky_az, double* sky_el)
{
    *sky_az = el > 90.0 ? az + 180.0 : az;
    *sky_el = el > 90.0 ? 180.0 - el : el;
}

} // namespace

double sky_separation(double az1, double el1, double az2, double el2)
{
    double a1 = 0.0, e1 = 0.0, a2 = 0.0, e2 = 0.0;
    as_sky(az1, el1, &a1, &e1);
    as_sky(az2, el2, &a2, &e2);
    // The haversine, which keeps small angles exact.
    const double de = (e2 - e1) * k_radians;
    const double da = (a2 - a1) * k_radians;
    const double h = std::sin(de / 2.0) * std::sin(de / 2.0) +
                     std::cos(e1 * k_radians) * std::cos(e2 * k_radians) * std::sin(da / 2.0) * std::sin(da / 2.0);
    return 2.0 * std::asin(std::min(1.0, std::sqrt(h))) / k_radians;
}
