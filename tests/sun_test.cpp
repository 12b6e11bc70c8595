// The Sun the page takes from ERFA, against the published moments of the
// equinoxes and solstices of 2026, and the earth's shadow cones on points
// whose answer geometry gives.
#include <gtest/gtest.h>

#include <cmath>

#include "sun/sun.h"

namespace {

constexpr double k_year_2026 = 126;

// Day number of 2026 (1.0 is 1 January 00:00 UTC) of a date and time.
double day_2026(int day_of_year, int hour, int minute)
{
    return day_of_year + (hour * 60.0 + minute) / 1440.0;
}

double declination(const Vector3& s)
{
    return std::asin(s.z / std::sqrt(s.x * s.x + s.y * s.y + s.z * s.z)) * 180.0 / M_PI;
}

double right_ascension(const Vector3& s)
{
    const double a = std::atan2(s.y, s.x) * 180.0 / M_PI;
    return a < 0.0 ? a + 360.0 : a;
}

} // namespace

// The moments the Sun crosses the equator and turns at the solstices, as
// the almanacs publish them for 2026 (UTC, to the minute): March 20 14:46,
// June 21 08:24, September 23 00:05, December 21 20:50. The geometric Sun
// of the mean equator of date differs from the apparent one by aberration
// and nutation (some 40 arcsec in longitude), hence 0.01 degrees.
TEST(Sun, EquinoxesAndSolsticesOf2026)
{
    struct Case {
        double t;
        double declination;
        double right_ascension;
    } cases[] = {
        {day_2026(79, 14, 46), 0.0, 0.0},
        {day_2026(172, 8, 24), 23.436, 90.0},
        {day_2026(266, 0, 5), 0.0, 180.0},
        {day_2026(355, 20, 50), -23.436, 270.0},
    };
    for (const Case& c : cases) {
        int status = 9;
        const Vector3 s = sun_inertial(c.t, k_year_2026, &status);
        EXPECT_EQ(status, 0);
        EXPECT_NEAR(declination(s), c.declination, 0.01) << c.t;
        const double ra = right_ascension(s);
        EXPECT_NEAR(std::remainder(ra - c.right_ascension, 360.0), 0.0, 0.03) << c.t;
        // At an astronomical unit, within the orbit's eccentricity.
        const double au = std::sqrt(s.x * s.x + s.y * s.y + s.z * s.z) / 149597870.7;
        EXPECT_GT(au, 0.983);
        EXPECT_LT(au, 1.017);
    }
    // The table follows ERFA between its hours to a hair.
    const SunTable table(day_2026(79, 0, 0), day_2026(80, 0, 0), k_year_2026);
    int status = 9;
    const Vector3 direct = sun_inertial(day_2026(79, 14, 46), k_year_2026, &status);
    const Vector3 between = table.inertial_at(day_2026(79, 14, 46));
    const double d = std::sqrt(direct.x * direct.x + direct.y * direct.y + direct.z * direct.z);
    EXPECT_LT(std::hypot(between.x - direct.x, between.y - direct.y, between.z - direct.z) / d, 1e-6);
    EXPECT_EQ(table.status(), 0);
}

// ERFA's word on a date it cannot vouch for is kept: after 2100 the
// earth's position is approximate (eraEpv00 +1), and so is the Sun.
TEST(Sun, StatusOfDatesBeyondErfasReach)
{
    const double k_year_2101 = 201;
    int status = 0;
    const Vector3 s = sun_inertial(day_2026(100, 0, 0), k_year_2101, &status);
    EXPECT_EQ(status, 1);
    EXPECT_GT(std::sqrt(s.x * s.x + s.y * s.y + s.z * s.z), 1.4e8); // still about an AU away
    EXPECT_EQ(SunTable(day_2026(100, 0, 0), day_2026(101, 0, 0), k_year_2101).status(), 1);
    // Past the leap seconds ERFA knows (it calls 2035 dubious) the Sun is
    // as good as ever: no status.
    EXPECT_EQ(SunTable(day_2026(100, 0, 0), day_2026(101, 0, 0), 135).status(), 0);
    EXPECT_EQ(worse_status(0, 1), 1);
    EXPECT_EQ(worse_status(1, -1), -1);
    EXPECT_EQ(worse_status(0, 0), 0);
}

// A table of a span that ends before it begins still holds two hours:
// the Sun at its start is ERFA's.
TEST(Sun, TableOfAnEmptySpan)
{
    const SunTable table(day_2026(79, 0, 0), day_2026(78, 0, 0), k_year_2026);
    int status = 0;
    const Vector3 direct = sun_inertial(day_2026(79, 0, 0), k_year_2026, &status);
    const Vector3 at = table.inertial_at(day_2026(79, 0, 0));
    EXPECT_EQ(at.x, direct.x);
    EXPECT_EQ(at.y, direct.y);
    EXPECT_EQ(at.z, direct.z);
}

// Points placed about the earth against a Sun on the x axis.
TEST(Sun, ShadowCones)
{
    const Vector3 sun{149597870.7, 0.0, 0.0};
    struct Case {
        Vector3 sat;
        Light light;
    } cases[] = {
        {{7000.0, 0.0, 0.0}, Light::sunlit},        // between the earth and the Sun
        {{-7000.0, 0.0, 0.0}, Light::umbra},        // straight behind
        {{0.0, 7000.0, 0.0}, Light::sunlit},        // beside it, on the terminator's plane
        {{-7000.0, 6300.0, 0.0}, Light::umbra},     // just inside the umbra's edge there
        {{-7000.0, 6380.0, 0.0}, Light::penumbra},  // between the cones (6345.9 and 6411.0 km)
        {{-7000.0, 6500.0, 0.0}, Light::sunlit},    // outside both
        {{-1.5e6, 0.0, 0.0}, Light::penumbra},      // beyond the umbra's apex (1.38 million km)
    };
    for (const Case& c : cases) {
        EXPECT_EQ(light_of(shadow_margins(c.sat, sun)), c.light) << c.sat.x << " " << c.sat.y;
    }
    // The umbra at 7000 km behind: radius 6378.15 - 7000 tan(0.26401 deg), its
    // half-angle asin((695700 - 6378.15) / 149597870.7).
    const ShadowMargins m = shadow_margins({-7000.0, 0.0, 0.0}, sun);
    EXPECT_NEAR(m.umbra_margin, -(6378.15 - 7000.0 * std::tan(0.26401 * M_PI / 180.0)), 0.5);
}
