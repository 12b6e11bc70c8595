// The finder of changes along a pass (the horizon cleared, the Earth's
// shadow entered, the satellite risen): a margin looked at every step,
// each change of its sign halved to a millisecond.
#pragma once

#include <cmath>

inline constexpr double k_change_resolution = 0.001 / 86400.0; // days, to which a change is found
inline constexpr double k_change_step = 1.0 / 86400.0;         // days between looks at a margin

// The moment of a change between a (before it) and b (after it): the
// span halved until it is k_change_resolution long, after(t) telling
// whether the change has come at t. Returns the end after the change.
template <typename After>
double found_change(double a, double b, After after)
{
    while (b - a > k_change_resolution) {
        const double mid = 0.5 * (a + b);
        (after(mid) ? b : a) = mid;
    }
    return b;
}
