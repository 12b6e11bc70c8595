#include <algorithm>

#include "common/constants.h"
#include "orbit/orbit.h"
#include "search/pass_search.h"
#include "search/search.h"
#include "search/search_state.h"

namespace {

bool search_ended_satellite(const SearchWork& s)
{
    return s.search_gave_up != 0;
}

// The rise of the next pass, or of the pass in progress. False when the
// satellite ends here.
bool find_rise(SearchWork& s, Pass* pass)
{
    s.search_direction = 1;
    s.track_time_saved = s.horizon_dot < 0.0 ? s.track_time : s.track_time - k_pass_in_progress_limit;
    find_horizon_crossing(s);
    if (search_ended_satellite(s)) {
        return false;
    }
    if (s.track_time < s.track_time_saved) {
        // Back further than a pass in progress can have begun: search again,
        // roughly, from the saved time.
        s.track_time = s.track_time_saved;
        s.coarse_search = 1;
        s.time_step = 0.0;
        prepare_elements(s);
        locate_satellite(s, LOCATE_FULL);
        find_horizon_crossing(s);
        if (search_ended_satellite(s)) {
            return false;
        }
    }
    pass->aos_time = s.track_time;
    pass->aos_range = s.slant_range;
    return true;
}

// Whether a set search that fell back to the rise still ended at a sound
// set: after the rise, sinking there, and below the horizon plane one
// 15-minute step later, so that the next rise search starts below it and
// does not walk back to this pass. The probes leave no trace.
bool set_is_sound(SearchWork& s, double aos_time)
{
    if (s.track_time <= aos_time) {
        return false;
    }
    const TrackingState returned = s;
    locate_here(s);
    const double at_set = s.elevation;
    s.time_step = k_set_probe_step;
    locate_satellite(s, LOCATE_FULL);
    const bool sinking = s.elevation < at_set;
    s.track_time = returned.track_time;
    s.time_step = k_step_after_pass;
    locate_satellite(s, LOCATE_HORIZON);
    const bool below_later = s.horizon_dot < 0.0;
    static_cast<TrackingState&>(s) = returned;
    return sinking && below_later;
}

// The set of the pass whose rise was just found. False when the satellite
// ends here.
bool find_set(SearchWork& s, Pass* pass)
{
    s.search_direction = -1;
    s.track_time_saved = s.track_time;
    const double step_in = s.mean_motion_now < k_slow_mean_motion ? k_step_into_slow_pass : k_step_into_fast_pass;
    s.time_step = step_in;
    locate_satellite(s, LOCATE_FULL);
    const bool set_ahead = s.horizon_dot > 0.0;
    find_horizon_crossing(s);
    if (search_ended_satellite(s)) {
        return false;
    }
    if (set_ahead && s.search_fell_back != 0 && !set_is_sound(s, pass->aos_time)) {
        // Stepping toward a set ahead, the search took the revolution start
        // that another search left (of an earlier satellite, or of a later
        // revolution), fell back to the rise and did not reach the set from
        // there. Search again from the rise with the start of the
        // revolution the rise lies in.
        s.track_time = pass->aos_time;
        prepare_elements(s);
        locate_here(s);
        s.revolution_start = revolution_start_here(s);
        s.track_time_saved = s.track_time;
        s.time_step = step_in;
        locate_satellite(s, LOCATE_FULL);
        find_horizon_crossing(s);
        if (search_ended_satellite(s)) {
            return false;
        }
    }
    if (pass->aos_time > s.track_time) {
        s.track_time = pass->aos_time + k_set_after_rise;
        locate_here(s);
    }
    pass->los_time = s.track_time;
    pass->los_range = s.slant_range;
    return true;
}

// The rise of a pass the rise search skipped, from the time inside it where
// the look into the gap left the state. The rise lies within one step of
// the look before it, so the search takes the fine arc, on the revolution
// that time lies in.
bool find_skipped_rise(SearchWork& s, Pass* pass)
{
    locate_here(s);
    s.coarse_search = 0;
    s.start_predicted = 1;
    s.revolution_done = 0;
    s.revolution_start = revolution_start_here(s);
    return find_rise(s, pass);
}

} // namespace

void begin_pass_search(SearchWork& s, double start_time, PassProgress* progress)
{
    s.search_span_start = start_time;
    s.search_direction = 1;
    s.coarse_search = 0;
    s.revolution_done = 0;
    // Inside the last skipped pass found: the next look into a gap begins no
    // earlier, so that a pass whose search ends inside it is not found again.
    *progress = PassProgress{start_time + k_schedule_span, start_time, start_time, false, 0.0, false};
}

bool find_next_pass(SearchWork& s, PassProgress* progress, GapCheck gap_check, Pass* pass)
{
    // The next rise: from the rise search while the span lasts, or from a
    // pass it skipped between the pass before and that rise (or the end of
    // the span, when there is no rise to go on to).
    *pass = Pass{};
    const bool searched = s.track_time < progress->span_end || progress->rise_pending;
    bool risen = searched && find_rise(s, pass);
    // A rise before the set of the pass before is that pass found again: no
    // rise to go on to.
    if (risen && progress->have_previous && pass->aos_time < progress->previous_los) {
        risen = false;
    }
    double up = 0.0;
    if (gap_check != nullptr && gap_check(s, progress->gap_start, risen ? pass->aos_time : progress->span_end, !risen,
                                          !progress->have_previous, &up)) {
        progress->skipped_up = up;
        progress->rise_pending = risen;
        if (!find_skipped_rise(s, pass) ||
            (progress->have_previous && pass->aos_time < progress->previous_los)) {
            return false;
        }
    } else if (!risen) {
        return false;
    } else {
        progress->rise_pending = false;
    }
    if (!find_set(s, pass)) {
        return false;
    }
    progress->have_previous = true;
    progress->previous_los = pass->los_time;
    progress->gap_start = std::max(pass->los_time, progress->skipped_up);
    return true;
}
