// The pieces of the gap proof (gap_is_clear): its looks at the satellite,
// its bounds of the height above the horizon plane, and the geometry that
// keeps the satellite off the plane for a while. Heights are km, rates
// km/day, curvatures km/day^2, times days.
#pragma once

#include "elements/satellites.h"
#include "orbit/orbit.h"

namespace gap_proof {

// The elements the steps prepare at a time, as the proof holds them.
struct Prepared {
    double n;       // mean motion, rev/day
    double a;       // semi-major axis, km
    OrbitAxes axes; // inertial
};

// What stays the same through a proof: of the orbit at every preparation,
// and the station's vertical, earth-fixed.
struct Fixed {
    double one_minus_e2;
    double root; // sqrt(1 - e^2)
    double sin_i;
    double cos_i;
    double r_station;  // the station's distance from the earth's centre, km
    double ux, uy, uz; // the unit vector toward the station
};

// A look at the satellite (height_at).
struct Height {
    double h;
    double rate;
    double coriolis;           // the Coriolis pull on the height, over twice the earth's turn, km/day
    double x, y, z;            // earth-fixed position, km
    double gmst_cos, gmst_sin; // of the sidereal angle
    double phase;              // revolutions since the epoch
};

// Bounds for a gap, from the elements prepared at its start (they change
// little along it: its mean motion by half a percent at most).
struct Bounds {
    double curvature;       // of the height, km/day^2
    double fastest_anomaly; // true anomaly rate at perigee, rad/day
    double slowest_anomaly; // true anomaly rate at apogee, rad/day
    double apsis_turn;      // drift of node and perigee, rad/day
    double nearest;         // perigee distance, km
    double margin;          // between the height here and the one the steps see, km
    double margin_growth;   // of the margin with each day between the two preparations, km/day
    double plane_turn;      // fastest change of sin(beta), beta the station's angle from the orbit plane, 1/day
    double plane_age;       // change of sin(beta) between the steps' elements and these
    double plane_spin;      // fastest turn of the station about the earth's axis relative to the node, rad/day
    double gravity;         // gravity's part of the pull, per km of distance from the earth's centre, 1/day^2
    double turning;         // what the decay and the earth's turn take off the pull, km/day^2
    double r_station;       // the station's distance from the earth's centre, km
};

// The station's vertical and the orbit plane at a look (plane_view).
struct PlaneView {
    double ix, iy, iz;
    double wx, wy, wz;
    double sin_beta;
};

// When the satellite is out of its window (out_of_the_window), days from a
// look.
struct OutOfWindow {
    double leaves;
    double returns;
};

// ---- Looks at the satellite and the elements they are taken on (gap_look.cpp) ----

// What stays the same through a proof of the satellite's gaps.
Fixed fixed_of(const SatElements& sat);

// The elements the steps prepare at time t, as the proof holds them.
Prepared prepared_at(const SatElements& sat, const Fixed& fixed, double t);

// The orbit's phase at t, revolutions since the epoch plus the mean anomaly
// at the epoch.
double phase_at(const SatElements& sat, double t);

// The satellite's height above the station's horizon plane, km, and its
// rate, km/day, at time t on the prepared elements, and where the
// satellite is then. The proof's own look: Kepler's equation is
// solved to the model's tolerance, so the position differs from the one
// the model gives by that residual at most, which the margin holds.
Height height_at(const SatElements& sat, const Fixed& fixed, const Prepared& elements, double t);

// The bend of the height at a look, km/day^2, to aim looks by: gravity
// along the station's vertical, and the Coriolis and centrifugal pulls of
// the turning axes.
double bend_of(const Height& look, const Fixed& fixed, const Prepared& elements);

// When a climb toward the plane should top out, days after the look (0
// when it is not bending down), from its height, rate and bend: the
// distance along the vertical swings about the earth's centre as the
// satellite passes, h + R ~ cos(w (t - top)).
double time_to_top(const Height& now, const Fixed& fixed, const Prepared& elements);

// The start of the next revolution after a look at time t (one at least a
// millionth of a revolution ahead).
double next_revolution_start(const Height& look, const Prepared& elements, double t);

// The elements that the steps use at t and after it: those of the
// revolution in which t - longest lies, prepared at its start, which goes
// to *stretch_start; *next_start is the start of the one after it.
Prepared resume_at(const SatElements& sat, const Fixed& fixed, double t, double longest, double* stretch_start,
                   double* next_start);

// ---- Bounds of the height above the horizon plane (gap_bounds.cpp) ----

// Bounds for a gap between mean motions fastest and slowest (rev/day), from
// the elements prepared at its start, for steps prepared up to `apart` days
// after the proof's elements.
Bounds bounds_of(const SatElements& sat, const Fixed& fixed, const Prepared& elements, double fastest, double slowest,
                 double apart);

// The least downward curvature of the height within `depth` below the
// horizon plane, km/day^2.
double pull_within(const Bounds& bounds, double depth);

// The highest the height can be between two looks length days apart, on
// one stretch of elements: below both parabolas that the curvature allows
// from either end. They cross once, where the bound is highest.
double highest_between(const Height& first, const Height& last, double length, double curvature);

// How long the height surely stays below the margin when within `depth`
// below the plane, days (0 when this cannot be shown): there gravity bends
// it down by at least the pull within that depth, so it tops out at
// h + rate^2 / (2 pull) and is back below the depth by the time returned,
// or sooner; from that depth, with the curvature bound, it cannot climb
// back to the margin in less than sqrt(2 (depth - margin) / curvature), and
// the time returned is no longer.
double over_the_top(const Height& now, const Bounds& bounds, double depth);

// Whether the height stays below the margin between a look below the
// plane, rising, and a look `length` days later near the top of its climb,
// below the margin.
//
// Above the lower look gravity bends the height down by the pull within
// that depth at least, so there it lies below the parabolas of that bend
// through both looks; the highest of the lower of the two is at a vertex
// of one or where they cross. It stays above the first look between them:
// rising there, bent at most by the curvature, it cannot come back down to
// it in less than 2 rate / curvature.
bool climb_is_clear(const Height& first, const Height& top, double length, const Bounds& bounds);

// How long before a look the height surely stayed below a margin, days:
// the quadratic step of the proof, backwards.
double clear_before(const Height& last, const Bounds& bounds, double margin);

// ---- The geometry that keeps the satellite off the plane (gap_window.cpp) ----

// The station's vertical in inertial axes, the orbit's normal and the sine
// of the station's angle from the orbit plane, at a look.
PlaneView plane_view(const Height& look, const Fixed& fixed, const OrbitAxes& axes);

// How long the station stays so far from the orbit plane that no point of
// the orbit can come within the margin of its horizon plane, days (0 when
// it is not that far now; infinite when it never comes near), from the
// elements prepared and the sidereal angle at a look.
//
// The height of any point of the orbit above the plane is at most
// r_max cos(beta) - R, beta the station's angle from the orbit plane. The
// inclination is fixed, so sin beta = A cos u + B: A the product of the
// equatorial parts of the station's vertical and the orbit's normal, B that
// of their polar parts, u the station's right ascension from the normal's;
// u grows as the earth turns and the node drifts, no faster than
// plane_spin. The steps' elements lag these by plane_age at most.
double far_from_the_plane(const PlaneView& view, double farthest, const Bounds& bounds);

// When the satellite is out of the stretch of its orbit that can come
// above the station's horizon plane, from the elements prepared and the
// position at a look: from `leaves` days on until `returns` days, at
// most a period ahead (leaves 0 when it is out of it now; returns 0 when
// this cannot be shown).
//
// With beta the station's angle from the orbit plane and alpha the
// satellite's angle along the orbit from the station's projection on it,
// the height is at most r_max cos(beta) cos(alpha) - R: a pass needs |alpha|
// within acos((R - margin) / (r_max cos beta)). alpha grows with the true
// anomaly, less the turn of the projection (the station's turn over cos
// beta); beta and the orbit's drift move the window.
OutOfWindow out_of_the_window(const PlaneView& view, const Height& look, double farthest, double slowest,
                              const Bounds& bounds);

// How long the height surely stays below the margin from a look, days: the
// longer of `covered` (shown on the present elements, so within their
// stretch) and the time the satellite stays out of its window or the
// station far from the orbit plane, where that begins within `covered`.
// Only the latter two hold across revolutions.
double clear_beyond(double covered, const Height& look, const Fixed& fixed, const OrbitAxes& axes, double farthest,
                    double slowest, const Bounds& bounds);

} // namespace gap_proof
