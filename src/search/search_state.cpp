/*
 * Defines namespace-scope flags and times, zero at startup, distinct from SearchState's like-named
 * members.
 */
#include "search_state.h"

std::int16_t search_direction;
std::int16_t revolution_done;
std::int16_t coarse_search;
std::int16_t start_predicted;
double revolution_start;
double track_time_saved;
double search_span_start;
std::int16_t search_gave_up;
std::int16_t search_fell_back;
