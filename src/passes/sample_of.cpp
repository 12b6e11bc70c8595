#include "orbit/orbit.h"
#include "passes/passes.h"

PassSample sample_of(const SatElements& sat, const OrbitState& prepared, double t, double gmst_at_day_0,
                     const StationSite& place)
{
    const OnOrbit on = on_orbit_at(sat, prepared, t);
    const Position p = position_at(sat, prepared, on, t, gmst_at_day_0, place);
    const LookAngles look = look_angles_of(p.range_x, p.range_y, p.range_z, place);
    return {t, look.azimuth, look.elevation, look.slant_range, range_rate_of(sat, prepared, on, p, t)};
}
