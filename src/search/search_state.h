// The working state of the pass search: the tracker it steps and its own
// flags. One lives through a whole run, from satellite to satellite: a
// search takes up the flags that the search before it left (the revolution
// start among them), as the schedules have always had it.
//
// Owner: the pass search alone (find_horizon_crossing, predict_next_rise,
// the gap check and the PassSearch of pass_search.h).
#pragma once

#include <cstdint>

#include "orbit/orbit.h"

struct SearchState {
    std::int16_t search_direction = 0; // +1 a rise, -1 a set
    std::int16_t revolution_done = 0;  // 1: the revolution from revolution_start has been searched
    std::int16_t coarse_search = 0;    // 1: the start is rough; 15-degree arcs, no prediction
    std::int16_t start_predicted = 0;  // 1: the last prediction placed track_time itself
    double revolution_start = 0.0;       // day number at which the current revolution began
    double track_time_saved = 0.0;       // the time a set search falls back to
    // Where the schedule of the present satellite began; the searches
    // measure their limits from it.
    double search_span_start = 0.0;
    // 1 when the last find_horizon_crossing gave up at one of its limits
    // without finding the crossing; the satellite then ends.
    std::int16_t search_gave_up = 0;
    // 1 when the last set search left its coarse stage for track_time_saved
    // (more than 0.1 revolution before revolution_start).
    std::int16_t search_fell_back = 0;
};

// The tracker and the flags together: what every routine of the search
// works on.
struct SearchWork : Tracker, SearchState {};
