// The proof that a gap holds no pass: where it holds, the search's look
// for a skipped pass need not step through the gap. Values in, values out:
// it reads the element record, the station and the sidereal angle at day 0,
// and writes no state.
#pragma once

#include "elements/satellites.h"
#include "orbit/orbit.h"

// What the proof shows of a gap: every step after the first one below the
// horizon plane, before clear_to and outside the hole, lies below it.
struct GapClearance {
    double clear_to;  // the end of the gap when whole
    bool whole;       // the proof held to the end of the gap, the hole aside
    double hole_from; // where a look came too near the plane (both `from`
    double hole_to;   // without a hole), and where the proof took the gap up again
};

// Whether stepping from `from` to `to` on the horizon test (the search's
// look for a skipped pass) finds no pass.
//
// Given:  sat         the element record
//         from, to    the gap, day numbers
//         open_end    a pass still above the horizon at `to` counts
//         open_start  a pass already above the horizon at `from` counts
// Returned: true when the steps would find nothing (whole, without a hole);
//           *clearance what the proof shows, for the steps to follow the
//           orbit alone where every step lies below the plane
//
// The argument.
//
// Symbols, each in one sense:
//   h(t)    the proof's height of the satellite above the station's horizon
//           plane, km; h_s(t) the height the steps see
//   p(t)    the time the steps' elements were prepared at; q a stretch's
//   r_j     the start of revolution j; L the longest step, S the shortest
//   D       days between two preparations; T days from the epoch
//   K       the turn of node and perigee together, rad/day; K' with its
//           growth (point 2)
//   m, W    the margin for elements a step apart, and a period and a step
//           apart (the wide margin)
//   u       the station's unit vertical; R the station's distance from the
//           earth's centre; psi the station's latitude from the centre
//   omega   the earth's turn, rad/day; C the bound of |h''|
//   beta    the station's angle from the orbit plane; lambda the station's
//           right ascension from the orbit normal's
//   alpha   the satellite's angle along the orbit from the station's
//           projection on the plane
//   a, e, n the semi-major axis, eccentricity and mean motion
//
// 1. The heights. The steps see the satellite's height above the
//    station's horizon plane h_s(t) = horizon_dot / |station| on elements
//    prepared at p(t): at `from`, and then at the first step of each
//    revolution (revolution_began), for the steps after it. So a step in
//    revolution j that is not its first has p in [r_j, r_j + L), and j's
//    first step, which lies within L after r_j, has p of revolution j - 1
//    (or `from`). The proof's height h(t) is
//    taken on elements prepared at the start q of a stretch (`from`, or a
//    revolution's start) by the steps' own preparation (prepared_orbit),
//    and the satellite is placed there as the steps place it (on_orbit_at,
//    position_at): h and h_s differ by their preparation times alone.
//
// 2. The margin. Elements prepared D days apart move a point of the orbit
//    by at most a (1 + e) K' D plus (1 + e) times the change of a
//    (2/3 a 2 |decay| D / n, as a = (k / n^2)^(1/3)). Node and perigee turn
//    at most K rad/day together, and K ~ a^(-3.5) ~ n^(7/3) grows with the
//    mean motion: the angles, taken T = t - epoch days from the epoch,
//    differ by K D + T dK <= K D (1 + 7/3 x 2 |decay| T / n) = K' D, T at
//    most the gap's farthest time from the epoch, a period and a step. The
//    mean anomaly does not depend on the preparation (phase_from), so both
//    solve the same Kepler's equation; the margin still holds 2 x 5e-7 a /
//    (1 - e) for two solutions to a residual of 5e-7 rad (|dr/dE| <= a,
//    |dE| <= residual / (1 - e)); 1 km covers rounding. So |h - h_s| <= margin(D),
//    linear in D: m = margin(L), and W = m + growth x period for D up to a
//    period and a step.
//
// 3. The zones of a stretch [q, next + L), next the start of the
//    following revolution. From 1: steps in [q + L, next) have D <= L;
//    steps in the lead [q, q + L) (none when q = `from`) and in the
//    overhang [next, next + L) have D <= period + L. So h < -m in the
//    first and h < -W in the others keeps every step there below the plane.
//    Past next + L the proof takes the next stretch.
//
// 4. The invariant. clear_to = t holds at every look: every step before t
//    and outside the hole lies below the plane (in the tail, every step
//    after one below). t only grows; a look at t bounds h from t on, and the
//    largest of the sound reaches becomes the next t. Where a look comes
//    within the margin of the plane, or creeps up on it, the proof leaves
//    the next few longest steps to the steps as a hole and takes the gap up
//    again after it, with no claim in between. The steps look only in the
//    hole and past clear_to, and stop after the hole when the proof is
//    whole: every later step lies below.
//
// 5. The height's bound. In inertial axes h = u.r - R with u the station's
//    unit vertical turning with the earth, so h'' = u.r'' + 2 u'.r' + u''.r
//    with |u'| = omega cos(psi), |u''| = omega^2 cos(psi): |h''| <= C, with |r''|
//    at most gravity at perigee n^2 a / (1 - e)^2 plus the decay's
//    4 pi |decay| a sqrt((1 + e) / (1 - e)), |r'| the perigee speed and
//    |r| the apogee distance. Then h(t + s) <= h + h' s + C s^2 / 2, below
//    -m up to its positive root. Between two looks D apart the height lies
//    below both parabolas of curvature C through their ends.
//
// 6. The station far from the orbit plane. A point of the orbit is at most
//    r_max cos(beta) - R above the horizon plane, beta the station's angle
//    from the orbit plane; with a fixed inclination sin(beta) =
//    A cos(lambda) + B (A the product of the equatorial parts of the
//    vertical and the orbit's normal, B of their polar parts), and lambda
//    turns no faster than the earth and the node.
//    The steps' planes lag by at most 1.5 periods of node turn.
//
// 7. The window along the orbit. With alpha the satellite's angle along the
//    orbit from the station's projection on the plane, the height is at
//    most r_max cos(beta) cos(alpha) - R, so a pass needs |alpha| within
//    acos((R - m) / (r_max cos(beta))), widened by the apsides' turn over
//    the look ahead and the steps' lag, and by the quick angles' error.
//    alpha grows with the true anomaly, between its rates at apogee and at
//    perigee, less the turn of the projection.
//    6 and 7 bound every step's height whatever its elements: they carry
//    the proof across revolutions.
//
// 8. The tail (a pass before still up at `from`). While h' < -2 m / S (S
//    the shortest step) the steps' heights fall from each step to the next,
//    so once one is below, all later ones are; once the bound has h below
//    -2 m the ordinary rule takes over. Only in the stretch's middle zone.
//
// 9. The end. Without open_end the last step before `to`, at most a
//    shortest step before it, may be above (the pass found begins there).
//    A look at the end bounds the stretch before it at once (5); on the
//    elements of an earlier stretch with the margin grown for D up to
//    end - q.
//
// 10. Every bound is widened by 5 %: the bounds take the gap's fastest and
//    slowest mean motion, which differ by half a percent at most (a by a
//    third of a percent), and first-order terms; 5 % covers them several
//    times over.
//
// The proof leaves a hole where the satellite comes within the margin of
// the plane or creeps up on it (reaches under a quarter of the shortest
// step); it gives up (not whole) where that happens again, where the mean
// motion changes by more than half a percent over the gap, and after 400
// looks.
bool gap_is_clear(const Tracker& model, double from, double to, bool open_end, bool open_start,
                  GapClearance* clearance);
