/*
 * Turns mean anomaly into elapsed days: pi at 2 revolutions per day gives 0.25.
 */
#include "common/constants.h"
#include "search/search.h"
#include "search/search_state.h"

double revolution_start_here(const SearchWork& s)
{
    return s.track_time - s.mean_anomaly / (s.mean_motion_now * k_two_pi);
}
