/*
 * Gives the earliest time a rise search begun at start_time may reach back to.
 */
#include <algorithm>

#include "common/constants.h"
#include "orbit/orbit.h"
#include "search/search.h"

double earliest_rise_search(const SatElements& sat, double start_time)
{
    // The same reach as the backward limit in beyond_search_limits, so the two must change
    // together. Dividing periods by revolutions per day gives days.
    return start_time - std::max(k_rise_search_reach, k_search_reach_periods / mean_motion_at(sat, start_time));
}
