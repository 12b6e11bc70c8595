/*
 * Finds the orbit at t first, since the position is worked out from it, and passes both to
 * sample_from.
 */
#include "orbit/orbit.h"
#include "passes/passes.h"

PassSample sample_of(const SatElements& sat, const OrbitState& prepared, double t, double gmst_at_day_0,
                     const StationSite& place)
{
    const OnOrbit on = on_orbit_at(sat, prepared, t);
    return sample_from(sat, prepared, on, position_at(sat, prepared, on, t, gmst_at_day_0, place), t, place);
}
