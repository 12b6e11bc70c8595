#include <cmath>

#include "orbit.h"
#include "orbit_state.h"
#include "run_state.h"
#include "search.h"
#include "search_state.h"
#include "timescale.h"
#include "tracking_state.h"

void advance_revolution(const SatElements& sat)
{
    track_time = revolution_start + 1.5 / mean_motion_now;
    prepare_elements(sat);
    track_time = track_time + time_step;

    update_orbit_phase(sat);
    const double v = track_time * 1.002737909 + gmst_at_base;
    gmst_angle = (v - std::floor(v)) * k_two_pi;
}
