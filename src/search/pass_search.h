// One whole pass at a time: its rise, its set, its MAX moment and the
// passes the rise search skipped, for the schedule loop.
#pragma once

#include <optional>

#include "elements/satellites.h"
#include "orbit/orbit.h"
#include "search/search_state.h"

// One pass as the search finds it: rise and set, day numbers, and the slant
// range there, km.
struct Pass {
    double aos_time;
    double aos_range;
    double los_time;
    double los_range;
};

// What the search of one satellite's passes carries from one pass to the
// next.
struct PassProgress {
    double span_end;      // the rise search starts no later than this
    double gap_start;     // where the next look for a skipped pass begins
    double skipped_up;    // inside the last skipped pass found
    bool have_previous;   // a pass has been found
    double previous_los;  // the set of that pass
    // A rise search that began inside the span found a rise, and a skipped
    // pass before it came first: that rise is still to be listed, even when
    // the skipped pass ends the span.
    bool rise_pending;
};

// Begin the passes of a satellite whose elements are prepared and located
// at start_time, the start of the schedule.
//
// Returned: search_span_start, and the search flags of a new satellite
//           (a rise next, no rough start, no revolution searched);
//           *progress at its start
void begin_pass_search(SearchWork& s, double start_time, PassProgress* progress);

// The gap check the search makes between two rises: find_skipped_pass, the
// same by steps alone (find_skipped_pass_by_steps), or none (null) to list
// exactly what the rise search finds.
using GapCheck = bool (*)(SearchWork& s, double from, double to, bool open_end, bool open_start, double* up);

// Find the next pass: the rise (of the pass in progress, at first), and the
// set, with the tracking state left at the set.
//
// Given:  gap_check  the check between the pass before and the rise
// Returned: *pass  the pass; false when the satellite ends instead
//
// Notes:
// 1. The rise search starts while track_time lies before the span's end,
//    or while a rise it found is pending after a skipped pass; the span test
//    comes before the search, so the last pass may rise after it.
// 2. Between the pass before (or the start) and the rise found, the gap
//    check looks for a pass the rise search skipped; such a pass comes
//    first.
// 3. A search that gives up, a pass that would be listed twice (a rise
//    before the set of the pass before) end the satellite.
bool find_next_pass(SearchWork& s, PassProgress* progress, GapCheck gap_check, Pass* pass);

// Look for a pass that the rise search skipped between two times.
//
// Given:  from      where the gap begins: the set of the pass before, or the
//                   start of the schedule
//         to        where it ends: the rise just found, or the end of the span
//         open_end  true when a pass still above the horizon at `to` counts
//                   (the end of the span rather than a found rise)
//         open_start  true when a pass already above the horizon at `from`
//                   counts (the start of the schedule, where it is the pass
//                   in progress, rather than the set of a pass)
// Returned: *up     a time inside the skipped pass, when one was found
//           true when a pass was found
//
// Notes:
// 1. Steps from `from` to `to` on the horizon test in arcs of 4 degrees of
//    motion relative to the turning earth; a skipped pass is a run of steps
//    above the horizon plane with steps below it on both sides (the tail of
//    the pass before and the beginning of the pass found are not skipped
//    passes), or open at `from` or `to` as the flags say. A run of two
//    steps or more that reaches a found rise means that rise lies late in its
//    pass (refined past the culmination of a low pass): the pass is found
//    anew from the start of the run.
// 2. Leaves the whole orbit, tracking and search state as it found it, or,
//    when a pass was found, as the steps had it at *up (prepared elements,
//    position and horizon test), so that a search goes on from there.
bool find_skipped_pass(SearchWork& s, double from, double to, bool open_end, bool open_start,
                       double* up);

// find_skipped_pass without the proofs: every gap stepped.
bool find_skipped_pass_by_steps(SearchWork& s, double from, double to, bool open_end, bool open_start,
                                double* up);

// Where a pass's MAX moment lies: the apogee of a high eccentric orbit
// inside the pass; its rise or set (the one farther away) when the apogee
// lies outside; the middle of the pass of any other orbit.
enum class MaxCase { apogee = 0, far_end = 1, middle = 2 };

// The MAX moment of a pass: where the search puts it and how the station
// sees the satellite there.
struct MaxLook {
    MaxCase max_case;
    double max_time;     // day number
    double elevation;    // degrees
    double slant_range;  // km
    double orbit_radius; // km
    double azimuth;      // degrees
    double orbit_count;  // whole revolutions since the epoch
};

// Move to the MAX moment of the pass and locate the satellite there; the
// search is left at that moment.
MaxLook locate_max_moment(SearchWork& s, const Pass& pass);

// A pass found: its rise and set, and its MAX moment.
struct FoundPass {
    Pass pass;
    MaxLook max;
};

// The search of a run's passes, satellite by satellite. It owns its state
// and gives each pass back as a value; one lives through the whole run, so
// that each satellite's search takes up the flags the one before left.
class PassSearch {
public:
    // A search that makes gap_check between rises.
    explicit PassSearch(GapCheck gap_check = find_skipped_pass) : gap_check_(gap_check) {}

    // Begin the passes of sat, seen from place with the sidereal angle
    // gmst_at_day_0 (revolutions) at day number 0, from start_time: the
    // elements prepared and located there.
    void begin(const SatElements& sat, const StationSite& place, double gmst_at_day_0, double start_time);

    // The next pass, or nothing when the satellite ends.
    std::optional<FoundPass> next_pass();

    // Go on after the pass just found: from its set when it was listed,
    // from its MAX moment, where the search stands, when it was not (a pass
    // whose value at MAX is not positive gets no line); then 15 minutes on.
    void go_on_after(const FoundPass& found, bool listed);

    // The orbit as the search has it prepared now.
    const OrbitState& prepared() const { return work_; }

private:
    SearchWork work_;
    PassProgress progress_{};
    GapCheck gap_check_;
};
