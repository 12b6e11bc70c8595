// The state of the pass search for the satellite being scheduled.
//
// Owner: the pass search alone (find_horizon_crossing, predict_next_rise and
// the pass unit of pass_search.h); the schedule loop asks the pass unit for
// each pass and sets none of it.
#pragma once

#include <cstdint>

struct SearchState {
    std::int16_t search_direction; // +1 a rise, -1 a set
    std::int16_t revolution_done;  // 1: the revolution from revolution_start has been searched
    std::int16_t coarse_search;    // 1: the start is rough; 15-degree arcs, no prediction
    std::int16_t start_predicted;  // 1: the last prediction placed track_time itself
    double revolution_start;       // day number at which the current revolution began
    double track_time_saved;       // the time a set search falls back to
    // Where the schedule of the present satellite began; the searches
    // measure their limits from it.
    double search_span_start;
    // 1 when the last find_horizon_crossing gave up at one of its limits
    // without finding the crossing; the satellite then ends.
    std::int16_t search_gave_up;
    // 1 when the last set search left its coarse stage for track_time_saved
    // (more than 0.1 revolution before revolution_start).
    std::int16_t search_fell_back;
};

inline SearchState search{};

inline constexpr std::int16_t& search_direction = search.search_direction;
inline constexpr std::int16_t& revolution_done = search.revolution_done;
inline constexpr std::int16_t& coarse_search = search.coarse_search;
inline constexpr std::int16_t& start_predicted = search.start_predicted;
inline constexpr double& revolution_start = search.revolution_start;
inline constexpr double& track_time_saved = search.track_time_saved;
inline constexpr double& search_span_start = search.search_span_start;
inline constexpr std::int16_t& search_gave_up = search.search_gave_up;
inline constexpr std::int16_t& search_fell_back = search.search_fell_back;
