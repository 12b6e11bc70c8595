#include <initializer_list>

#include "run.h"
#include "schedule.h"

bool elements_in_model(const SatElements& sat, double start_time)
{
    if (sat.eccentricity < 0.0 || sat.eccentricity >= 1.0) {
        report_error(1, "");
        return false;
    }
    // The mean motion must stay positive over every time a search can reach.
    for (double t : {start_time - 2.5, start_time + 5.0}) {
        if (!(sat.mean_motion + 2.0 * sat.decay * (t - sat.epoch) > 0.0)) {
            report_error(3, "");
            return false;
        }
    }
    return true;
}
