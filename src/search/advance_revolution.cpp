#include <cmath>

#include "common/constants.h"
#include "orbit/orbit.h"
#include "search/search.h"
#include "search/search_state.h"

void advance_revolution(SearchWork& s)
{
    s.track_time = s.revolution_start + k_next_revolution_middle / s.mean_motion_now;
    prepare_elements(s);
    s.track_time = s.track_time + s.time_step;

    update_orbit_phase(s);
    // The sidereal angle in full 2 pi, where locate_satellite writes the
    // 12-figure k_sidereal_turn: the rise predictor has always turned the
    // earth by the one and the position by the other, and the two differ by
    // 1e-12 rad, far below anything a prediction could tell.
    s.gmst_angle = sidereal_fraction(s.track_time, s.gmst_at_base) * k_two_pi;
}
