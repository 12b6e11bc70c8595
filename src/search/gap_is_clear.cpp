#include <cmath>
#include <limits>

#include "common/constants.h"
#include "common/run_state.h"
#include "orbit/orbit.h"
#include "search/pass_search.h"
#include "search/rough_angle.h"
#include "station/station.h"
#include "timescale/timescale_state.h"

namespace {

// The elements the steps prepare at a time, as the proof holds them.
struct Prepared {
    double n;       // mean motion, rev/day
    double a;       // semi-major axis, km
    double root;    // sqrt(1 - e^2)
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

Fixed fixed_of(const SatElements& sat)
{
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
            station_pos_z / r_station};
}

Prepared prepared_at(const SatElements& sat, const Fixed& fixed, double t)
{
    const double dt = t - sat.epoch;
    const double n = sat.mean_motion + 2.0 * sat.decay * dt;
    const double a = std::pow(k_kepler_constant / (n * n), k_one_third);
    return {n, a, fixed.root, orbit_axes(sat, dt, a, fixed.one_minus_e2, fixed.sin_i, fixed.cos_i)};
}

// The orbit's phase at t, revolutions since the epoch plus the mean anomaly
// at the epoch.
double phase_at(const SatElements& sat, double t)
{
    const double dt = t - sat.epoch;
    return (sat.decay * dt + sat.mean_motion) * dt + sat.mean_anomaly_epoch / 360.0;
}

// The satellite's height above the station's horizon plane, km, its rate,
// km/day, and its bend, km/day^2, at time t on the prepared elements, and
// where the satellite is then. The proof's own look: Kepler's equation is
// solved to the model's tolerance, so the position differs from the one
// the model gives by that residual at most, which the margin holds.
struct Height {
    double h;
    double rate;
    double coriolis;           // the Coriolis pull on the height, over twice the earth's turn, km/day
    double x, y, z;            // earth-fixed position, km
    double gmst_cos, gmst_sin; // of the sidereal angle
    double phase;              // revolutions since the epoch
};

Height height_at(const SatElements& sat, const Fixed& fixed, const Prepared& elements, double t)
{
    Height look{};
    const double dt = t - sat.epoch;
    look.phase = phase_at(sat, t);
    const double m = (look.phase - std::floor(look.phase)) * k_two_pi;
    const double e = sat.eccentricity;
    const double sin_m = std::sin(m);
    const double cos_m = std::cos(m);
    double ecc = m + e * sin_m * (1.0 + e * cos_m);
    // On a nearly round orbit E lies within e of m: its sine and cosine
    // follow from m's by the series of that small turn.
    const double d = ecc - m;
    double sin_e = 0.0;
    double cos_e = 0.0;
    if (std::fabs(d) < k_gap_small_turn) {
        const double d2 = d * d;
        const double cos_d = 1.0 - d2 * (0.5 - d2 / 24.0);
        const double sin_d = d * (1.0 - d2 * (1.0 / 6.0 - d2 / 120.0));
        sin_e = sin_m * cos_d + cos_m * sin_d;
        cos_e = cos_m * cos_d - sin_m * sin_d;
    } else {
        sin_e = std::sin(ecc);
        cos_e = std::cos(ecc);
    }
    for (int i = 0; i < k_kepler_iterations; ++i) {
        const double f = ecc - e * sin_e - m;
        if (std::fabs(f) <= k_kepler_tolerance) {
            break;
        }
        ecc = ecc - f / (1.0 - e * cos_e);
        sin_e = std::sin(ecc);
        cos_e = std::cos(ecc);
    }

    // Position and velocity on the ellipse, inertial, then earth-fixed
    // with the turn of the axes.
    const double a = elements.a;
    const OrbitAxes& axes = elements.axes;
    const double x = a * (cos_e - e);
    const double y = a * elements.root * sin_e;
    const double anomaly_rate = k_two_pi * (sat.mean_motion + 2.0 * sat.decay * dt) / (1.0 - e * cos_e);
    const double xd = -a * sin_e * anomaly_rate;
    const double yd = a * elements.root * cos_e * anomaly_rate;
    const double v = t * k_sidereal_rate + gmst_at_base;
    const double gmst = (v - std::floor(v)) * k_sidereal_turn;
    look.gmst_cos = std::cos(gmst);
    look.gmst_sin = std::sin(gmst);
    const double big_x = axes.p_x * x + axes.q_x * y;
    const double big_y = axes.p_y * x + axes.q_y * y;
    look.x = big_x * look.gmst_cos + big_y * look.gmst_sin;
    look.y = -big_x * look.gmst_sin + big_y * look.gmst_cos;
    look.z = axes.p_z * x + axes.q_z * y;
    const double vx = axes.p_x * xd + axes.q_x * yd;
    const double vy = axes.p_y * xd + axes.q_y * yd;
    const double vz = axes.p_z * xd + axes.q_z * yd;
    const double turn = k_sidereal_turn * k_sidereal_rate;
    const double ex = vx * look.gmst_cos + vy * look.gmst_sin + turn * look.y;
    const double ey = -vx * look.gmst_sin + vy * look.gmst_cos - turn * look.x;

    // Along the station's vertical: height and rate.
    const double ux = fixed.ux;
    const double uy = fixed.uy;
    const double uz = fixed.uz;
    look.h = look.x * ux + look.y * uy + look.z * uz - fixed.r_station;
    look.rate = ex * ux + ey * uy + vz * uz;
    look.coriolis = ey * ux - ex * uy;
    return look;
}

// The bend of the height at a look, km/day^2, to aim looks by: gravity
// along the station's vertical, and the Coriolis and centrifugal pulls of
// the turning axes.
double bend_of(const Height& look, const Fixed& fixed, const Prepared& elements)
{
    const double up = look.h + fixed.r_station;
    const double r = std::sqrt(look.x * look.x + look.y * look.y + look.z * look.z);
    const double n = k_two_pi * elements.n;
    const double a = elements.a;
    const double turn = k_sidereal_turn * k_sidereal_rate;
    return -n * n * a * a * a * up / (r * r * r) + 2.0 * turn * look.coriolis +
           turn * turn * (look.x * fixed.ux + look.y * fixed.uy);
}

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

Bounds bounds_of(const SatElements& sat, const Fixed& fixed, const Prepared& elements, double fastest, double slowest,
                 double apart)
{
    const double e = sat.eccentricity;
    const double a = elements.a;
    const double one_minus_e2 = elements.root * elements.root;
    const double rate = k_two_pi * fastest; // rad/day
    const double speed = rate * a * std::sqrt((1.0 + e) / (1.0 - e));
    const double r_station = fixed.r_station;
    const double cos_psi = std::sqrt(fixed.ux * fixed.ux + fixed.uy * fixed.uy);
    const double turn = k_sidereal_turn * k_sidereal_rate;
    // Gravity at perigee and the change of the mean motion, the earth's
    // turn under a moving satellite, and the turn itself.
    const double acceleration = rate * rate * a / ((1.0 - e) * (1.0 - e)) +
                                std::fabs(k_two_pi * 2.0 * sat.decay) * a * std::sqrt((1.0 + e) / (1.0 - e));
    const double curvature =
        acceleration + 2.0 * speed * turn * cos_psi + a * (1.0 + e) * turn * turn * cos_psi;

    // The steps prepare the elements at their own times, up to a step after
    // the proof prepares them: the drift of node and perigee and the decay
    // over that time, Kepler's residual and the rounding.
    const double cos_i = fixed.cos_i;
    const double ratio = k_earth_radius / a;
    const double j2 = k_j2_rate * ratio * ratio * ratio * std::sqrt(ratio) / (one_minus_e2 * one_minus_e2);
    const double drift = (std::fabs(cos_i) + std::fabs(2.5 * cos_i * cos_i - 0.5)) * j2;
    const double turned = drift * apart * k_deg_to_rad;
    const double grown = 2.0 / 3.0 * a * std::fabs(2.0 * sat.decay * apart) / slowest;
    const double margin =
        a * (1.0 + e) * turned + grown * (1.0 + e) + a * 1e-6 / (1.0 - e) + k_gap_margin_floor;
    const double margin_growth =
        a * (1.0 + e) * drift * k_deg_to_rad + 2.0 / 3.0 * a * std::fabs(2.0 * sat.decay) / slowest * (1.0 + e);

    // The orbit plane turns with the node; the steps' elements are up to a
    // revolution and a step older than these.
    const double node_turn = std::fabs(cos_i) * j2 * k_deg_to_rad * std::fabs(fixed.sin_i);
    const double plane_turn = (turn * cos_psi + node_turn) * k_gap_bound_factor;
    const double plane_age = node_turn * k_next_revolution_middle / slowest * k_gap_bound_factor;
    const double plane_spin = (turn + std::fabs(cos_i) * j2 * k_deg_to_rad) * k_gap_bound_factor;
    // Within some depth below the plane gravity pulls the height down at
    // least by its part at that depth less the decay and the earth's turn
    // (pull_within).
    const double slow = k_two_pi * slowest;
    const double farthest = a * (1.0 + e);
    const double gravity = slow * slow * a * a * a / (farthest * farthest * farthest);
    const double turning = std::fabs(k_two_pi * 2.0 * sat.decay) * a * std::sqrt((1.0 + e) / (1.0 - e)) +
                           2.0 * speed * turn * cos_psi + farthest * turn * turn * cos_psi;
    const double root = one_minus_e2 * elements.root;
    const double fastest_anomaly = rate * (1.0 + e) * (1.0 + e) / root * k_gap_bound_factor;
    const double slowest_anomaly = k_two_pi * slowest * (1.0 - e) * (1.0 - e) / root / k_gap_bound_factor;
    return {curvature * k_gap_bound_factor,
            fastest_anomaly,
            slowest_anomaly,
            drift * k_deg_to_rad * k_gap_bound_factor,
            a * (1.0 - e) / k_gap_bound_factor,
            margin * k_gap_bound_factor,
            margin_growth * k_gap_bound_factor,
            plane_turn,
            plane_age,
            plane_spin,
            gravity,
            turning,
            r_station};
}

// The least downward curvature of the height within `depth` below the
// horizon plane, km/day^2.
double pull_within(const Bounds& bounds, double depth)
{
    return (bounds.gravity * (bounds.r_station - depth) - bounds.turning) / k_gap_bound_factor;
}

// The station's vertical in inertial axes, the orbit's normal and the sine
// of the station's angle from the orbit plane, at a look.
struct PlaneView {
    double r_station; // the station's distance from the earth's centre, km
    double ix, iy, iz;
    double wx, wy, wz;
    double sin_beta;
};

PlaneView plane_view(const Height& look, const Fixed& fixed, const OrbitAxes& axes)
{
    const double r_station = fixed.r_station;
    const double ux = fixed.ux;
    const double uy = fixed.uy;
    PlaneView v{};
    v.r_station = r_station;
    v.ix = ux * look.gmst_cos - uy * look.gmst_sin;
    v.iy = ux * look.gmst_sin + uy * look.gmst_cos;
    v.iz = fixed.uz;
    v.wx = axes.p_y * axes.q_z - axes.p_z * axes.q_y;
    v.wy = axes.p_z * axes.q_x - axes.p_x * axes.q_z;
    v.wz = axes.p_x * axes.q_y - axes.p_y * axes.q_x;
    v.sin_beta = v.ix * v.wx + v.iy * v.wy + v.iz * v.wz;
    return v;
}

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
double far_from_the_plane(const PlaneView& view, double farthest, const Bounds& bounds)
{
    const double reach = (view.r_station - bounds.margin) / farthest;
    if (!(reach > 0.0 && reach < 1.0)) {
        return 0.0;
    }
    const double band = std::sqrt(1.0 - reach * reach) + bounds.plane_age;
    if (!(std::fabs(view.sin_beta) > band)) {
        return 0.0;
    }
    const double a = std::sqrt(view.ix * view.ix + view.iy * view.iy) * std::sqrt(view.wx * view.wx + view.wy * view.wy);
    const double b = view.iz * view.wz;
    // The edge of the band that sin beta meets first, as a cosine of u.
    const double edge = ((view.sin_beta > 0.0 ? band : -band) - b) / a;
    if (!(std::fabs(edge) < 1.0)) {
        return std::numeric_limits<double>::infinity();
    }
    const double u = std::atan2(view.iy * view.wx - view.ix * view.wy, view.ix * view.wx + view.iy * view.wy);
    const double edge_angle = std::acos(edge);
    // Above the band u lies within (-edge_angle, edge_angle) and leaves it
    // at edge_angle; below it within (edge_angle, 2 pi - edge_angle).
    const double to_go = view.sin_beta > 0.0 ? edge_angle - u : k_two_pi - edge_angle - (u < 0.0 ? u + k_two_pi : u);
    return std::fmax(0.0, to_go) / bounds.plane_spin;
}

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
struct OutOfWindow {
    double leaves;
    double returns;
};

OutOfWindow out_of_the_window(const PlaneView& view, const Height& look, double farthest, double slowest,
                              const Bounds& bounds)
{
    const OutOfWindow unknown{0.0, 0.0};
    const double r_station = view.r_station;
    const double ix = view.ix;
    const double iy = view.iy;
    const double uz = view.iz;
    const double wx = view.wx;
    const double wy = view.wy;
    const double wz = view.wz;
    const double sin_beta = view.sin_beta;
    const double horizon = 1.0 / slowest; // the bound looks one period ahead at most
    const double sin_low = std::fmax(0.0, std::fabs(sin_beta) - bounds.plane_turn * horizon - bounds.plane_age);
    const double sin_high = std::fabs(sin_beta) + bounds.plane_turn * horizon + bounds.plane_age;
    if (!(sin_high < 0.9)) {
        return unknown;
    }
    const double cos_high = std::sqrt(1.0 - sin_low * sin_low);
    const double cos_low = std::sqrt(1.0 - sin_high * sin_high);
    const double reach = (r_station - bounds.margin) / (farthest * cos_high);
    if (!(reach > 0.0)) {
        return unknown;
    }
    if (reach >= 1.0) {
        return {0.0, horizon};
    }
    // The window, widened by the drift of the orbit since the steps'
    // elements and over the look ahead, and by the error of the quick
    // angles of the window and of alpha.
    const double window = rough_angle(std::sqrt(1.0 - reach * reach), reach) +
                          bounds.apsis_turn * (horizon + k_next_revolution_middle / slowest) +
                          bounds.margin / bounds.nearest + 2.0 * k_rough_angle_error;
    // The station's projection on the plane, and the satellite's angle from
    // it, both inertial.
    const double ex = ix - sin_beta * wx;
    const double ey = iy - sin_beta * wy;
    const double ez = uz - sin_beta * wz;
    const double sx = look.x * look.gmst_cos - look.y * look.gmst_sin;
    const double sy = look.x * look.gmst_sin + look.y * look.gmst_cos;
    const double sz = look.z;
    const double ahead = (wy * ez - wz * ey) * sx + (wz * ex - wx * ez) * sy + (wx * ey - wy * ex) * sz;
    const double alpha = rough_angle(ahead, ex * sx + ey * sy + ez * sz);
    const double projection_turn = bounds.plane_turn / cos_low;
    const double forward = bounds.fastest_anomaly + projection_turn;
    const double backward = projection_turn - bounds.slowest_anomaly;
    if (std::fabs(alpha) <= window) {
        // In it: when alpha surely grows, it leaves the window ahead and
        // comes back to it from behind.
        if (!(backward < 0.0)) {
            return unknown;
        }
        const double leaves = (window - alpha) / -backward;
        const double returns = std::fmin((k_two_pi - window - alpha) / forward, horizon);
        return leaves < returns ? OutOfWindow{leaves, returns} : unknown;
    }
    double time = ((alpha < 0.0 ? -window - alpha : k_two_pi - window - alpha)) / forward;
    if (backward > 0.0) {
        time = std::fmin(time, (alpha > 0.0 ? alpha - window : alpha + k_two_pi - window) / backward);
    }
    return {0.0, std::fmin(time, horizon)};
}

// How long the height surely stays below the margin from a look, days: the
// longer of `covered` (shown on the present elements, so within their
// stretch) and the time the satellite stays out of its window or the
// station far from the orbit plane, where that begins within `covered`.
// Only the latter two hold across revolutions.
double clear_beyond(double covered, const Height& look, const Fixed& fixed, const OrbitAxes& axes, double farthest,
                    double slowest, const Bounds& bounds)
{
    const PlaneView view = plane_view(look, fixed, axes);
    const double far = far_from_the_plane(view, farthest, bounds);
    if (far > 1.0 / slowest) {
        return std::fmax(covered, far);
    }
    const OutOfWindow out = out_of_the_window(view, look, farthest, slowest, bounds);
    return std::fmax(covered, std::fmax(far, out.leaves <= covered ? out.returns : 0.0));
}

// The highest the height can be between two looks length days apart, on
// one stretch of elements: below both parabolas that the curvature allows
// from either end. They cross once, where the bound is highest.
double highest_between(const Height& first, const Height& last, double length, double curvature)
{
    double top = std::fmax(first.h, last.h);
    const double slope = first.rate - last.rate + curvature * length;
    if (slope > 0.0) {
        const double s = (last.h - first.h - last.rate * length + 0.5 * curvature * length * length) / slope;
        if (s > 0.0 && s < length) {
            top = std::fmax(top, first.h + first.rate * s + 0.5 * curvature * s * s);
        }
    } else {
        top = std::fmax(top, first.h + first.rate * length + 0.5 * curvature * length * length);
    }
    return top;
}

// How long the height surely stays below the margin when within `depth`
// below the plane, days (0 when this cannot be shown): there gravity bends
// it down by at least the pull within that depth, so it tops out at
// h + rate^2 / (2 pull) and is back below the depth by the time returned,
// or sooner; from that depth, with the curvature bound, it cannot climb
// back to the margin in less than sqrt(2 (depth - margin) / curvature), and
// the time returned is no longer.
double over_the_top(const Height& now, const Bounds& bounds, double depth)
{
    const double pull = pull_within(bounds, depth);
    if (!(pull > 0.0) || !(now.h > -depth)) {
        return 0.0;
    }
    const double top = now.rate > 0.0 ? now.h + now.rate * now.rate / (2.0 * pull) : now.h;
    if (!(top < -bounds.margin)) {
        return 0.0;
    }
    const double back = (now.rate + std::sqrt(now.rate * now.rate + 2.0 * pull * (now.h + depth))) / pull;
    return std::fmin(back, std::sqrt(2.0 * (depth - bounds.margin) / bounds.curvature));
}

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
bool climb_is_clear(const Height& first, const Height& top, double length, const Bounds& bounds)
{
    const double depth = std::fmax(k_gap_near_plane, -std::fmin(first.h, top.h));
    const double p = pull_within(bounds, depth);
    if (!(p > 0.0) || !(length * bounds.curvature < 2.0 * first.rate)) {
        return false;
    }
    const auto lower = [&](double s) {
        const double back = length - s;
        return std::fmin(first.h + first.rate * s - 0.5 * p * s * s, top.h - top.rate * back - 0.5 * p * back * back);
    };
    double highest = std::fmax(first.h, top.h);
    const double cross = first.rate - top.rate - p * length;
    const double candidates[] = {
        first.rate / p,
        length + top.rate / p,
        cross != 0.0 ? (top.h - first.h - top.rate * length - 0.5 * p * length * length) / cross : 0.0,
    };
    for (const double s : candidates) {
        if (s > 0.0 && s < length) {
            highest = std::fmax(highest, lower(s));
        }
    }
    return highest < -bounds.margin;
}

// When a climb toward the plane should top out, days after the look (0
// when it is not bending down), from its height, rate and bend: the
// distance along the vertical swings about the earth's centre as the
// satellite passes, h + R ~ cos(w (t - top)).
double time_to_top(const Height& now, const Fixed& fixed, const Prepared& elements)
{
    const double bend = bend_of(now, fixed, elements);
    if (!(bend < 0.0)) {
        return 0.0;
    }
    const double along = now.h + fixed.r_station;
    const double swing = std::sqrt(-bend / along);
    return std::atan2(now.rate, swing * along) / swing;
}

// The start of the next revolution after a look at time t (one at least a
// millionth of a revolution ahead).
double next_revolution_start(const Height& look, const Prepared& elements, double t)
{
    return t + (std::floor(look.phase + 1e-6) + 1.0 - look.phase) / elements.n;
}

// The elements that the steps use at t and after it: those of the
// revolution in which t - longest lies, prepared at its start, which goes
// to *stretch_start; *next_start is the start of the one after it.
Prepared resume_at(const SatElements& sat, const Fixed& fixed, double t, double longest, double* stretch_start,
                   double* next_start)
{
    const double before = t - longest;
    const double phase = phase_at(sat, before);
    const double n = sat.mean_motion + 2.0 * sat.decay * (before - sat.epoch);
    const double whole = std::floor(phase);
    *stretch_start = before - (phase - whole) / n;
    *next_start = before + (whole + 1.0 - phase) / n;
    return prepared_at(sat, fixed, *stretch_start);
}

// How long before a look the height surely stayed below a margin, days:
// the quadratic step of the proof, backwards.
double clear_before(const Height& last, const Bounds& bounds, double margin)
{
    const double c = bounds.curvature;
    return (last.rate + std::sqrt(last.rate * last.rate - 2.0 * c * (last.h + margin))) / c;
}

// The proof from `from`; mid_steps when `from` is one of the steps' times
// rather than their start, so that the steps hold the elements of its
// revolution instead of elements prepared at `from`.
bool proof_holds(const SatElements& sat, double from, double to, bool open_end, bool open_start, bool mid_steps,
                 double* clear_until)
{
    const double n_from = sat.mean_motion + 2.0 * sat.decay * (from - sat.epoch);
    const double n_to = sat.mean_motion + 2.0 * sat.decay * (to - sat.epoch);
    // Elements whose steps change length along the gap are stepped.
    if (!(std::fabs(n_to - n_from) <= k_gap_steady_motion * n_from)) {
        return false;
    }
    const double fastest = std::fmax(n_from, n_to);
    const double slowest = std::fmin(n_from, n_to);
    const Fixed fixed = fixed_of(sat);
    Prepared elements = prepared_at(sat, fixed, from);
    // The farthest the satellite gets over the gap: a grows as n^(-2/3),
    // which lies below its tangent.
    const double farthest = elements.a * (1.0 + 2.0 / 3.0 * (elements.n / slowest - 1.0)) *
                            (1.0 + sat.eccentricity) * (1.0 + k_gap_steady_step);

    // The shortest and the longest step of the look into the gap: a 4-degree
    // arc at perigee and at apogee.
    const double arc = k_fine_arc * elements.a * step_scale(fixed.cos_i, elements.n, elements.a);
    const double shortest = arc * (1.0 - sat.eccentricity) * (1.0 - k_gap_steady_step);
    const double longest = arc * (1.0 + sat.eccentricity) * (1.0 + k_gap_steady_step);
    // A pass that the rise just found begins with one step above the plane
    // at most; a pass still up at the end of the span counts.
    double end = open_end ? to : to - shortest;
    // One set of bounds serves the whole gap: its semi-major axis changes by
    // a third of a percent at most, well within the bounds' widening.
    const Bounds bounds = bounds_of(sat, fixed, elements, fastest, slowest, longest);
    // The steps take the elements of a revolution from its first step on:
    // up to a step into the next revolution the proof holds on both.
    double stretch_start = from;
    double next_start = 0.0;
    if (mid_steps) {
        elements = resume_at(sat, fixed, from, longest, &stretch_start, &next_start);
    }
    Height now = height_at(sat, fixed, elements, from);
    if (!mid_steps) {
        next_start = next_revolution_start(now, elements, from);
    }
    double stretch_end = next_start + longest;

    // Where the satellite may be above the plane at the start (the tail of
    // the pass before), it must sink so fast that no step sees it below and
    // then above again, within one stretch of elements.
    const double sinking = 2.0 * bounds.margin / shortest;
    // A pass in progress at the start counts: there is no tail then.
    bool tail = !open_start;
    int to_the_end = 0;
    double t = from;
    for (int looks = 0; looks < k_gap_looks; ++looks) {
        // Every step before t is proved below the plane (or, in the tail,
        // never below and then above).
        *clear_until = t;
        double step = 0.0;
        double far = 0.0;
        if (now.h < -bounds.margin) {
            // Below: the longest step over which the height, bent at most
            // by the curvature, stays below the margin.
            tail = false;
            const double c = bounds.curvature;
            step = (-now.rate + std::sqrt(now.rate * now.rate - 2.0 * c * (now.h + bounds.margin))) / c;
            // Near the plane, the stronger pull shows more of a climb; deeper,
            // the weaker one shows a descent further down.
            const double over = over_the_top(now, bounds, k_gap_near_plane);
            const double deep = over_the_top(now, bounds, k_gap_climb_depth);
            far = clear_beyond(std::fmin(std::fmax(step, std::fmax(over, deep)), stretch_end - t), now,
                               fixed, elements.axes, farthest, slowest, bounds);
            // The rest of the gap on these elements, at once: a look at its
            // end and the bound between, once the end is near.
            if (end <= stretch_end && far < end - t && end - t <= k_gap_end_reach * step &&
                to_the_end < k_gap_end_looks) {
                ++to_the_end;
                const Height last = height_at(sat, fixed, elements, end);
                if (last.h < -bounds.margin &&
                    highest_between(now, last, end - t, bounds.curvature) < -bounds.margin) {
                    return true;
                }
            }
            // Rising toward the plane, past what the bounds show: a look
            // where the climb should top out, and gravity's bend between.
            const bool climbing =
                now.h > -k_gap_climb_depth && now.rate > 0.0 && over == 0.0;
            const double to_top = climbing ? time_to_top(now, fixed, elements) : 0.0;
            if (to_top > far && t + to_top < std::fmin(stretch_end, end)) {
                const Height top = height_at(sat, fixed, elements, t + to_top);
                // A top within the margin: only the steps can tell.
                if (!(top.h < -bounds.margin)) {
                    return false;
                }
                if (climb_is_clear(now, top, to_top, bounds)) {
                    t = t + to_top;
                    now = top;
                    continue;
                }
            }
            // Creeping up on the plane: a pass may be coming; the steps
            // decide it sooner.
            if (far < k_gap_least_progress * shortest) {
                return false;
            }
        } else if (tail && now.rate < -sinking) {
            // Sinking: on while it surely sinks; and once the bound has it
            // below twice the margin, on while the bound keeps it there.
            // Out of its window from within that, the tail is over.
            const double c = bounds.curvature;
            step = (-now.rate - sinking) / c;
            const double below = now.rate * now.rate - 2.0 * c * (now.h + 2.0 * bounds.margin);
            if (below >= 0.0 && (-now.rate - std::sqrt(below)) / c <= step) {
                step = (-now.rate + std::sqrt(below)) / c;
                tail = false;
            }
            far = clear_beyond(std::fmin(step, stretch_end - t), now, fixed, elements.axes, farthest, slowest, bounds);
            if (far > step) {
                tail = false;
            }
        } else {
            return false;
        }
        if (far > step && t + far > stretch_end) {
            // Across revolutions: on from there with the elements the steps
            // use then.
            t = std::fmin(t + far, end);
            if (t >= end) {
                return true;
            }
            // The end, near, on these elements too, and the time before it
            // that this look alone shows clear: the steps' elements there
            // are prepared up to end - stretch_start later, and the margin
            // grows with that.
            if (end - stretch_start < k_next_revolution_middle / slowest && to_the_end < k_gap_end_looks) {
                ++to_the_end;
                const double wide = bounds.margin + bounds.margin_growth * (end - stretch_start);
                const Height last = height_at(sat, fixed, elements, end);
                if (last.h < -wide) {
                    end = end - clear_before(last, bounds, wide);
                    if (t >= end) {
                        return true;
                    }
                }
            }
            elements = resume_at(sat, fixed, t, longest, &stretch_start, &next_start);
            stretch_end = next_start + longest;
            // The end on these elements: a look there, and the time before
            // it that the look alone shows clear; the steps take these
            // elements a step after the revolution's start at the latest.
            if (end <= stretch_end && to_the_end < k_gap_end_looks) {
                ++to_the_end;
                const Height last = height_at(sat, fixed, elements, end);
                if (last.h < -bounds.margin) {
                    end = std::fmax(end - clear_before(last, bounds, bounds.margin), stretch_start + longest);
                    if (t >= end) {
                        return true;
                    }
                }
            }
            now = height_at(sat, fixed, elements, t);
            continue;
        }
        step = std::fmax(step, far);
        const double next = std::fmin(t + step, std::fmin(stretch_end, end));
        if (next >= end) {
            return true;
        }
        if (!(next > t) || (tail && next >= stretch_end)) {
            return false;
        }
        t = next;
        if (t >= stretch_end) {
            // On to the next revolution's elements, from its start.
            t = next_start;
            stretch_start = t;
            elements = prepared_at(sat, fixed, t);
            now = height_at(sat, fixed, elements, t);
            next_start = next_revolution_start(now, elements, t);
            stretch_end = next_start + longest;
        } else {
            now = height_at(sat, fixed, elements, t);
        }
    }
    return false;
}

} // namespace

bool gap_is_clear(const SatElements& sat, double from, double to, bool open_end, bool open_start, double* clear_until)
{
    return proof_holds(sat, from, to, open_end, open_start, false, clear_until);
}

bool rest_of_gap_is_clear(const SatElements& sat, double at, double to, bool open_end, double* clear_until)
{
    return proof_holds(sat, at, to, open_end, false, true, clear_until);
}
