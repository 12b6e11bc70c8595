// The state of the pass search for the satellite being scheduled.
//
// Owner: find_horizon_crossing and predict_next_rise; the schedule loop sets
// search_direction, track_time_saved and the flags before each satellite
// and pass.
#pragma once

#include <cstdint>

extern std::int16_t search_direction; // +1 a rise, -1 a set
extern std::int16_t revolution_done;  // 1: the revolution from revolution_start has been searched
extern std::int16_t coarse_search;    // 1: the start is rough; 15-degree arcs, no prediction
extern std::int16_t start_predicted;  // 1: the last prediction placed track_time itself
extern double revolution_start;       // day number at which the current revolution began
extern double track_time_saved;       // the time a set search falls back to

// Where the schedule of the present satellite began; the searches measure
// their limits from it. Set by the schedule loop.
extern double search_span_start;

// 1 when the last find_horizon_crossing gave up at one of its limits without
// finding the crossing; the schedule loop then ends the satellite.
extern std::int16_t search_gave_up;

// 1 when the last set search left its coarse stage for track_time_saved
// (more than 0.1 revolution before revolution_start).
extern std::int16_t search_fell_back;
