#include <cmath>

#include "common/constants.h"
#include "sun/sun.h"

namespace {

constexpr double k_sun_radius = 695700.0; // km

} // namespace

ShadowMargins shadow_margins(const Vector3& sat, const Vector3& sun)
{
    const double d = std::sqrt(sun.x * sun.x + sun.y * sun.y + sun.z * sun.z);
    const Vector3 u{sun.x / d, sun.y / d, sun.z / d};
    // Behind the earth along the shadow's axis, and off the axis.
    const double behind = -(sat.x * u.x + sat.y * u.y + sat.z * u.z);
    const Vector3 off{sat.x + behind * u.x, sat.y + behind * u.y, sat.z + behind * u.z};
    const double across = std::sqrt(off.x * off.x + off.y * off.y + off.z * off.z);
    if (behind <= 0.0) {
        return {across, across};
    }
    // The umbra's cone closes at umbra_apex behind the earth; the
    // penumbra's opens from penumbra_apex in front of it.
    const double umbra_apex = k_earth_radius * d / (k_sun_radius - k_earth_radius);
    const double penumbra_apex = k_earth_radius * d / (k_sun_radius + k_earth_radius);
    const double tan_umbra = std::tan(std::asin((k_sun_radius - k_earth_radius) / d));
    const double tan_penumbra = std::tan(std::asin((k_sun_radius + k_earth_radius) / d));
    const double umbra_radius = (umbra_apex - behind) * tan_umbra;
    const double penumbra_radius = (penumbra_apex + behind) * tan_penumbra;
    return {across - umbra_radius, across - penumbra_radius};
}

Light light_of(const ShadowMargins& m)
{
    return m.umbra_margin < 0.0 ? Light::umbra : m.penumbra_margin < 0.0 ? Light::penumbra : Light::sunlit;
}
