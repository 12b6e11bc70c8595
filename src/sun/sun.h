// The Sun as the orbit model sees it, and the earth's shadow.
#pragma once

#include <vector>

// A position in the model's earth-fixed axes (those position_at turns the
// satellite into with the model's sidereal angle), km.
struct Vector3 {
    double x, y, z;
};

// The Sun's geocentric position in the model's inertial axes (mean equator
// and equinox of date) at a time.
//
// Given:  t     day number on the base year (UTC)
//         year  the base year, years since 1900
// Returned: the Sun's geocentric position, km
//           *status  ERFA's worst status: 0 good; +1 a date outside 1900
//                    to 2100, where eraEpv00's earth and so the Sun are
//                    approximate; -1 a date ERFA cannot take (the position
//                    is then left at zero). A year past ERFA's leap seconds
//                    (eraUtctai's "dubious year") is good: a leap second not
//                    yet announced moves the Sun by under 0.00002 degrees.
//
// Notes:
// 1. ERFA's eraEpv00 gives the earth's heliocentric position in the axes
//    of the celestial reference system (TDB taken as TT: they differ by
//    under 2 ms, in which the Sun moves 0.00002 arcsec); its negative is the
//    geometric Sun. eraPmat06 (IAU 2006 precession with frame bias) turns
//    it to the mean equator and equinox of date, the axes of the model's
//    mean sidereal angle. Aberration (20 arcsec) is left out: it moves a
//    low satellite's shadow times by under 0.1 s.
// 2. UTC to TT through ERFA's leap-second table (eraUtctai, eraTaitt).
// References: ERFA 2.0 (SOFA): eraEpv00, eraPmat06, eraUtctai, eraTaitt.
Vector3 sun_inertial(double t, double year, int* status);

// The worse of two ERFA statuses: an error (negative) before a warning
// (positive), a warning before none.
int worse_status(int a, int b);

// The Sun in the model's earth-fixed axes at t: sun_inertial turned by the
// model's sidereal angle (gmst_at_day_0, revolutions at day number 0).
Vector3 sun_earth_fixed(const Vector3& inertial, double t, double gmst_at_day_0);

// The Sun over a span, taken from ERFA once an hour and in between along
// the chord (the Sun moves 0.04 degrees an hour: the chord is within
// 0.04 arcsec of the arc). The table holds two hours at least, also of a
// span that ends before it begins; before and after it the chord of its
// first or last hour goes on. status() is the worst of ERFA's statuses
// over the table (sun_inertial).
class SunTable {
public:
    SunTable() = default;
    SunTable(double from, double to, double year);
    Vector3 inertial_at(double t) const;
    int status() const { return status_; }

private:
    double from_ = 0.0;
    std::vector<Vector3> hours_;
    int status_ = 0;
};

// Where a satellite is against the earth's shadow.
enum class Light { sunlit, penumbra, umbra };

// The earth's shadow as two cones, the umbra and the penumbra, from the Sun
// and the earth as spheres.
//
// Given:  sat  the satellite's geocentric position, km
//         sun  the Sun's geocentric position in the same axes, km
// Returned: umbra_margin     the satellite's distance from the umbra's cone,
//                            km across the shadow's axis; < 0 inside
//           penumbra_margin  the same of the penumbra
//
// Notes:
// 1. The earth's radius is the model's k_earth_radius (6378.15 km), the
//    Sun's 695,700 km (the IAU's nominal radius). On the sunlit side of
//    the plane through the earth's centre across the shadow's axis both
//    margins are the distance from the axis (never in shadow).
// 2. The atmosphere is left out (it widens the umbra by some 2 %).
// References: O. Montenbruck, E. Gill, Satellite Orbits (2000), 3.4.2.
struct ShadowMargins {
    double umbra_margin;
    double penumbra_margin;
};
ShadowMargins shadow_margins(const Vector3& sat, const Vector3& sun);

// The light at the satellite from its margins.
Light light_of(const ShadowMargins& m);
