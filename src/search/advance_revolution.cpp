#include <cmath>

#include "orbit.h"
#include "orbit_state.h"
#include "run_state.h"
#include "search.h"
#include "search_state.h"
#include "timescale.h"
#include "tracking_state.h"

void advance_revolution(const SatElements& sat)
{
    track_time = revolution_start + 1.5 / mean_motion_now;
    prepare_elements(sat);
    track_time = track_time + time_step;

    orbit_phase_prev = orbit_phase;
    const double dt = track_time - sat.epoch;
    orbit_phase = (sat.decay * dt + sat.mean_motion) * dt + epoch_phase;
    orbit_count = std::floor(orbit_phase);
    mean_anomaly = (orbit_phase - orbit_count) * k_two_pi;
    const double v = track_time * 1.002737909 + gmst_at_base;
    gmst_angle = (v - std::floor(v)) * k_two_pi;
}
