#include <cmath>

#include "common/constants.h"
#include "common/tracking_switch.h"
#include "orbit/orbit.h"
#include "orbit/orbit_state.h"
#include "orbit/tracking_state.h"
#include "gap_proof/gap_proof.h"
#include "search/pass_search.h"
#include "search/search_state.h"

namespace {

// Everything a pass search or the orbit model writes, so that a look into
// the gap leaves no trace.
struct SearchSnapshot {
    TrackingState tracking;
    OrbitState orbit;
    SearchState search;
};

SearchSnapshot take()
{
    return {tracking, orbit, search};
}

void give_back(const SearchSnapshot& s)
{
    tracking = s.tracking;
    orbit = s.orbit;
    search = s.search;
}

// A run of steps above the horizon plane between from and to.
struct HorizonRun {
    bool closed = false; // the run ended before `to`: a step below follows it
    bool open = false;   // the run reached `to`
    int steps = 0;
    double start = 0.0;  // its first step
    SearchSnapshot at_start{}; // the state at its first step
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
HorizonRun horizon_run(const SatElements& sat, double from, double to, bool open_start,
                       const GapClearance& clearance)
{
    HorizonRun run;

    track_time = from;
    time_step = 0.0;
    prepare_elements(sat);
    locate_satellite(sat, LOCATE_HORIZON);
    bool below_seen = open_start || horizon_dot < 0.0;
    while (track_time < to) {
        time_step = k_fine_arc * orbit_radius * search_step_scale;
        if (revolution_began(orbit_phase_prev, orbit_count)) {
            prepare_elements(sat);
        }
        if (below_seen && !run.open && clearance.whole && track_time >= clearance.hole_to) {
            break;
        }
        if (below_seen && tracking_enabled != 0 && shown_below(clearance, track_time + time_step)) {
            double cos_e = 0.0;
            double sin_e = 0.0;
            locate_on_orbit(sat, &cos_e, &sin_e);
            if (track_time >= to) {
                break;
            }
            continue;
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
                run.at_start = take();
            }
            run.open = true;
            ++run.steps;
        }
    }
    return run;
}

// The steps through a gap, their positions evaluated where the proof does
// not show them below.
bool step_through_gap(const SatElements& sat, double from, double to, bool open_end, bool open_start,
                      const GapClearance& clearance, double* up)
{
    const SearchSnapshot saved = take();
    const HorizonRun run = horizon_run(sat, from, to, open_start, clearance);
    *up = run.start;
    // A run reaching the end: a pass still up at the end of the span, or,
    // when it is longer than a step, the found rise lies late in its pass
    // (a low pass refined past its culmination) and the pass is found anew.
    const bool found = run.closed || (run.open && (open_end || run.steps >= 2));
    // A pass found is left as the steps saw it, above the horizon plane.
    give_back(found ? run.at_start : saved);
    return found;
}

} // namespace

bool find_skipped_pass(const SatElements& sat, double from, double to, bool open_end, bool open_start, double* up)
{
    if (!(from < to)) {
        return false;
    }
    // Where a proof shows that the steps would find nothing, they are not
    // taken.
    GapClearance clearance{};
    const bool clear = gap_is_clear(sat, from, to, open_end, open_start, &clearance);
    return !clear && step_through_gap(sat, from, to, open_end, open_start, clearance, up);
}

bool find_skipped_pass_by_steps(const SatElements& sat, double from, double to, bool open_end, bool open_start,
                                double* up)
{
    const GapClearance nothing_shown{from, false, from, from};
    return from < to && step_through_gap(sat, from, to, open_end, open_start, nothing_shown, up);
}
