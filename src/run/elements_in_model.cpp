#include <cmath>
#include <initializer_list>

#include "run.h"
#include "schedule.h"

namespace {

// An earth satellite's orbit: its apogee above the earth's surface (6378.15
// km) and its semi-major axis within the earth's sphere of influence (1.5
// million km). Outside that range the searches could only creep through
// revolutions of a few milliseconds, or of centuries, without a pass.
bool earth_orbit(double mean_motion, double eccentricity)
{
    const double a = std::pow(7.5369793e13 / (mean_motion * mean_motion), 0.3333333333333333);
    return a * (1.0 + eccentricity) > 6378.15 && a < 1.5e6;
}

} // namespace

bool elements_in_model(const SatElements& sat, double start_time)
{
    if (sat.eccentricity < 0.0 || sat.eccentricity >= 1.0) {
        report_error(1, "");
        return false;
    }
    // The mean motion must stay that of an earth satellite over every time a
    // search can reach.
    for (double t : {start_time - 2.5, start_time + 5.0}) {
        const double n = sat.mean_motion + 2.0 * sat.decay * (t - sat.epoch);
        if (!(n > 0.0) || !earth_orbit(n, sat.eccentricity)) {
            report_error(3, "");
            return false;
        }
    }
    return true;
}
