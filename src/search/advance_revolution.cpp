#include <cmath>

#include "common/constants.h"
#include "common/run_constants.h"
#include "orbit/orbit.h"
#include "orbit/orbit_state.h"
#include "orbit/tracking_state.h"
#include "search/search.h"
#include "search/search_state.h"
#include "timescale/timescale_state.h"

void advance_revolution(const SatElements& sat)
{
    track_time = revolution_start + k_next_revolution_middle / mean_motion_now;
    prepare_elements(sat);
    track_time = track_time + time_step;

    update_orbit_phase(sat);
    // The sidereal angle in full 2 pi, where locate_satellite writes the
    // 12-figure k_sidereal_turn: the rise predictor has always turned the
    // earth by the one and the position by the other, and the two differ by
    // 1e-12 rad, far below anything a prediction could tell.
    const double v = track_time * k_sidereal_rate + gmst_at_base;
    gmst_angle = (v - std::floor(v)) * k_two_pi;
}
