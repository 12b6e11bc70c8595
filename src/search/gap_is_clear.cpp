#include <cmath>

#include "common/constants.h"
#include "search/gap_proof.h"
#include "search/pass_search.h"

using namespace gap_proof;

namespace {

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
