// The pieces of the gap proof (gap_proof.h has the argument): its looks at
// the satellite, its bounds of the height above the horizon plane, and the
// geometry that keeps the satellite off the plane for a while. Heights are
// km, rates km/day, curvatures km/day^2, times days.
#pragma once

#include "elements/satellites.h"
#include "orbit/orbit.h"

namespace gap_proof {

// ---- Constants of the proof ----

// Every bound is widened by this factor: the bounds take the gap's fastest
// and slowest mean motion, half a percent apart at most, and first-order
// terms, which 5 % covers several times over.
inline constexpr double k_bound_factor = 1.05;
// The widening of a bound that is exact but for rounding.
inline constexpr double k_rounding_factor = 1.0001;
// Part of the margin that covers rounding, km.
inline constexpr double k_margin_floor = 1.0;
// A gap whose mean motion changes by more than this fraction is stepped:
// the bounds are for one orbit.
inline constexpr double k_steady_motion = 0.005;
// The steps' length changes with the mean motion along a gap (by under
// half a percent); the proof's shortest and longest steps are widened by
// this fraction.
inline constexpr double k_steady_step = 0.02;
// The hole the proof leaves to the steps at a near approach: this many of
// the longest steps, enough for a low orbit to sink far below the plane.
inline constexpr double k_hole_steps = 6.0;
// Looks a proof may take.
inline constexpr int k_looks = 400;
// The error of the quick angles (rough_angle), rad.
inline constexpr double k_rough_angle_error = 1.5e-5;
// A proof whose reach from a look falls below this share of the shortest
// step leaves the gap to the steps: it creeps up on the plane.
inline constexpr double k_least_progress = 0.25;
// Looks at the end of a gap, to bound the rest of it at once.
inline constexpr int k_end_looks = 2;
// The end is looked at once the height's bound from a look reaches this
// share of the way there (1 / 2).
inline constexpr double k_end_reach = 2.0;
// On an earlier stretch's elements the end is looked at only within this
// many periods of the stretch's start: further, the grown margin is too
// wide to help.
inline constexpr double k_end_look_periods = 1.5;
// The steps' orbit planes lag the look's by at most a period and a step
// (the proof's elements are those of the stretch's start, the steps' those
// of their revolution's first step, the step under a twentieth of a
// period): 1.5 periods of node turn.
inline constexpr double k_plane_lag_periods = 1.5;
// The window along the orbit is used only while |sin beta| stays below
// this over the look ahead: there the station's projection on the plane
// turns at most 2.3 times as fast as the plane.
inline constexpr double k_window_sin_limit = 0.9;

// ---- Records ----

// The elements the steps prepare at a time: prepared_orbit's values, and
// the mean motion, axis and inertial axes the bounds read from them.
struct Prepared {
    OrbitState orbit;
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
    double gmst_at_base; // the sidereal angle at day number 0, revolutions
    const StationSite* place; // the station the steps look from
};

// One stretch of elements: prepared at `start` (the gap's start or a
// revolution's start), valid up to `next` (the next revolution's start)
// and a step after it.
struct Stretch {
    Prepared elements;
    double start;
    double lead_end; // end of the lead zone: start, or start + the longest step
    double next;
};

// A look at the satellite (height_at).
struct Height {
    double h;
    double rate;
    double x, y, z;            // earth-fixed position, km
    double gmst_cos, gmst_sin; // of the sidereal angle
    double phase;              // revolutions since the epoch
};

// Bounds for a gap, from the elements prepared at its start.
struct Bounds {
    double curvature;       // of the height, km/day^2
    double fastest_anomaly; // true anomaly rate at perigee, rad/day
    double slowest_anomaly; // true anomaly rate at apogee, rad/day
    double apsis_turn;      // drift of node and perigee, rad/day
    double nearest;         // perigee distance, km
    double margin;          // between the proof's height and the steps', for elements a step apart, km
    double margin_growth;   // of the margin with each day between the two preparations, km/day
    double wide_margin;     // for elements a period and a step apart, km
    double plane_turn;      // fastest change of sin(beta), beta the station's angle from the orbit plane, 1/day
    double plane_age;       // change of sin(beta) between the steps' elements and the look's
    double plane_spin;      // fastest turn of the station about the earth's axis relative to the node, rad/day
};

// The station's vertical and the orbit plane at a look (plane_view).
struct PlaneView {
    double ix, iy, iz;
    double wx, wy, wz;
    double sin_beta;
    double r_station;
};

// When the satellite is out of its window (out_of_the_window), days from a
// look.
struct OutOfWindow {
    double leaves;
    double returns;
};

// ---- Looks at the satellite and the elements they are taken on (gap_look.cpp) ----

// What stays the same through a proof of the satellite's gaps, seen from
// place with the sidereal angle gmst_at_day_0 (revolutions) at day number 0.
Fixed fixed_of(const SatElements& sat, const StationSite& place, double gmst_at_day_0);

// The elements the steps prepare at time t, as the proof holds them.
Prepared prepared_at(const SatElements& sat, const Fixed& fixed, double t);

// The satellite's height above the station's horizon plane, km, and its
// rate, km/day, at time t on the prepared elements, and where the
// satellite is then: the model's own place (on_orbit_at, position_at), and
// the rate of its ellipse and the earth's turn.
Height height_at(const SatElements& sat, const Fixed& fixed, const Prepared& elements, double t);

// The stretch of the gap's start: prepared at `from`, no lead zone.
Stretch first_stretch(const SatElements& sat, const Fixed& fixed, double from);

// The stretch of the revolution that t lies in, prepared at its start.
Stretch stretch_at(const SatElements& sat, const Fixed& fixed, double t, double longest);

// ---- Bounds of the height above the horizon plane (gap_bounds.cpp) ----

// Bounds for a gap between mean motions fastest and slowest (rev/day), from
// the elements prepared at its start, for steps whose elements are prepared
// up to `apart` days from the proof's, and no preparation more than `age`
// days from the epoch.
Bounds bounds_of(const SatElements& sat, const Fixed& fixed, const Prepared& elements, double fastest, double slowest,
                 double apart, double age);

// How long the height surely stays below -margin after a look at height h
// and rate, bent at most by curvature: the positive root of
// h + margin + rate s + curvature s^2 / 2 (0 when h is not below -margin).
double time_below(double h, double rate, double curvature, double margin);

// The highest the height can be between two looks length days apart: below
// both parabolas that the curvature allows from either end. They cross
// once, where the bound is highest.
double highest_between(const Height& first, const Height& last, double length, double curvature);

// How long before a look the height surely stayed below -margin: the
// quadratic bound backwards.
double clear_before(const Height& last, double curvature, double margin);

// ---- The geometry that keeps the satellite off the plane (gap_window.cpp) ----

// The station's vertical in inertial axes, the orbit's normal and the sine
// of the station's angle from the orbit plane, at a look.
PlaneView plane_view(const Height& look, const Fixed& fixed, const OrbitAxes& axes);

// How long the station stays so far from the orbit plane that no point of
// the orbit can come within the margin of its horizon plane, days (0 when
// it is not that far now; infinite when it never comes near).
double far_from_the_plane(const PlaneView& view, double farthest, const Bounds& bounds);

// When the satellite is out of the stretch of its orbit that can come
// above the station's horizon plane: from `leaves` days on until `returns`
// days, at most a period ahead (leaves 0 when it is out of it now; returns
// 0 when this cannot be shown).
OutOfWindow out_of_the_window(const PlaneView& view, const Height& look, double farthest, double slowest,
                              const Bounds& bounds);

// How long every step's height surely stays below the margin from a look,
// days: the longer of `covered` (shown for every step already) and the time
// the satellite stays out of its window or the station far from the orbit
// plane, where that begins within `covered`.
double clear_beyond(double covered, const Height& look, const Fixed& fixed, const OrbitAxes& axes, double farthest,
                    double slowest, const Bounds& bounds);

} // namespace gap_proof
