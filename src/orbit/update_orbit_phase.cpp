/*
 * Splits the phase at track_time into whole revolutions and a mean anomaly: 12.25 gives count 12
 * and pi/2.
 */
#include <cmath>

#include "common/constants.h"
#include "orbit/orbit.h"

void update_orbit_phase(Tracker& track)
{
    track.orbit_phase_prev = track.orbit_phase;
    track.orbit_phase = phase_from(*track.sat, track.epoch_phase, track.track_time);
    // floor, not truncation, keeps the anomaly nonnegative before epoch: -0.25 gives count -1 and
    // 0.75 of a turn.
    track.orbit_count = std::floor(track.orbit_phase);
    track.mean_anomaly = (track.orbit_phase - track.orbit_count) * k_two_pi;
}
