#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "track/track.h"

namespace {

// The azimuths of the samples unwrapped: each within 180 degrees of the
// one before, the first in [0, 360).
std::vector<double> unwrapped(const std::vector<PassSample>& samples)
{
    std::vector<double> az;
    for (const PassSample& s : samples) {
        if (az.empty()) {
            az.push_back(s.azimuth);
        } else {
            az.push_back(az.back() + std::remainder(s.azimuth - az.back(), 360.0));
        }
    }
    return az;
}

bool fits(const std::vector<double>& az, std::size_t from, std::size_t to, double offset, const RotatorReach& reach)
{
    for (std::size_t i = from; i < to; ++i) {
        if (az[i] + offset < reach.az_min || az[i] + offset > reach.az_max) {
            return false;
        }
    }
    return true;
}

// The offsets (multiples of 360) with which the whole of az[from, to) lies
// within the reach.
std::vector<double> offsets_that_fit(const std::vector<double>& az, std::size_t from, std::size_t to,
                                     const RotatorReach& reach)
{
    std::vector<double> fitting;
    for (int k = -3; k <= 3; ++k) {
        if (fits(az, from, to, 360.0 * k, reach)) {
            fitting.push_back(360.0 * k);
        }
    }
    return fitting;
}

// Of the offsets, the one whose first azimuth lies nearest where the
// antenna stands.
double nearest(const std::vector<double>& offsets, double first_az, double from_az)
{
    double best = offsets.front();
    for (double o : offsets) {
        if (std::fabs(first_az + o - from_az) < std::fabs(first_az + best - from_az)) {
            best = o;
        }
    }
    return best;
}

std::string range_text(const std::vector<double>& az, std::size_t from, std::size_t to, double offset)
{
    double low = az[from] + offset;
    double high = low;
    for (std::size_t i = from; i < to; ++i) {
        low = std::min(low, az[i] + offset);
        high = std::max(high, az[i] + offset);
    }
    char text[64];
    std::snprintf(text, sizeof text, "azimuth %.1f to %.1f", az[from] + offset, az[to - 1] + offset);
    return text;
}

} // namespace

PathPlan plan_path(const std::vector<PassSample>& samples, const RotatorReach& reach, double from_az)
{
    PathPlan plan;
    const std::vector<double> az = unwrapped(samples);
    const std::size_t n = az.size();
    if (n == 0) {
        plan.said = "no samples";
        return plan;
    }
    // 1. A wrap that holds the whole pass.
    if (const std::vector<double> wraps = offsets_that_fit(az, 0, n, reach); !wraps.empty()) {
        plan.offset = nearest(wraps, az[0], from_az);
        plan.said = "wrap: " + range_text(az, 0, n, plan.offset) + ", no end stop met";
        return plan;
    }
    // 2. The flip: the azimuth turned by 180, the elevation past 90.
    bool flip_fits = reach.el_max >= 180.0 - reach.el_min;
    for (const PassSample& s : samples) {
        flip_fits = flip_fits && 180.0 - std::max(s.elevation, reach.el_min) <= reach.el_max;
    }
    if (flip_fits) {
        std::vector<double> turned;
        for (double a : az) {
            turned.push_back(a + 180.0);
        }
        if (const std::vector<double> wraps = offsets_that_fit(turned, 0, n, reach); !wraps.empty()) {
            plan.kind = PathKind::flip;
            plan.offset = 180.0 + nearest(wraps, turned[0], from_az);
            plan.said = "flip: elevation past 90, " + range_text(az, 0, n, plan.offset);
            return plan;
        }
    }
    // 3. One turn through the end stop, where the pass is lowest.
    std::size_t best = 0;
    for (std::size_t split = 1; split < n; ++split) {
        const std::vector<double> before = offsets_that_fit(az, 0, split, reach);
        const std::vector<double> after = offsets_that_fit(az, split, n, reach);
        if (!before.empty() && !after.empty() && (best == 0 || samples[split].elevation < samples[best].elevation)) {
            best = split;
            plan.offset = nearest(before, az[0], from_az);
            plan.offset_after = nearest(after, 0.0, plan.offset);
        }
    }
    plan.kind = PathKind::through_stop;
    if (best == 0) {
        // No place for one turn (a rotator of less than a turn's reach):
        // the azimuths as they come, each kept within the reach.
        plan.said = "no path fits the rotator's reach; azimuths held within it";
        return plan;
    }
    plan.switch_t = samples[best].t;
    char text[160];
    std::snprintf(text, sizeof text, "a turn through the end stop at elevation %.1f: azimuth %.1f, then %.1f",
                  samples[best].elevation, az[best - 1] + plan.offset, az[best] + plan.offset_after);
    plan.said = text;
    return plan;
}

void pointing(const PathPlan& plan, const PassSample& sample, double unwrapped_az, const RotatorReach& reach,
              double* az, double* el)
{
    const bool after = plan.kind == PathKind::through_stop && sample.t >= plan.switch_t;
    *az = unwrapped_az + (after ? plan.offset_after : plan.offset);
    *el = plan.kind == PathKind::flip ? 180.0 - std::max(sample.elevation, reach.el_min) : sample.elevation;
    // Never a command beyond the reach.
    *az = std::clamp(*az, reach.az_min, reach.az_max);
    *el = std::clamp(*el, reach.el_min, reach.el_max);
}
