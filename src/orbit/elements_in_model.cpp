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
    // How far the searches reach from the start: back, a rise search's
    // reach and a set search's after it (2.5 days); on, the span, a day for
    // the last pass and a set search's reach (5 days); and for slow orbits,
    // where two searches may each run k_search_reach_periods (1.5 periods),
    // the same with those periods instead. The mean motion must stay above
    // half its value at the start over that reach (so that a period never
    // more than doubles), be that of an earth satellite, and the phase must
    // keep its fraction. The mean motion is linear in time: its ends decide.
    const double n_start = mean_motion_at(sat, start_time);
    const double periods = n_start > 0.0 ? 2.0 * k_search_reach_periods / n_start : 0.0;
    const double back = std::max(k_rise_search_reach + k_set_search_reach, k_rise_search_reach + periods);
    const double on = std::max(k_schedule_span + k_last_pass_reach + k_set_search_reach,
                               k_schedule_span + k_last_pass_reach + periods);
    for (double t : {start_time - back, start_time + on}) {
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
