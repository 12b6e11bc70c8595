#include <cmath>

#include "common/constants.h"
#include "orbit/orbit.h"
#include "gap_proof/gap_proof.h"
#include "search/pass_search.h"
#include "search/search_state.h"

namespace {

// A run of steps above the horizon plane between from and to.
struct HorizonRun {
    bool closed = false; // the run ended before `to`: a step below follows it
    bool open = false;   // the run reached `to`
    int steps = 0;
    double start = 0.0;  // its first step
    SearchWork at_start{}; // the search as it stood at its first step
};

// Whether the proof shows the step at s below the horizon plane.
bool shown_below(const GapClearance& clearance, double s)
{
    return s < clearance.clear_to && !(s >= clearance.hole_from && s < clearance.hole_to);
}

// Step from `from` to `to` on the horizon test in arcs of 4 degrees and
// find the first run above the horizon plane that follows a step below it
// (or the start, when open_start). Leaves the state where the steps ended.
// Where the proof shows a step below the plane, once a step below has been
// seen, only the orbit is followed (time, phase and radius, which set the
// steps), not the position; past the proof's hole, when it is whole,
// nothing more can be found.
HorizonRun horizon_run(SearchWork& s, double from, double to, bool open_start,
                       const GapClearance& clearance)
{
    HorizonRun run;

    s.track_time = from;
    s.time_step = 0.0;
    prepare_elements(s);
    locate_satellite(s, LOCATE_HORIZON);
    bool below_seen = open_start || s.horizon_dot < 0.0;
    while (s.track_time < to) {
        s.time_step = k_fine_arc * s.orbit_radius * s.search_step_scale;
        if (revolution_began(s.orbit_phase_prev, s.orbit_count)) {
            prepare_elements(s);
        }
        if (below_seen && !run.open && clearance.whole && s.track_time >= clearance.hole_to) {
            break;
        }
        if (below_seen && shown_below(clearance, s.track_time + s.time_step)) {
            locate_on_orbit(s);
            if (s.track_time >= to) {
                break;
            }
            continue;
        }
        locate_satellite(s, LOCATE_HORIZON);
        if (s.track_time >= to) {
            break;
        }
        if (s.horizon_dot < 0.0) {
            if (run.open) {
                run.closed = true;
                run.open = false;
                break;
            }
            below_seen = true;
        } else if (below_seen) {
            if (!run.open) {
                run.start = s.track_time;
                run.at_start = s;
            }
            run.open = true;
            ++run.steps;
        }
    }
    return run;
}

// The steps through a gap, their positions evaluated where the proof does
// not show them below.
bool step_through_gap(SearchWork& s, double from, double to, bool open_end, bool open_start,
                      const GapClearance& clearance, double* up)
{
    // A look into the gap leaves no trace unless it finds a pass.
    const SearchWork saved = s;
    const HorizonRun run = horizon_run(s, from, to, open_start, clearance);
    *up = run.start;
    // A run reaching the end: a pass still up at the end of the span, or,
    // when it is longer than a step, the found rise lies late in its pass
    // (a low pass refined past its culmination) and the pass is found anew.
    const bool found = run.closed || (run.open && (open_end || run.steps >= 2));
    // A pass found is left as the steps saw it, above the horizon plane.
    s = found ? run.at_start : saved;
    return found;
}

} // namespace

bool find_skipped_pass(SearchWork& s, double from, double to, bool open_end, bool open_start, double* up)
{
    if (!(from < to)) {
        return false;
    }
    // Where a proof shows that the steps would find nothing, they are not
    // taken.
    GapClearance clearance{};
    const bool clear = gap_is_clear(s, from, to, open_end, open_start, &clearance);
    return !clear && step_through_gap(s, from, to, open_end, open_start, clearance, up);
}

bool find_skipped_pass_by_steps(SearchWork& s, double from, double to, bool open_end, bool open_start,
                                double* up)
{
    const GapClearance nothing_shown{from, false, from, from};
    return from < to && step_through_gap(s, from, to, open_end, open_start, nothing_shown, up);
}
