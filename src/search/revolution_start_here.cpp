#include "common/run_constants.h"
#include "orbit/orbit_state.h"
#include "orbit/tracking_state.h"
#include "search/search.h"

double revolution_start_here()
{
    return track_time - mean_anomaly / (mean_motion_now * k_two_pi);
}
