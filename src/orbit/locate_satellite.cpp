#include <cmath>

#include "common/constants.h"
#include "orbit/orbit.h"

namespace {

// Move track_time on by time_step and keep where the satellite is on its
// orbit there in the tracking state.
OnOrbit advance_on_orbit(Tracker& track)
{
    track.track_time = track.track_time + track.time_step;
    track.orbit_phase_prev = track.orbit_phase;
    const OnOrbit on = on_orbit_at(*track.sat, track, track.track_time);
    track.orbit_phase = on.orbit_phase;
    track.orbit_count = on.orbit_count;
    track.mean_anomaly = on.mean_anomaly;
    track.ecc_anomaly = on.ecc_anomaly;
    track.orbit_radius = on.orbit_radius;
    return on;
}

// Phase, mean anomaly and the satellite's position at track_time, in
// earth-fixed axes, and the range vector and horizon test.
void locate_position(Tracker& track)
{
    const OnOrbit on = advance_on_orbit(track);
    const Position p = position_at(*track.sat, track, on, track.track_time, track.gmst_at_base, *track.place);
    track.gmst_angle = p.gmst_angle;
    track.gmst_cos = p.gmst_cos;
    track.gmst_sin = p.gmst_sin;
    track.sat_pos_x = p.sat_pos_x;
    track.sat_pos_y = p.sat_pos_y;
    track.sat_pos_z = p.sat_pos_z;
    track.range_x = p.range_x;
    track.range_y = p.range_y;
    track.range_z = p.range_z;
    track.horizon_dot = p.horizon_dot;
}

// Slant range, elevation and azimuth of the kept range vector.
void locate_look_angles(Tracker& track)
{
    const LookAngles l = look_angles_of(track.range_x, track.range_y, track.range_z, *track.place);
    track.slant_range = l.slant_range;
    track.elevation = l.elevation;
    track.north_comp = l.north_comp;
    track.east_comp = l.east_comp;
    track.azimuth = l.azimuth;
}

} // namespace

void locate_on_orbit(Tracker& track)
{
    advance_on_orbit(track);
}

LookAngles look_from(const SatElements& sat, const OrbitState& prepared, double t, double gmst_at_day_0,
                     const StationSite& place)
{
    const OnOrbit on = on_orbit_at(sat, prepared, t);
    const Position p = position_at(sat, prepared, on, t, gmst_at_day_0, place);
    return look_angles_of(p.range_x, p.range_y, p.range_z, place);
}

void locate_satellite(Tracker& track, LocateMode mode)
{
    if (mode != LOCATE_LOOK_ANGLES) {
        locate_position(track);
        if (mode == LOCATE_HORIZON) {
            return;
        }
    }
    locate_look_angles(track);
}
