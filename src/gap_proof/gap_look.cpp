#include "gap_proof/gap_parts.h"

#include <cmath>

#include "common/constants.h"
#include "orbit/orbit.h"

namespace gap_proof {

Fixed fixed_of(const SatElements& sat, const StationSite& place, double gmst_at_day_0)
{
    const double station_pos_x = place.station_pos_x;
    const double station_pos_y = place.station_pos_y;
    const double station_pos_z = place.station_pos_z;
    const double one_minus_e2 = 1.0 - sat.eccentricity * sat.eccentricity;
    const double incl = sat.inclination * k_deg_to_rad;
    const double r_station =
        std::sqrt(station_pos_x * station_pos_x + station_pos_y * station_pos_y + station_pos_z * station_pos_z);
    return {one_minus_e2,
            std::sqrt(one_minus_e2),
            std::sin(incl),
            std::cos(incl),
            r_station,
            station_pos_x / r_station,
            station_pos_y / r_station,
            station_pos_z / r_station,
            gmst_at_day_0,
            &place};
}

Prepared prepared_at(const SatElements& sat, const Fixed& fixed, double t)
{
    const OrbitState orbit = prepared_orbit(sat, t, fixed.place->station_lat);
    return {orbit, orbit.mean_motion_now, orbit.semi_major_axis, axes_of(orbit)};
}

Height height_at(const SatElements& sat, const Fixed& fixed, const Prepared& elements, double t)
{
    // Where the steps find the satellite on these elements.
    const OnOrbit on = on_orbit_at(sat, elements.orbit, t);
    const Position p = position_at(sat, elements.orbit, on, t, fixed.gmst_at_base, *fixed.place);
    Height look{};
    look.phase = on.orbit_phase;
    look.gmst_cos = p.gmst_cos;
    look.gmst_sin = p.gmst_sin;
    look.x = p.sat_pos_x;
    look.y = p.sat_pos_y;
    look.z = p.sat_pos_z;

    // The velocity, earth-fixed: the model's own.
    const Velocity v = velocity_at(sat, elements.orbit, on, p, t);

    // Along the station's vertical: height and rate.
    look.h = look.x * fixed.ux + look.y * fixed.uy + look.z * fixed.uz - fixed.r_station;
    look.rate = v.x * fixed.ux + v.y * fixed.uy + v.z * fixed.uz;
    return look;
}

Stretch first_stretch(const SatElements& sat, const Fixed& fixed, double from)
{
    const Prepared elements = prepared_at(sat, fixed, from);
    const double phase = phase_at(sat, from);
    return {elements, from, from, from + (std::floor(phase) + 1.0 - phase) / elements.n};
}

Stretch stretch_at(const SatElements& sat, const Fixed& fixed, double t, double longest)
{
    // The revolution's start and end from the phase and the mean motion at
    // t: off by decay x period^2 / n at most, a few milliseconds, which the
    // bounds' widening covers.
    const double phase = phase_at(sat, t);
    const double n = mean_motion_at(sat, t);
    const double whole = std::floor(phase);
    const double start = t - (phase - whole) / n;
    return {prepared_at(sat, fixed, start), start, start + longest, t + (whole + 1.0 - phase) / n};
}

} // namespace gap_proof
