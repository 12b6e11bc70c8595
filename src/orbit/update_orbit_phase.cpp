#include <cmath>

#include "common/run_constants.h"
#include "orbit/orbit.h"
#include "orbit/orbit_state.h"
#include "orbit/tracking_state.h"

void update_orbit_phase(const SatElements& sat)
{
    orbit_phase_prev = orbit_phase;
    orbit_phase = phase_from(sat, epoch_phase, track_time);
    orbit_count = std::floor(orbit_phase);
    mean_anomaly = (orbit_phase - orbit_count) * k_two_pi;
}
