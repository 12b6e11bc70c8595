// The finder of changes along a span of time (the horizon cleared, the
// Earth's shadow entered, the satellite risen): a switching function
// looked at every stated step, each change of its state halved to a
// stated threshold. Each use states its step and threshold.
#pragma once

#include <algorithm>
#include <vector>

// The moment of a change between a (before it) and b (after it).
//
// Given:  a, b        day numbers either side of the change
//         threshold   days: the span is halved until it is no longer
//         after(t)    whether the change has come at t
// Returned: the end of the last span after the change.
template <typename After>
double halved_change(double a, double b, double threshold, After after)
{
    while (b - a > threshold) {
        const double mid = 0.5 * (a + b);
        (after(mid) ? b : a) = mid;
    }
    return b;
}

// A change found: its moment and the state from there on.
template <typename State>
struct FoundChange {
    double t;
    State state;
};

// Every change of a state over a span.
//
// Given:  from, to    the span, day numbers
//         step        days between looks (at from + i step, the last at to)
//         threshold   days to which each change is found (halved_change)
//         look(t)     the state at a look: any value compared with ==
//         state(t)    the same, where the change is halved (look may also
//                     note what it sees at the looks)
// Returned: *first the state at from; the changes in time order.
//
// Notes:
// 1. A change undone before the next look is not seen: the step is the
//    shortest stretch of a state that is sure to be found.
// 2. The looks are counted, not summed, so that no sum of steps drifts.
template <typename Look, typename State>
auto find_changes(double from, double to, double step, double threshold, Look look, State state,
                  decltype(look(from))* first)
{
    using Value = decltype(look(from));
    std::vector<FoundChange<Value>> changes;
    double before_t = from;
    Value before = look(from);
    *first = before;
    for (long i = 1; before_t < to; ++i) {
        const double t = std::min(from + static_cast<double>(i) * step, to);
        const Value now = look(t);
        if (!(now == before)) {
            changes.push_back({halved_change(before_t, t, threshold, [&](double m) { return state(m) == now; }), now});
        }
        before_t = t;
        before = now;
    }
    return changes;
}
