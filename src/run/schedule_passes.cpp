#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "orbit.h"
#include "orbit_state.h"
#include "run.h"
#include "schedule.h"
#include "search.h"
#include "search_state.h"
#include "station.h"
#include "timescale.h"
#include "tracking_state.h"

namespace {

// One pass as the loop finds it.
struct Pass {
    double aos_time;
    double aos_range;
    double los_time;
    double los_range;
};

bool search_ended_satellite()
{
    return search_gave_up != 0 || tracking_enabled == 0;
}

// Evaluate the position at the time the loop has set.
void locate_here(const SatElements& sat)
{
    time_step = 0.0;
    locate_satellite(sat, LOCATE_FULL);
}

// The rise of the next pass, or of the pass in progress. False when the
// satellite ends here.
bool find_rise(const SatElements& sat, Pass* pass)
{
    track_time_saved = horizon_dot < 0.0 ? track_time : track_time - 1.0;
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

// The set of the pass whose rise was just found. False when the satellite
// ends here.
bool find_set(const SatElements& sat, Pass* pass)
{
    search_direction = -1;
    track_time_saved = track_time;
    const double step_in = mean_motion_now < 10.0 ? 0.01 : 0.001;
    time_step = step_in;
    locate_satellite(sat, LOCATE_FULL);
    const bool set_ahead = horizon_dot > 0.0;
    find_horizon_crossing(sat);
    if (search_ended_satellite()) {
        return false;
    }
    if (set_ahead && search_fell_back != 0) {
        // Stepping toward a set ahead, the search took the revolution start
        // that another search left (of an earlier satellite, or of a later
        // revolution) and fell back to the rise. Search again from the rise
        // with the start of the revolution the rise lies in.
        track_time = pass->aos_time;
        prepare_elements(sat);
        locate_here(sat);
        revolution_start = track_time - mean_anomaly / (mean_motion_now * k_two_pi);
        track_time_saved = track_time;
        time_step = step_in;
        locate_satellite(sat, LOCATE_FULL);
        find_horizon_crossing(sat);
        if (search_ended_satellite()) {
            return false;
        }
    }
    if (pass->aos_time > track_time) {
        track_time = pass->aos_time + 0.00017361111111111112;
        locate_here(sat);
    }
    pass->los_time = track_time;
    pass->los_range = slant_range;
    return true;
}

// Move to the MAX moment of the pass and form the DX/EL value in elevation;
// returns the case (0 apogee, 1 rise or set, 2 middle of the pass).
int locate_max_moment(const SatElements& sat, const Pass& pass)
{
    if (sat.eccentricity > 0.1 && mean_motion_now < 10.0) {
        // The apogee of the revolution in which the set falls.
        const double t_apo = track_time + (std::floor(orbit_phase) - orbit_phase + 0.5) / mean_motion_now;
        if (pass.aos_time <= t_apo && t_apo <= pass.los_time) {
            track_time = t_apo;
            locate_here(sat);
            elevation = far_edge_distance(elevation, slant_range, orbit_radius);
            return 0;
        }
        track_time = pass.los_range > pass.aos_range ? pass.los_time : pass.aos_time;
        locate_here(sat);
        elevation = coverage_width(orbit_radius);
        return 1;
    }
    track_time = (pass.aos_time + pass.los_time) / 2.0;
    locate_here(sat);
    return 2;
}

// The 73-character pass line, written in its five pieces.
void write_pass_line(std::FILE* out, const SatElements& sat, const Pass& pass, int max_case, char* time_text)
{
    static const char* const markers[3] = {"   ", " * ", " EL"};
    const double value = elevation;

    day_number_to_text(pass.aos_time, base_year, time_text);
    std::fprintf(out, "%s", time_text);
    day_number_to_text(track_time, base_year, time_text);
    std::fprintf(out, "     %s ", time_text + 8);
    track_time = pass.los_time;
    day_number_to_text(track_time, base_year, time_text);
    char los_date[8];
    std::memcpy(los_date, time_text, 7);
    los_date[7] = '\0';
    std::fprintf(out, "    %s %s   %6.0lf", time_text + 8, los_date, value);
    std::fputs(markers[max_case], out);
    std::fprintf(out, "  %6.0lf    %5.0lf\n", azimuth, sat.epoch_orbit + orbit_count);
}

// The rise of a pass the rise search skipped, from the time inside it where
// the look into the gap left the state. The rise lies within one step of
// the look before it, so the search takes the fine arc, on the revolution
// that time lies in.
bool find_skipped_rise(const SatElements& sat, Pass* pass)
{
    locate_here(sat);
    search_direction = 1;
    coarse_search = 0;
    start_predicted = 1;
    revolution_done = 0;
    revolution_start = track_time - mean_anomaly / (mean_motion_now * k_two_pi);
    return find_rise(sat, pass);
}

} // namespace

void schedule_passes(std::FILE* out, const SatElements& sat, double start_time, char* time_text)
{
    const double span_end = start_time + 3.0;
    double gap_start = start_time;
    // Inside the last skipped pass found: the next look into a gap begins no
    // earlier, so that a pass whose search ends inside it is not found again.
    double skipped_up = start_time;
    bool have_previous = false;
    double previous_los = 0.0;
    for (;;) {
        // The next rise: from the rise search while the span lasts, or from
        // a pass it skipped between the pass before and that rise (or the
        // end of the span, when there is no rise to go on to).
        Pass pass{};
        const bool searched = track_time < span_end;
        bool risen = searched && find_rise(sat, &pass);
        if (searched && tracking_enabled == 0) {
            return;
        }
        // A rise before the set of the pass before is that pass found again:
        // no rise to go on to.
        if (risen && have_previous && pass.aos_time < previous_los) {
            risen = false;
        }
        double up = 0.0;
        if (skipped_pass_check != nullptr &&
            skipped_pass_check(sat, gap_start, risen ? pass.aos_time : span_end, !risen, !have_previous, &up)) {
            skipped_up = up;
            if (!find_skipped_rise(sat, &pass) || (have_previous && pass.aos_time < previous_los)) {
                return;
            }
        } else if (!risen) {
            return;
        }
        if (!find_set(sat, &pass)) {
            return;
        }
        have_previous = true;
        previous_los = pass.los_time;
        gap_start = std::max(pass.los_time, skipped_up);

        const int max_case = locate_max_moment(sat, pass);
        if (elevation > 0.0) {
            write_pass_line(out, sat, pass, max_case, time_text);
        }
        if (tracking_enabled == 0) {
            return;
        }
        time_step = 0.010416666666666666;
        locate_satellite(sat, LOCATE_FULL);
        search_direction = 1;
    }
}
