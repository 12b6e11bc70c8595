#include <cmath>

#include "orbit.h"
#include "orbit_state.h"
#include "schedule.h"
#include "search_state.h"
#include "tracking_state.h"

namespace {

// Everything a pass search or the orbit model writes, so that a look into
// the gap leaves no trace.
struct SearchSnapshot {
    double tracking[23];
    double orbit[12];
    double revolution_start;
    double track_time_saved;
    std::int16_t flags[6];
};

double* const tracking_values[23] = {
    &track_time,  &time_step, &orbit_phase_prev, &orbit_phase, &orbit_count, &mean_anomaly, &ecc_anomaly,
    &orbit_radius, &sat_pos_x, &sat_pos_y,       &sat_pos_z,   &gmst_angle,  &gmst_cos,     &gmst_sin,
    &range_x,     &range_y,   &range_z,          &horizon_dot, &slant_range, &north_comp,   &east_comp,
    &elevation,   &azimuth};

double* const orbit_values[12] = {&mean_motion_now, &semi_major_axis,   &one_minus_e2, &sqrt_one_minus_e2,
                                  &epoch_phase,     &search_step_scale, &p_axis_x,     &p_axis_y,
                                  &p_axis_z,        &q_axis_x,          &q_axis_y,     &q_axis_z};

std::int16_t* const search_flags[6] = {&search_direction, &revolution_done, &coarse_search,
                                       &start_predicted,  &search_gave_up,  &search_fell_back};

void take(SearchSnapshot* s)
{
    for (int i = 0; i < 23; ++i) {
        s->tracking[i] = *tracking_values[i];
    }
    for (int i = 0; i < 12; ++i) {
        s->orbit[i] = *orbit_values[i];
    }
    s->revolution_start = revolution_start;
    s->track_time_saved = track_time_saved;
    for (int i = 0; i < 6; ++i) {
        s->flags[i] = *search_flags[i];
    }
}

void give_back(const SearchSnapshot& s)
{
    for (int i = 0; i < 23; ++i) {
        *tracking_values[i] = s.tracking[i];
    }
    for (int i = 0; i < 12; ++i) {
        *orbit_values[i] = s.orbit[i];
    }
    revolution_start = s.revolution_start;
    track_time_saved = s.track_time_saved;
    for (int i = 0; i < 6; ++i) {
        *search_flags[i] = s.flags[i];
    }
}

} // namespace

bool find_skipped_pass(const SatElements& sat, double from, double to, bool open_end, bool open_start, double* up)
{
    if (!(from < to)) {
        return false;
    }
    SearchSnapshot saved;
    take(&saved);

    track_time = from;
    time_step = 0.0;
    prepare_elements(sat);
    locate_satellite(sat, LOCATE_HORIZON);
    bool below_seen = open_start || horizon_dot < 0.0;
    bool above_run = false;
    int run_steps = 0;
    bool found = false;
    while (track_time < to) {
        time_step = 4.0 * orbit_radius * search_step_scale;
        if (std::floor(orbit_phase_prev) != orbit_count) {
            prepare_elements(sat);
        }
        locate_satellite(sat, LOCATE_HORIZON);
        if (track_time >= to) {
            break;
        }
        if (horizon_dot < 0.0) {
            if (above_run) {
                found = true;
                break;
            }
            below_seen = true;
        } else if (below_seen) {
            if (!above_run) {
                *up = track_time;
            }
            above_run = true;
            ++run_steps;
        }
    }
    // A run reaching the end: a pass still up at the end of the span, or,
    // when it is longer than a step, the found rise lies late in its pass
    // (a low pass refined past its culmination) and the pass is found anew.
    found = found || (above_run && (open_end || run_steps >= 2));

    give_back(saved);
    return found;
}

bool (*skipped_pass_check)(const SatElements& sat, double from, double to, bool open_end, bool open_start,
                           double* up) = find_skipped_pass;
