#include <cmath>

#include "common/constants.h"
#include "gap_proof/gap_parts.h"

namespace gap_proof {

Bounds bounds_of(const SatElements& sat, const Fixed& fixed, const Prepared& elements, double fastest, double slowest,
                 double apart, double age)
{
    const double e = sat.eccentricity;
    const double a = elements.a;
    const double rate = k_two_pi * fastest; // rad/day
    const double speed = rate * a * std::sqrt((1.0 + e) / (1.0 - e));
    const double cos_psi = std::sqrt(fixed.ux * fixed.ux + fixed.uy * fixed.uy);
    const double turn = k_sidereal_turn * k_sidereal_rate;
    // h'' = u.r'' + 2 u'.r' + u''.r: gravity at perigee and the change of
    // the mean motion, the perigee speed against the vertical's turn, and
    // the apogee distance against its turn's pull.
    const double acceleration = rate * rate * a / ((1.0 - e) * (1.0 - e)) +
                                std::fabs(k_two_pi * 2.0 * sat.decay) * a * std::sqrt((1.0 + e) / (1.0 - e));
    const double curvature =
        acceleration + 2.0 * speed * turn * cos_psi + a * (1.0 + e) * turn * turn * cos_psi;

    // Point 2: elements prepared `apart` days from the proof's: node and
    // perigee turned, the semi-major axis grown with the decay, the two
    // solutions of Kepler's equation, and the rounding. The turn is K D
    // (1 + 7/3 x 2 |decay| age / n): the rates K themselves grow with the
    // mean motion (K ~ n^(7/3)), over the `age` days since the epoch at
    // which the turned angles are taken.
    const double cos_i = fixed.cos_i;
    const double ratio = k_earth_radius / a;
    const double j2 = k_j2_rate * ratio * ratio * ratio * std::sqrt(ratio) /
                      (fixed.one_minus_e2 * fixed.one_minus_e2);
    const double drift = (std::fabs(cos_i) + std::fabs(2.5 * cos_i * cos_i - 0.5)) * j2;
    const double drift_between = drift * (1.0 + 7.0 / 3.0 * std::fabs(2.0 * sat.decay) * age / slowest);
    const double turned = drift_between * apart * k_deg_to_rad;
    const double grown = 2.0 / 3.0 * a * std::fabs(2.0 * sat.decay * apart) / slowest;
    const double kepler = 2.0 * k_kepler_tolerance * a / (1.0 - e);
    const double margin = (a * (1.0 + e) * turned + grown * (1.0 + e) + kepler + k_margin_floor) * k_bound_factor;
    const double margin_growth =
        (a * (1.0 + e) * drift_between * k_deg_to_rad + 2.0 / 3.0 * a * std::fabs(2.0 * sat.decay) / slowest * (1.0 + e)) *
        k_bound_factor;

    // The orbit plane turns with the node; the steps' planes lag the look's
    // by k_plane_lag_periods at most.
    const double node_turn = std::fabs(cos_i) * j2 * k_deg_to_rad * std::fabs(fixed.sin_i);
    const double plane_turn = (turn * cos_psi + node_turn) * k_bound_factor;
    const double plane_age = node_turn * k_plane_lag_periods / slowest * k_bound_factor;
    const double plane_spin = (turn + std::fabs(cos_i) * j2 * k_deg_to_rad) * k_bound_factor;
    const double root = fixed.one_minus_e2 * fixed.root;
    const double fastest_anomaly = rate * (1.0 + e) * (1.0 + e) / root * k_bound_factor;
    const double slowest_anomaly = k_two_pi * slowest * (1.0 - e) * (1.0 - e) / root / k_bound_factor;
    return {curvature * k_bound_factor,
            fastest_anomaly,
            slowest_anomaly,
            drift * k_deg_to_rad * k_bound_factor,
            a * (1.0 - e) / k_bound_factor,
            margin,
            margin_growth,
            margin + margin_growth / slowest,
            plane_turn,
            plane_age,
            plane_spin};
}

double time_below(double h, double rate, double curvature, double margin)
{
    if (!(h < -margin)) {
        return 0.0;
    }
    return (-rate + std::sqrt(rate * rate - 2.0 * curvature * (h + margin))) / curvature;
}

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

double clear_before(const Height& last, double curvature, double margin)
{
    if (!(last.h < -margin)) {
        return 0.0;
    }
    return (last.rate + std::sqrt(last.rate * last.rate - 2.0 * curvature * (last.h + margin))) / curvature;
}

} // namespace gap_proof
