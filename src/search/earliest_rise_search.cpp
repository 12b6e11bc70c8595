#include <algorithm>

#include "common/constants.h"
#include "search/search.h"

double earliest_rise_search(const SatElements& sat, double start_time)
{
    const double mean_motion_at_start = sat.mean_motion + 2.0 * sat.decay * (start_time - sat.epoch);
    return start_time - std::max(k_rise_search_reach, k_search_reach_periods / mean_motion_at_start);
}
