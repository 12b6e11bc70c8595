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

// A run of steps above the horizon plane between from and to.
struct HorizonRun {
    bool closed = false; // the run ended before `to`: a step below follows it
    bool open = false;   // the run reached `to`
    int steps = 0;
    double start = 0.0;  // its first step
    SearchSnapshot at_start{}; // the state at its first step
};

// Step from `from` to `to` on the horizon test in arcs of 4 degrees and
// find the first run above the horizon plane that follows a step below it
// (or the start, when open_start). Leaves the state where the steps ended.
HorizonRun horizon_run(const SatElements& sat, double from, double to, bool open_start)
{
    HorizonRun run;

    track_time = from;
    time_step = 0.0;
    prepare_elements(sat);
    locate_satellite(sat, LOCATE_HORIZON);
    bool below_seen = open_start || horizon_dot < 0.0;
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
            if (run.open) {
                run.closed = true;
                run.open = false;
                break;
            }
            below_seen = true;
        } else if (below_seen) {
            if (!run.open) {
                run.start = track_time;
                take(&run.at_start);
            }
            run.open = true;
            ++run.steps;
        }
    }
    return run;
}

} // namespace

bool find_skipped_pass(const SatElements& sat, double from, double to, bool open_end, bool open_start, double* up)
{
    if (!(from < to)) {
        return false;
    }
    SearchSnapshot saved;
    take(&saved);
    const HorizonRun run = horizon_run(sat, from, to, open_start);
    *up = run.start;
    // A run reaching the end: a pass still up at the end of the span, or,
    // when it is longer than a step, the found rise lies late in its pass
    // (a low pass refined past its culmination) and the pass is found anew.
    const bool found = run.closed || (run.open && (open_end || run.steps >= 2));
    // A pass found is left as the steps saw it, above the horizon plane.
    give_back(found ? run.at_start : saved);
    return found;
}

bool (*skipped_pass_check)(const SatElements& sat, double from, double to, bool open_end, bool open_start,
                           double* up) = find_skipped_pass;
