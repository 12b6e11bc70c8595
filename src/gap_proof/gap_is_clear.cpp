// gap_is_clear: the argument of gap_proof.h, look by look.
#include <cmath>

#include "common/constants.h"
#include "gap_proof/gap_parts.h"
#include "gap_proof/gap_proof.h"

using namespace gap_proof;

namespace {

// What holds through one proof.
struct Gap {
    const SatElements& sat;
    Fixed fixed;
    Bounds bounds;
    double farthest; // the satellite's greatest distance from the earth's centre, km
    double slowest;  // mean motion, rev/day
    double shortest; // step of the look into the gap
    double longest;
    double sinking;  // the tail's least sinking rate, 2 margin / shortest, km/day
};

// The margin that holds over [t0, t1] on a stretch (points 2 and 3): the
// narrow one in its middle zone, the wide one where the lead or the
// overhang is touched.
double margin_over(const Gap& g, const Stretch& s, double t0, double t1)
{
    return t0 >= s.lead_end && t1 <= s.next ? g.bounds.margin : g.bounds.wide_margin;
}

// How far from a look at t the height's bound (point 5) keeps every step
// below the plane: zone by zone of the stretch (point 3), each while the
// bound stays below its margin (for the narrow one `tight` days).
double height_reach(const Gap& g, const Stretch& s, const Height& now, double t, double tight)
{
    const double wide = time_below(now.h, now.rate, g.bounds.curvature, g.bounds.wide_margin);
    const double zone_ends[] = {s.lead_end, s.next, s.next + g.longest};
    const double zone_times[] = {wide, tight, wide};
    double reach = t;
    for (int zone = 0; zone < 3; ++zone) {
        if (zone_ends[zone] <= reach) {
            continue;
        }
        const double bound = t + zone_times[zone];
        if (bound < zone_ends[zone]) {
            return std::fmax(reach, bound);
        }
        reach = zone_ends[zone];
    }
    return reach;
}

// The end at once (point 9): a look there on the stretch's elements, and
// the bound between it and the look at t. The end when that keeps every step below,
// else t.
double end_from_look(const Gap& g, const Stretch& s, const Height& now, double t, double end)
{
    const double margin = margin_over(g, s, t, end);
    const Height last = height_at(g.sat, g.fixed, s.elements, end);
    return last.h < -margin && highest_between(now, last, end - t, g.bounds.curvature) < -margin ? end : t;
}

// The end after a look at it: the time before it that the look alone shows
// clear on the elements of stretch s, with the margin that holds for the
// steps there, and no earlier than floor.
double end_before(const Gap& g, const Stretch& s, double end, double margin, double floor)
{
    const Height last = height_at(g.sat, g.fixed, s.elements, end);
    return std::fmax(end - clear_before(last, g.bounds.curvature, margin), floor);
}

// The reach of a look below the margin: the height's bound (point 5), the
// geometry beyond it (points 6 and 7), or the end at once (point 9); the
// largest becomes the next clear_to (point 4).
double reach_below(const Gap& g, const Stretch& s, const Height& now, double t, double end, int* end_looks)
{
    const double step = time_below(now.h, now.rate, g.bounds.curvature, g.bounds.margin);
    const double height = height_reach(g, s, now, t, step);
    const double reach =
        t + clear_beyond(height - t, now, g.fixed, s.elements.axes, g.farthest, g.slowest, g.bounds);
    if (reach < end && end <= s.next + g.longest && end - t <= k_end_reach * step && *end_looks < k_end_looks) {
        ++*end_looks;
        return std::fmax(reach, end_from_look(g, s, now, t, end));
    }
    return reach;
}

// The reach of a look in the tail of the pass before (point 8), in the
// stretch's middle zone: on while the height surely sinks so fast that the steps'
// heights fall from each step to the next; once the bound has it below
// twice the margin, on while it stays there. Beyond that the geometry;
// *tail cleared where the tail is over.
double reach_in_tail(const Gap& g, const Stretch& s, const Height& now, double t, bool* tail)
{
    const double c = g.bounds.curvature;
    const double margin = g.bounds.margin;
    double covered = (-now.rate - g.sinking) / c;
    const double below = now.rate * now.rate - 2.0 * c * (now.h + 2.0 * margin);
    if (below >= 0.0 && (-now.rate - std::sqrt(below)) / c <= covered) {
        covered = (-now.rate + std::sqrt(below)) / c;
        *tail = false;
    }
    covered = std::fmin(covered, s.next - t);
    const double far = clear_beyond(covered, now, g.fixed, s.elements.axes, g.farthest, g.slowest, g.bounds);
    if (far > covered) {
        *tail = false;
    }
    return t + far;
}

// The switch to the stretch of the revolution that t lies in (points 1
// and 3), with the looks at the end it allows (point 9): on the stretch left behind, when t jumped
// past it, with the margin grown for elements prepared up to end - start
// later; and on the new stretch, when the end lies within it.
Stretch next_stretch(const Gap& g, const Stretch& left, double t, double* end, int* end_looks)
{
    if (t > left.next + g.longest && *end - left.start < k_end_look_periods / g.slowest && *end_looks < k_end_looks) {
        ++*end_looks;
        const double apart = std::fmax(*end - left.start, 1.0 / g.slowest);
        *end = end_before(g, left, *end, g.bounds.margin + g.bounds.margin_growth * apart, left.start);
    }
    const Stretch s = stretch_at(g.sat, g.fixed, t, g.longest);
    if (t < *end && *end <= s.next + g.longest && *end_looks < k_end_looks) {
        ++*end_looks;
        const bool middle = *end >= s.lead_end && *end <= s.next;
        *end = end_before(g, s, *end, middle ? g.bounds.margin : g.bounds.wide_margin, middle ? s.lead_end : s.start);
    }
    return s;
}

} // namespace

bool gap_is_clear(const Tracker& model, double from, double to, bool open_end, bool open_start,
                  GapClearance* clearance)
{
    GapClearance& c = *clearance;
    c = GapClearance{from, false, from, from};
    const SatElements& sat = *model.sat;
    const double n_from = mean_motion_at(sat, from);
    const double n_to = mean_motion_at(sat, to);
    if (!(std::fabs(n_to - n_from) <= k_steady_motion * n_from)) {
        return false;
    }
    const double fastest = std::fmax(n_from, n_to);
    const double slowest = std::fmin(n_from, n_to);
    const Fixed fixed = fixed_of(sat, *model.place, model.gmst_at_base);
    Stretch s = first_stretch(sat, fixed, from);
    const Prepared first = s.elements;
    // The farthest the satellite gets over the gap: a grows as n^(-2/3),
    // which lies below its tangent (the widening is for rounding only).
    const double farthest =
        first.a * (1.0 + 2.0 / 3.0 * (first.n / slowest - 1.0)) * (1.0 + sat.eccentricity) * k_rounding_factor;
    // The shortest and the longest step: a 4-degree arc at perigee and at
    // apogee.
    const double arc = k_fine_arc * first.a * step_scale(fixed.cos_i, first.n, first.a, model.place->station_lat);
    const double longest = arc * (1.0 + sat.eccentricity) * (1.0 + k_steady_step);
    // Every preparation of the gap lies within it or a period and a step
    // after its end (the overhang).
    const double age = std::fmax(std::fabs(from - sat.epoch), std::fabs(to - sat.epoch)) + 1.0 / slowest + longest;
    const Bounds bounds = bounds_of(sat, fixed, first, fastest, slowest, longest, age);
    const double shortest = arc * (1.0 - sat.eccentricity) * (1.0 - k_steady_step);
    const Gap g{sat, fixed, bounds, farthest, slowest, shortest, longest, 2.0 * bounds.margin / shortest};

    // The last step before a found rise may be above the plane.
    double end = open_end ? to : to - g.shortest;
    // Shown to the end: whole, and clear when no hole was left.
    const auto shown_to_end = [&] {
        c.clear_to = end;
        c.whole = true;
        return !(c.hole_to > from);
    };
    bool tail = !open_start;
    int end_looks = 0;
    double t = from;
    for (int looks = 0; looks < k_looks; ++looks) {
        c.clear_to = t;
        const Height now = height_at(sat, fixed, s.elements, t);
        double reach = t;
        if (now.h < -margin_over(g, s, t, t)) {
            tail = false;
            reach = reach_below(g, s, now, t, end, &end_looks);
            if (reach < end && reach - t < k_least_progress * g.shortest) {
                reach = t;
            }
        } else if (tail && t >= s.lead_end && t < s.next && now.rate < -g.sinking) {
            reach = reach_in_tail(g, s, now, t, &tail);
            if (tail && reach >= s.next) {
                reach = t;
            }
        }
        if (reach >= end) {
            return shown_to_end();
        }
        if (!(reach > t)) {
            // Too near the plane: a hole for the steps, and on after it.
            reach = t + k_hole_steps * g.longest;
            if (c.hole_to > from || reach >= end) {
                return false;
            }
            c.hole_from = t;
            c.hole_to = reach;
            tail = false;
        }
        t = reach;
        if (t >= s.next) {
            s = next_stretch(g, s, t, &end, &end_looks);
            if (t >= end) {
                return shown_to_end();
            }
        }
    }
    return false;
}
