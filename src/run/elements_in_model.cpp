#include <cmath>
#include <initializer_list>

#include "run.h"
#include "schedule.h"

namespace {

// An earth satellite's orbit: its perigee above the earth's surface (6378.15
// km) and its semi-major axis within the earth's sphere of influence (1.5
// million km). Outside that range the searches could only creep through
// revolutions of a few milliseconds, or of centuries, or through the steps
// of a perigee at the earth's centre, without a pass.
bool earth_orbit(double mean_motion, double eccentricity)
{
    const double a = std::pow(7.5369793e13 / (mean_motion * mean_motion), 0.3333333333333333);
    return a * (1.0 - eccentricity) > 6378.15 && a < 1.5e6;
}

// Revolutions beyond which the phase keeps no fraction worth the name: the
// satellite would stand still at one point of its orbit.
constexpr double k_largest_phase = 1e9;

} // namespace

bool elements_in_model(const SatElements& sat, double start_time)
{
    if (sat.eccentricity < 0.0 || sat.eccentricity >= 1.0) {
        report_error(1, "");
        return false;
    }
    // The mean motion must stay that of an earth satellite, and the phase
    // must keep its fraction, over every time a search can reach.
    for (double t : {start_time - 2.5, start_time + 5.0}) {
        const double dt = t - sat.epoch;
        const double n = sat.mean_motion + 2.0 * sat.decay * dt;
        const double phase = (sat.decay * dt + sat.mean_motion) * dt + sat.mean_anomaly_epoch / 360.0;
        if (!(n > 0.0) || !earth_orbit(n, sat.eccentricity) || !(std::fabs(phase) < k_largest_phase)) {
            report_error(3, "");
            return false;
        }
    }
    return true;
}
