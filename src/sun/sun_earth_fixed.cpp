/*
 * Rotates the Sun's inertial position about the polar axis by the sidereal angle, which leaves z
 * and the distance unchanged.
 */
#include <cmath>

#include "orbit/orbit.h"
#include "sun/sun.h"

Vector3 sun_earth_fixed(const Vector3& inertial, double t, double gmst_at_day_0)
{
    // The same turn position_at gives the satellite.
    const double angle = sidereal_fraction(t, gmst_at_day_0) * k_sidereal_turn;
    const double c = std::cos(angle);
    // At a quarter turn c is 0 and s is 1, so inertial (1, 0, 0) becomes (0, -1, 0).
    const double s = std::sin(angle);
    return {inertial.x * c + inertial.y * s, -inertial.x * s + inertial.y * c, inertial.z};
}
