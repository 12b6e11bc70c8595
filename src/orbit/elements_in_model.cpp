#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <initializer_list>

#include "common/constants.h"
#include "orbit/orbit.h"

namespace {

// An earth satellite's orbit has its perigee above the earth's surface
// (6378.15 km) and its semi-major axis within the earth's sphere of
// influence (1.5 million km). Outside that range the searches could only
// creep through revolutions of a few milliseconds, or of centuries, or
// through the steps of a perigee at the earth's centre, without a pass.
double semi_major_axis_of(double mean_motion)
{
    return std::pow(k_kepler_constant / (mean_motion * mean_motion), k_one_third);
}

bool perigee_above_surface(double mean_motion, double eccentricity)
{
    return semi_major_axis_of(mean_motion) * (1.0 - eccentricity) > k_earth_radius;
}

} // namespace

int elements_refusal(const SatElements& sat, double start_time, std::string* reason)
{
    char text[160];
    if (sat.eccentricity < 0.0 || sat.eccentricity >= 1.0) {
        std::snprintf(text, sizeof text, "its eccentricity %.7g lies outside [0, 1)", sat.eccentricity);
        *reason = text;
        return 1;
    }
    // The searches reach up to 2.5 days before the start and 5 days after
    // it, and further for slow orbits: a search may run 1.5 periods from
    // where it began. The mean motion must stay above half its value at the
    // start over that reach (so that a period never more than doubles), be
    // that of an earth satellite, and the phase must keep its fraction. The
    // mean motion is linear in time: its ends decide.
    const double n_start = mean_motion_at(sat, start_time);
    const double reach = n_start > 0.0 ? 3.0 / n_start : 0.0;
    for (double t : {start_time - std::max(2.5, 1.5 + reach), start_time + std::max(5.0, 4.0 + reach)}) {
        const double n = mean_motion_at(sat, t);
        const double phase = phase_at(sat, t);
        if (!(n > 0.0)) {
            *reason = "its mean motion falls to zero or below within the span of the schedule";
        } else if (!(n >= 0.5 * n_start)) {
            *reason = "its mean motion falls below half its value within the span of the schedule";
        } else if (!perigee_above_surface(n, sat.eccentricity)) {
            *reason = "its perigee falls below the earth's surface";
        } else if (!(semi_major_axis_of(n) < k_sphere_of_influence)) {
            *reason = "its orbit reaches beyond the earth's sphere of influence";
        } else if (!(std::fabs(phase) < k_largest_phase)) {
            *reason = "its orbit number grows beyond a billion revolutions";
        } else {
            continue;
        }
        return 3;
    }
    return 0;
}
