// A pass's path laid on the rotator: the plan's direction each second,
// then each axis smoothed to its speed.
//
// The smoothing keeps the antenna as near the plan's direction as the
// rotator's speed allows, at every moment: the least band around the
// plan's path within which a path of that speed exists is found by
// halving, and within it the path that follows the plan's wherever it can
// (a swing too fast for the rotator then begins early and ends late by the
// same, centred on the satellite's own).
#include <algorithm>
#include <cmath>
#include <vector>

#include "common/constants.h"
#include "track/track.h"

namespace {

constexpr int k_band_halvings = 30; // the band found to 360 / 2^30 degrees

// The bounds of a path of speed at most v (degrees a second) within width
// of raw and within [lo, hi], each moment's bounds narrowed by what the
// moments before and after allow; false when there is none.
bool band(const std::vector<double>& raw, const std::vector<double>& seconds, double v, double lo, double hi,
          double width, std::vector<double>* low, std::vector<double>* high)
{
    const std::size_t n = raw.size();
    low->resize(n);
    high->resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        (*low)[i] = std::max(raw[i] - width, lo);
        (*high)[i] = std::min(raw[i] + width, hi);
        if (i > 0) {
            const double reach = v * (seconds[i] - seconds[i - 1]);
            (*low)[i] = std::max((*low)[i], (*low)[i - 1] - reach);
            (*high)[i] = std::min((*high)[i], (*high)[i - 1] + reach);
        }
        if ((*low)[i] > (*high)[i]) {
            return false;
        }
    }
    for (std::size_t i = n - 1; i-- > 0;) {
        const double reach = v * (seconds[i + 1] - seconds[i]);
        (*low)[i] = std::max((*low)[i], (*low)[i + 1] - reach);
        (*high)[i] = std::min((*high)[i], (*high)[i + 1] + reach);
        if ((*low)[i] > (*high)[i]) {
            return false;
        }
    }
    return true;
}

// One axis smoothed to speed v within [lo, hi].
std::vector<double> smoothed(const std::vector<double>& raw, const std::vector<double>& seconds, double v, double lo,
                             double hi)
{
    std::vector<double> low;
    std::vector<double> high;
    double width = 0.0;
    if (!band(raw, seconds, v, lo, hi, 0.0, &low, &high)) {
        double below = 0.0;
        double above = 360.0 + (hi - lo);
        for (int i = 0; i < k_band_halvings; ++i) {
            const double mid = 0.5 * (below + above);
            (band(raw, seconds, v, lo, hi, mid, &low, &high) ? above : below) = mid;
        }
        width = above;
        band(raw, seconds, v, lo, hi, width, &low, &high);
    }
    std::vector<double> path(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        double a = low[i];
        double b = high[i];
        if (i > 0) {
            const double reach = v * (seconds[i] - seconds[i - 1]);
            a = std::max(a, path[i - 1] - reach);
            b = std::min(b, path[i - 1] + reach);
        }
        path[i] = std::clamp(raw[i], a, std::max(a, b));
    }
    return path;
}

} // namespace

std::vector<Pointing> lay_path(const PathPlan& plan, const std::vector<PassSample>& samples, const RotatorReach& reach)
{
    const std::size_t n = samples.size();
    std::vector<double> az(n);
    std::vector<double> el(n);
    std::vector<double> seconds(n);
    std::size_t part = 0;
    double unwrapped = n > 0 ? samples[0].azimuth : 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0) {
            unwrapped += std::remainder(samples[i].azimuth - samples[i - 1].azimuth, 360.0);
        }
        while (part + 1 < plan.parts.size() && samples[i].t >= plan.parts[part + 1].from_t) {
            ++part;
        }
        const PathPart& p = plan.parts[part];
        az[i] = std::clamp(unwrapped + p.offset + (p.flipped ? 180.0 : 0.0), reach.az_min, reach.az_max);
        el[i] = std::clamp(p.flipped ? 180.0 - samples[i].elevation : samples[i].elevation, reach.el_min, reach.el_max);
        seconds[i] = (samples[i].t - samples[0].t) * k_seconds_per_day;
    }
    std::vector<Pointing> laid(n);
    if (n == 0) {
        return laid;
    }
    const std::vector<double> laid_az = smoothed(az, seconds, reach.az_speed, reach.az_min, reach.az_max);
    const std::vector<double> laid_el = smoothed(el, seconds, reach.el_speed, reach.el_min, reach.el_max);
    for (std::size_t i = 0; i < n; ++i) {
        laid[i] = {samples[i].t, laid_az[i], laid_el[i]};
    }
    return laid;
}

Pointing laid_at(const std::vector<Pointing>& path, double t)
{
    if (path.empty()) {
        return {t, 0.0, 0.0};
    }
    if (t <= path.front().t) {
        return {t, path.front().az, path.front().el};
    }
    if (t >= path.back().t) {
        return {t, path.back().az, path.back().el};
    }
    const auto after = std::lower_bound(path.begin(), path.end(), t,
                                        [](const Pointing& p, double when) { return p.t < when; });
    const Pointing& b = *after;
    const Pointing& a = *(after - 1);
    const double f = (t - a.t) / (b.t - a.t);
    return {t, a.az + (b.az - a.az) * f, a.el + (b.el - a.el) * f};
}
