#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "common/constants.h"
#include "common/report.h"
#include "orbit/orbit.h"

namespace {

// An earth satellite's orbit: its perigee above the earth's surface (6378.15
// km) and its semi-major axis within the earth's sphere of influence (1.5
// million km). Outside that range the searches could only creep through
// revolutions of a few milliseconds, or of centuries, or through the steps
// of a perigee at the earth's centre, without a pass.
bool earth_orbit(double mean_motion, double eccentricity)
{
    const double a = std::pow(k_kepler_constant / (mean_motion * mean_motion), k_one_third);
    return a * (1.0 - eccentricity) > k_earth_radius && a < k_sphere_of_influence;
}

} // namespace

bool elements_in_model(const SatElements& sat, double start_time)
{
    if (sat.eccentricity < 0.0 || sat.eccentricity >= 1.0) {
        report_error(1, "");
        return false;
    }
    // The searches reach up to 2.5 days before the start and 5 days after
    // it, and further for slow orbits: a search may run 1.5 periods from
    // where it began. The mean motion must stay above half its value at the
    // start over that reach (so that a period never more than doubles), be
    // that of an earth satellite, and the phase must keep its fraction. The
    // mean motion is linear in time: its ends decide.
    const double n_start = sat.mean_motion + 2.0 * sat.decay * (start_time - sat.epoch);
    const double reach = n_start > 0.0 ? 3.0 / n_start : 0.0;
    for (double t : {start_time - std::max(2.5, 1.5 + reach), start_time + std::max(5.0, 4.0 + reach)}) {
        const double dt = t - sat.epoch;
        const double n = sat.mean_motion + 2.0 * sat.decay * dt;
        const double phase = (sat.decay * dt + sat.mean_motion) * dt + sat.mean_anomaly_epoch / 360.0;
        if (!(n > 0.0) || !(n >= 0.5 * n_start) || !earth_orbit(n, sat.eccentricity) ||
            !(std::fabs(phase) < k_largest_phase)) {
            report_error(3, "");
            return false;
        }
    }
    return true;
}
