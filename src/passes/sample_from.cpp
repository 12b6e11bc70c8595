/*
 * Joins the look angles of the range vector in p with the range rate into one sample; on and p
 * must both have been found for t.
 */
#include "orbit/orbit.h"
#include "passes/passes.h"

PassSample sample_from(const SatElements& sat, const OrbitState& prepared, const OnOrbit& on, const Position& p,
                       double t, const StationSite& place)
{
    const LookAngles look = look_angles_of(p.range_x, p.range_y, p.range_z, place);
    return {t, look.azimuth, look.elevation, look.slant_range, range_rate_of(sat, prepared, on, p, t)};
}
