#include <algorithm>
#include <cmath>

#include "common/constants.h"
#include "orbit/orbit.h"
#include "search/search.h"
#include "search/search_state.h"

namespace {

// True once track_time has run past the limits of this search, measured
// in model time from where its coarse stage began.
bool beyond_search_limits(const SearchWork& s, double coarse_began)
{
    const double period = 1.0 / s.mean_motion_now;
    if (s.search_direction == 1) {
        // No rise after the schedule's span and a day for its last pass.
        if (s.track_time > s.search_span_start + k_schedule_span + k_last_pass_reach) {
            return true;
        }
        // A pass in progress began no earlier than this.
        return s.track_time < coarse_began - std::max(k_rise_search_reach, k_search_reach_periods * period);
    }
    // A pass in progress sets no later than this.
    return s.track_time > coarse_began + std::max(k_set_search_reach, k_search_reach_periods * period);
}

// Coarse step over an arc of arc degrees, pointed at the crossing.
void set_coarse_step(SearchWork& s, double arc)
{
    s.time_step = s.search_direction * arc * s.orbit_radius * s.search_step_scale;
    if (s.horizon_dot > 0.0) {
        s.time_step = -s.time_step;
    }
}

double side_of_horizon(const SearchWork& s)
{
    return s.horizon_dot < 0.0 ? -1.0 : 1.0;
}

// Step on the sign of horizon_dot until it changes; *coarse_began is where
// the stepping began (again after a new prediction). False when the search
// gave up.
bool coarse_stage(SearchWork& s, double arc, double* coarse_began)
{
    double side = side_of_horizon(s);
    *coarse_began = s.track_time;
    while (side * s.horizon_dot > 0.0) {
        set_coarse_step(s, arc);
        if (revolution_began(s.orbit_phase_prev, s.orbit_count)) {
            prepare_elements(s);
        }
        locate_satellite(s, LOCATE_HORIZON);
        if (beyond_search_limits(s, *coarse_began)) {
            s.search_gave_up = 1;
            return false;
        }
        if (s.search_direction == 1) {
            // More than 1.2 revolutions past the revolution it began in:
            // predict again from the revolution track_time lies in.
            if (s.track_time > s.revolution_start + k_rise_window / s.mean_motion_now) {
                s.coarse_search = 0;
                s.revolution_done = 0;
                predict_next_rise(s);
                if (s.search_gave_up != 0) {
                    return false;
                }
                side = side_of_horizon(s);
                *coarse_began = s.track_time;
            }
        } else if ((s.revolution_start - s.track_time) * s.mean_motion_now > k_set_fallback) {
            // A set search more than 0.1 revolution before the revolution's
            // start found no set: go on from the saved time.
            s.track_time = s.track_time_saved;
            s.search_fell_back = 1;
            return true;
        }
    }
    return true;
}

// Halve the step and walk back toward the horizon until the elevation is
// within 0.5 degrees. False when the search gave up.
bool refinement_stage(SearchWork& s, double coarse_began)
{
    int cycles = 0;
    long steps = 0;
    while (std::fabs(s.elevation) > k_crossing_precision) {
        if (++cycles > k_refinement_cycles) {
            s.search_gave_up = 1;
            return false;
        }
        s.time_step = std::fabs(s.time_step) * s.search_direction * 0.5;
        if (s.horizon_dot > 0.0) {
            s.time_step = -s.time_step;
        }
        const double h_ref = s.horizon_dot;
        while (std::fabs(s.elevation) > k_crossing_precision && h_ref * s.elevation > 0.0) {
            locate_satellite(s, LOCATE_FULL);
            if (++steps > k_refinement_steps || beyond_search_limits(s, coarse_began)) {
                s.search_gave_up = 1;
                return false;
            }
        }
    }
    return true;
}

} // namespace

void find_horizon_crossing(SearchWork& s)
{
    s.search_gave_up = 0;
    s.search_fell_back = 0;
    const double saved_step = s.time_step;
    s.time_step = 0.0;

    if (s.coarse_search == 0 && s.horizon_dot < 0.0 && s.search_direction == 1) {
        predict_next_rise(s);
        if (s.search_gave_up != 0) {
            return;
        }
    }
    if (s.start_predicted == 0 && s.search_direction == 1) {
        s.coarse_search = 1;
        s.revolution_start = revolution_start_here(s);
    }
    const double arc = (s.start_predicted == 1 && s.coarse_search == 0) ? k_fine_arc : k_rough_arc;

    double coarse_began = s.track_time;
    if (!coarse_stage(s, arc, &coarse_began)) {
        return;
    }
    locate_satellite(s, LOCATE_LOOK_ANGLES);
    if (!refinement_stage(s, coarse_began)) {
        return;
    }
    if (s.elevation < 0.0) {
        s.elevation = -s.elevation;
    }
    s.time_step = saved_step;
    s.coarse_search = 0;
}
