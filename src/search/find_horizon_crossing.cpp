#include <algorithm>
#include <cmath>

#include "common/constants.h"
#include "common/report.h"
#include "common/tracking_switch.h"
#include "orbit/orbit.h"
#include "orbit/orbit_state.h"
#include "orbit/tracking_state.h"
#include "search/search.h"
#include "search/search_state.h"

namespace {

// True once track_time has run past the limits of this search, measured
// in model time from where its coarse stage began.
bool beyond_search_limits(double coarse_began)
{
    const double period = 1.0 / mean_motion_now;
    if (search_direction == 1) {
        // No rise after the schedule's span and a day for its last pass.
        if (track_time > search_span_start + k_schedule_span + k_last_pass_reach) {
            return true;
        }
        // A pass in progress began no earlier than this.
        return track_time < coarse_began - std::max(k_rise_search_reach, k_search_reach_periods * period);
    }
    // A pass in progress sets no later than this.
    return track_time > coarse_began + std::max(k_set_search_reach, k_search_reach_periods * period);
}

// Coarse step over an arc of arc degrees, pointed at the crossing.
void set_coarse_step(double arc)
{
    time_step = search_direction * arc * orbit_radius * search_step_scale;
    if (horizon_dot > 0.0) {
        time_step = -time_step;
    }
}

double side_of_horizon()
{
    return horizon_dot < 0.0 ? -1.0 : 1.0;
}

// Step on the sign of horizon_dot until it changes; *coarse_began is where
// the stepping began (again after a new prediction). False when the search
// gave up.
bool coarse_stage(const SatElements& sat, double arc, double* coarse_began)
{
    double side = side_of_horizon();
    *coarse_began = track_time;
    while (side * horizon_dot > 0.0 && tracking_enabled != 0) {
        set_coarse_step(arc);
        if (revolution_began(orbit_phase_prev, orbit_count)) {
            prepare_elements(sat);
        }
        locate_satellite(sat, LOCATE_HORIZON);
        if (beyond_search_limits(*coarse_began)) {
            search_gave_up = 1;
            return false;
        }
        if (search_direction == 1) {
            // More than 1.2 revolutions past the revolution it began in:
            // predict again from the revolution track_time lies in.
            if (track_time > revolution_start + k_rise_window / mean_motion_now) {
                coarse_search = 0;
                revolution_done = 0;
                predict_next_rise(sat);
                if (search_gave_up != 0) {
                    return false;
                }
                side = side_of_horizon();
                *coarse_began = track_time;
            }
        } else if ((revolution_start - track_time) * mean_motion_now > k_set_fallback) {
            // A set search more than 0.1 revolution before the revolution's
            // start found no set: go on from the saved time.
            track_time = track_time_saved;
            search_fell_back = 1;
            return true;
        }
    }
    return true;
}

// Halve the step and walk back toward the horizon until the elevation is
// within 0.5 degrees. False when the search gave up or tracking stopped.
bool refinement_stage(const SatElements& sat, double coarse_began)
{
    int cycles = 0;
    long steps = 0;
    while (std::fabs(elevation) > k_crossing_precision) {
        if (tracking_enabled == 0) {
            return false;
        }
        if (++cycles > k_refinement_cycles) {
            search_gave_up = 1;
            return false;
        }
        time_step = std::fabs(time_step) * search_direction * 0.5;
        if (horizon_dot > 0.0) {
            time_step = -time_step;
        }
        const double h_ref = horizon_dot;
        while (std::fabs(elevation) > k_crossing_precision && h_ref * elevation > 0.0 && tracking_enabled != 0) {
            locate_satellite(sat, LOCATE_FULL);
            if (++steps > k_refinement_steps || beyond_search_limits(coarse_began)) {
                search_gave_up = 1;
                return false;
            }
        }
    }
    return true;
}

} // namespace

void find_horizon_crossing(const SatElements& sat)
{
    search_gave_up = 0;
    search_fell_back = 0;
    const double saved_step = time_step;
    time_step = 0.0;

    if (coarse_search == 0 && horizon_dot < 0.0 && search_direction == 1) {
        predict_next_rise(sat);
        if (search_gave_up != 0) {
            return;
        }
    }
    if (start_predicted == 0 && search_direction == 1) {
        coarse_search = 1;
        revolution_start = revolution_start_here();
    }
    const double arc = (start_predicted == 1 && coarse_search == 0) ? k_fine_arc : k_rough_arc;

    double coarse_began = track_time;
    if (!coarse_stage(sat, arc, &coarse_began)) {
        return;
    }
    locate_satellite(sat, LOCATE_LOOK_ANGLES);
    if (!refinement_stage(sat, coarse_began)) {
        return;
    }
    if (tracking_enabled == 0) {
        return;
    }
    if (elevation < 0.0) {
        elevation = -elevation;
    }
    time_step = saved_step;
    coarse_search = 0;
    poll_keyboard();
}
