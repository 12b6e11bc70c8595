/*
 * Turns the elements at the start of a gap into worst-case limits on how the height over the
 * horizon plane can bend, then uses them to show that the height stays below the plane between or
 * around looks. bounds_of comes first, and its result feeds the tests after it. They hold the
 * height under parabolas: the curvature is the most it can bend upward, pull_within the least it
 * is bent downward near the plane. No state is kept, and a 0 or false means only that nothing was
 * shown.
 */
#include "search/gap_proof.h"

#include <cmath>

#include "common/constants.h"
#include "common/run_state.h"

namespace gap_proof {

Bounds bounds_of(const SatElements& sat, const Fixed& fixed, const Prepared& elements, double fastest, double slowest,
                 double apart)
{
    const double e = sat.eccentricity;
    const double a = elements.a;
    const double one_minus_e2 = fixed.one_minus_e2;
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
    // Node and perigee rates are added by size, so they cannot cancel: the factor is 0 + 0.5 at 90
    // degrees of inclination and 1 + 2 = 3 at 0.
    const double drift = (std::fabs(cos_i) + std::fabs(2.5 * cos_i * cos_i - 0.5)) * j2;
    const double turned = drift * apart * k_deg_to_rad;
    // a goes as n^(-2/3), so its relative change is two thirds of that of n.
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
    // n^2 a^3 is the earth's gravitational parameter; over the cube of the farthest distance it
    // gives the weakest pull per km.
    const double gravity = slow * slow * a * a * a / (farthest * farthest * farthest);
    const double turning = std::fabs(k_two_pi * 2.0 * sat.decay) * a * std::sqrt((1.0 + e) / (1.0 - e)) +
                           2.0 * speed * turn * cos_psi + farthest * turn * turn * cos_psi;
    const double root = one_minus_e2 * fixed.root;
    const double fastest_anomaly = rate * (1.0 + e) * (1.0 + e) / root * k_gap_bound_factor;
    const double slowest_anomaly = k_two_pi * slowest * (1.0 - e) * (1.0 - e) / root / k_gap_bound_factor;
    // Filled by position, so the order must match Bounds. Upper limits are multiplied by the
    // factor and lower ones divided; gravity and turning go in bare because pull_within divides
    // their difference.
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

double pull_within(const Bounds& bounds, double depth)
{
    // A point at this depth lies r_station - depth along the vertical. The pull weakens with depth
    // and can reach zero or less, so callers test its sign.
    return (bounds.gravity * (bounds.r_station - depth) - bounds.turning) / k_gap_bound_factor;
}

double highest_between(const Height& first, const Height& last, double length, double curvature)
{
    double top = std::fmax(first.h, last.h);
    const double slope = first.rate - last.rate + curvature * length;
    if (slope > 0.0) {
        // With both heights -10, both rates 0, length 2 and curvature 1, the parabolas cross at s
        // = 2 / 2 = 1, and the bound is -9.5.
        const double s = (last.h - first.h - last.rate * length + 0.5 * curvature * length * length) / slope;
        if (s > 0.0 && s < length) {
            top = std::fmax(top, first.h + first.rate * s + 0.5 * curvature * s * s);
        }
    } else {
        // The rate rose by at least all the curvature allows, so the parabolas give no usable
        // crossing; the first is followed to the end.
        top = std::fmax(top, first.h + first.rate * length + 0.5 * curvature * length * length);
    }
    return top;
}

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
    // The root is real: -depth < h <= top < -margin makes depth exceed margin.
    return std::fmin(back, std::sqrt(2.0 * (depth - bounds.margin) / bounds.curvature));
}

bool climb_is_clear(const Height& first, const Height& top, double length, const Bounds& bounds)
{
    const double depth = std::fmax(k_gap_near_plane, -std::fmin(first.h, top.h));
    const double p = pull_within(bounds, depth);
    // This also turns away a first look that is not rising.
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
    // Both parabolas bend down, so the lower one peaks at one of these points or at an end. A
    // vertex on the higher parabola does no harm, since lower() takes the smaller value there.
    for (const double s : candidates) {
        if (s > 0.0 && s < length) {
            highest = std::fmax(highest, lower(s));
        }
    }
    return highest < -bounds.margin;
}

double clear_before(const Height& last, const Bounds& bounds, double margin)
{
    const double c = bounds.curvature;
    // Needs last.h below -margin, which keeps the root real and the result positive. With h -9,
    // margin 1 and curvature 4, a rate of 0 gives 8 / 4 = 2 days and a rate of 6 gives (6 + 10) /
    // 4 = 4.
    return (last.rate + std::sqrt(last.rate * last.rate - 2.0 * c * (last.h + margin))) / c;
}

} // namespace gap_proof
