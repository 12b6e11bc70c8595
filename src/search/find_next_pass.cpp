#include <algorithm>

#include "common/constants.h"
#include "common/tracking_switch.h"
#include "orbit/orbit.h"
#include "orbit/orbit_state.h"
#include "orbit/tracking_state.h"
#include "search/pass_search.h"
#include "search/search.h"
#include "search/search_state.h"

namespace {

bool search_ended_satellite()
{
    return search_gave_up != 0 || tracking_enabled == 0;
}

// The rise of the next pass, or of the pass in progress. False when the
// satellite ends here.
bool find_rise(const SatElements& sat, Pass* pass)
{
    search_direction = 1;
    track_time_saved = horizon_dot < 0.0 ? track_time : track_time - k_pass_in_progress_limit;
    find_horizon_crossing(sat);
    if (search_ended_satellite()) {
        return false;
    }
    if (track_time < track_time_saved) {
        // Back further than a pass in progress can have begun: search again,
        // roughly, from the saved time.
        track_time = track_time_saved;
        coarse_search = 1;
        time_step = 0.0;
        prepare_elements(sat);
        locate_satellite(sat, LOCATE_FULL);
        find_horizon_crossing(sat);
        if (search_ended_satellite()) {
            return false;
        }
    }
    pass->aos_time = track_time;
    pass->aos_range = slant_range;
    return true;
}

// Whether a set search that fell back to the rise still ended at a sound
// set: after the rise, sinking there, and below the horizon plane one
// 15-minute step later, so that the next rise search starts below it and
// does not walk back to this pass. The probes leave no trace.
bool set_is_sound(const SatElements& sat, double aos_time)
{
    if (track_time <= aos_time) {
        return false;
    }
    const TrackingState returned = tracking;
    locate_here(sat);
    const double at_set = elevation;
    time_step = k_set_probe_step;
    locate_satellite(sat, LOCATE_FULL);
    const bool sinking = elevation < at_set;
    track_time = returned.track_time;
    time_step = k_step_after_pass;
    locate_satellite(sat, LOCATE_HORIZON);
    const bool below_later = horizon_dot < 0.0;
    tracking = returned;
    return sinking && below_later;
}

// The set of the pass whose rise was just found. False when the satellite
// ends here.
bool find_set(const SatElements& sat, Pass* pass)
{
    search_direction = -1;
    track_time_saved = track_time;
    const double step_in = mean_motion_now < k_slow_mean_motion ? k_step_into_slow_pass : k_step_into_fast_pass;
    time_step = step_in;
    locate_satellite(sat, LOCATE_FULL);
    const bool set_ahead = horizon_dot > 0.0;
    find_horizon_crossing(sat);
    if (search_ended_satellite()) {
        return false;
    }
    if (set_ahead && search_fell_back != 0 && !set_is_sound(sat, pass->aos_time)) {
        // Stepping toward a set ahead, the search took the revolution start
        // that another search left (of an earlier satellite, or of a later
        // revolution), fell back to the rise and did not reach the set from
        // there. Search again from the rise with the start of the
        // revolution the rise lies in.
        track_time = pass->aos_time;
        prepare_elements(sat);
        locate_here(sat);
        revolution_start = revolution_start_here();
        track_time_saved = track_time;
        time_step = step_in;
        locate_satellite(sat, LOCATE_FULL);
        find_horizon_crossing(sat);
        if (search_ended_satellite()) {
            return false;
        }
    }
    if (pass->aos_time > track_time) {
        track_time = pass->aos_time + k_set_after_rise;
        locate_here(sat);
    }
    pass->los_time = track_time;
    pass->los_range = slant_range;
    return true;
}

// The rise of a pass the rise search skipped, from the time inside it where
// the look into the gap left the state. The rise lies within one step of
// the look before it, so the search takes the fine arc, on the revolution
// that time lies in.
bool find_skipped_rise(const SatElements& sat, Pass* pass)
{
    locate_here(sat);
    coarse_search = 0;
    start_predicted = 1;
    revolution_done = 0;
    revolution_start = revolution_start_here();
    return find_rise(sat, pass);
}

} // namespace

void begin_pass_search(double start_time, PassProgress* progress)
{
    search_span_start = start_time;
    search_direction = 1;
    coarse_search = 0;
    revolution_done = 0;
    // Inside the last skipped pass found: the next look into a gap begins no
    // earlier, so that a pass whose search ends inside it is not found again.
    *progress = PassProgress{start_time + k_schedule_span, start_time, start_time, false, 0.0, false};
}

bool find_next_pass(const SatElements& sat, PassProgress* progress, Pass* pass)
{
    // The next rise: from the rise search while the span lasts, or from a
    // pass it skipped between the pass before and that rise (or the end of
    // the span, when there is no rise to go on to).
    *pass = Pass{};
    const bool searched = track_time < progress->span_end || progress->rise_pending;
    bool risen = searched && find_rise(sat, pass);
    if (searched && tracking_enabled == 0) {
        return false;
    }
    // A rise before the set of the pass before is that pass found again: no
    // rise to go on to.
    if (risen && progress->have_previous && pass->aos_time < progress->previous_los) {
        risen = false;
    }
    double up = 0.0;
    if (skipped_pass_check != nullptr && skipped_pass_check(sat, progress->gap_start,
                                                            risen ? pass->aos_time : progress->span_end, !risen,
                                                            !progress->have_previous, &up)) {
        progress->skipped_up = up;
        progress->rise_pending = risen;
        if (!find_skipped_rise(sat, pass) ||
            (progress->have_previous && pass->aos_time < progress->previous_los)) {
            return false;
        }
    } else if (!risen) {
        return false;
    } else {
        progress->rise_pending = false;
    }
    if (!find_set(sat, pass)) {
        return false;
    }
    progress->have_previous = true;
    progress->previous_los = pass->los_time;
    progress->gap_start = std::max(pass->los_time, progress->skipped_up);
    return true;
}
