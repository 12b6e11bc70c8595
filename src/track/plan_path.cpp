// The ways a pass can be laid on the rotator, each laid and costed against
// the satellite's own direction, and the best of them.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "common/constants.h"
#include "track/track.h"

namespace {

constexpr std::size_t k_most_costed = 1800; // samples a way is costed on: a long pass is looked at less often
constexpr int k_switch_places = 12;        // places tried for a turn through the stop
constexpr double k_high_pass = 45.0;       // degrees: a pass this high may be flipped at its culmination
constexpr double k_same_seconds = 0.5;     // costs this close are alike
constexpr double k_same_degrees = 0.5;

// The azimuths of the samples unwrapped: each within 180 degrees of the
// one before, the first in [0, 360).
std::vector<double> unwrapped(const std::vector<PassSample>& samples)
{
    std::vector<double> az;
    for (const PassSample& s : samples) {
        az.push_back(az.empty() ? s.azimuth : az.back() + std::remainder(s.azimuth - az.back(), 360.0));
    }
    return az;
}

// Whether samples [from, to) lie within the reach on a part.
bool fits(const std::vector<PassSample>& samples, const std::vector<double>& az, std::size_t from, std::size_t to,
          double offset, bool flipped, const RotatorReach& reach)
{
    for (std::size_t i = from; i < to; ++i) {
        const double a = az[i] + offset + (flipped ? 180.0 : 0.0);
        // Flipped, the elevation past 90; below the rotator's least it is held there.
        const double e = 180.0 - std::max(samples[i].elevation, reach.el_min);
        if (a < reach.az_min || a > reach.az_max || (flipped && e > reach.el_max)) {
            return false;
        }
    }
    return true;
}

// Whether any of the samples lies within the azimuths of the reach.
bool touches(const std::vector<double>& az, double offset, const RotatorReach& reach)
{
    return std::any_of(az.begin(), az.end(), [&](double a) { return a + offset >= reach.az_min && a + offset <= reach.az_max; });
}

// The way's cost: laid on the samples, against the satellite.
void cost(PathPlan* plan, const std::vector<PassSample>& samples, const RotatorReach& reach, double beamwidth)
{
    const std::vector<Pointing> laid = lay_path(*plan, samples, reach);
    plan->off_seconds = 0.0;
    plan->worst = 0.0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double off = sky_separation(laid[i].az, laid[i].el, samples[i].azimuth, samples[i].elevation);
        plan->worst = std::max(plan->worst, off);
        if (off > beamwidth / 2.0 && i + 1 < samples.size()) {
            plan->off_seconds += (samples[i + 1].t - samples[i].t) * k_seconds_per_day;
        }
    }
}

int simplicity(PathKind kind)
{
    switch (kind) {
    case PathKind::wrap: return 0;
    case PathKind::flip: return 1;
    case PathKind::flip_at_culmination: return 2;
    case PathKind::wait_at_stop: return 3;
    case PathKind::through_stop: return 4;
    }
    return 5;
}

std::string clock_of(double t)
{
    const double seconds = std::fmod(t, 1.0) * k_seconds_per_day;
    const long whole = std::lround(std::floor(seconds));
    char text[16];
    std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", whole / 3600 % 24, whole / 60 % 60, whole % 60);
    return text;
}

// The plan in words: its kind, its azimuths, and what it costs when it
// leaves the satellite.
std::string said(const PathPlan& p, const std::vector<Pointing>& laid, double beamwidth, double stop_from,
                 double stop_to)
{
    char text[256];
    const double first = laid.front().az;
    const double last = laid.back().az;
    switch (p.kind) {
    case PathKind::wrap:
        std::snprintf(text, sizeof text, "wrap: azimuth %.1f to %.1f, no end stop met", first, last);
        break;
    case PathKind::flip: std::snprintf(text, sizeof text, "flip: elevation past 90, azimuth %.1f to %.1f", first, last); break;
    case PathKind::flip_at_culmination:
        std::snprintf(text, sizeof text, "flip at the culmination (%s): azimuth %.1f to %.1f, elevation past 90 %s it",
                      clock_of(p.parts[1].from_t).c_str(), first, last, p.parts[0].flipped ? "before" : "after");
        break;
    case PathKind::through_stop:
        std::snprintf(text, sizeof text, "a turn through the end stop at %s: azimuth %.1f to %.1f", clock_of(p.parts[1].from_t).c_str(),
                      first, last);
        break;
    case PathKind::wait_at_stop:
        std::snprintf(text, sizeof text, "waits at the end stop from %s to %s: azimuth %.1f to %.1f",
                      clock_of(stop_from).c_str(), clock_of(stop_to).c_str(), first, last);
        break;
    }
    std::string words = text;
    if (p.kind == PathKind::through_stop || p.kind == PathKind::wait_at_stop || p.off_seconds > 0.0) {
        std::snprintf(text, sizeof text, "; %.0f s more than %.1f deg off the satellite, %.1f deg at worst",
                      p.off_seconds, beamwidth / 2.0, p.worst);
        words += text;
    }
    return words;
}

void add_way(std::vector<PathPlan>* ways, PathKind kind, std::vector<PathPart> parts)
{
    PathPlan p;
    p.kind = kind;
    p.parts = std::move(parts);
    ways->push_back(p);
}

// The samples the ways are costed on: every k-th of them, and LOS.
std::vector<PassSample> costed_samples(const std::vector<PassSample>& samples)
{
    std::vector<PassSample> looked;
    const std::size_t every = (samples.size() + k_most_costed - 1) / k_most_costed;
    for (std::size_t i = 0; i < samples.size(); i += every) {
        looked.push_back(samples[i]);
    }
    if (looked.back().t != samples.back().t) {
        looked.push_back(samples.back());
    }
    return looked;
}

// The wraps and flips that hold the whole pass, and the waits at a stop it
// touches.
void add_whole_ways(const std::vector<PassSample>& looked, const std::vector<double>& az, const RotatorReach& reach,
                    std::vector<PathPlan>* ways)
{
    const std::size_t n = looked.size();
    const double start = looked.front().t;
    for (int k = -3; k <= 3; ++k) {
        const double offset = 360.0 * k;
        if (fits(looked, az, 0, n, offset, false, reach)) {
            add_way(ways, PathKind::wrap, {{start, offset, false}});
        } else if (touches(az, offset, reach)) {
            add_way(ways, PathKind::wait_at_stop, {{start, offset, false}});
        }
        if (reach.el_max > 90.0 && fits(looked, az, 0, n, offset, true, reach)) {
            add_way(ways, PathKind::flip, {{start, offset, true}});
        }
    }
}

// The flip at the culmination of a high pass, either way round.
void add_flips_at_culmination(const std::vector<PassSample>& looked, const std::vector<double>& az,
                              const RotatorReach& reach, std::vector<PathPlan>* ways)
{
    const std::size_t n = looked.size();
    const std::size_t top = static_cast<std::size_t>(
        std::max_element(looked.begin(), looked.end(),
                         [](const PassSample& a, const PassSample& b) { return a.elevation < b.elevation; }) -
        looked.begin());
    if (!(reach.el_max > 90.0 && top > 0 && top + 1 < n && looked[top].elevation >= k_high_pass)) {
        return;
    }
    for (int k1 = -3; k1 <= 3; ++k1) {
        for (int k2 = -3; k2 <= 3; ++k2) {
            for (const bool first_flipped : {false, true}) {
                if (fits(looked, az, 0, top, 360.0 * k1, first_flipped, reach) &&
                    fits(looked, az, top, n, 360.0 * k2, !first_flipped, reach)) {
                    add_way(ways, PathKind::flip_at_culmination,
                            {{looked.front().t, 360.0 * k1, first_flipped}, {looked[top].t, 360.0 * k2, !first_flipped}});
                }
            }
        }
    }
}

// Where no wrap or flip holds the pass: a turn through the stop, at places
// spread over the span where both parts fit; the waits stay beside them.
// Where one holds it, the waits go.
void add_turns_through_stop(const std::vector<PassSample>& looked, const std::vector<double>& az,
                            const RotatorReach& reach, std::vector<PathPlan>* ways)
{
    const bool held = std::any_of(ways->begin(), ways->end(), [](const PathPlan& p) {
        return p.kind == PathKind::wrap || p.kind == PathKind::flip;
    });
    if (held) {
        ways->erase(std::remove_if(ways->begin(), ways->end(),
                                   [](const PathPlan& p) { return p.kind == PathKind::wait_at_stop; }),
                    ways->end());
        return;
    }
    const std::size_t n = looked.size();
    for (int k1 = -3; k1 <= 3; ++k1) {
        for (const int k2 : {k1 - 1, k1 + 1}) {
            // The first part fits up to last_before, the second from first_after.
            std::size_t last_before = 0;
            while (last_before < n && fits(looked, az, last_before, last_before + 1, 360.0 * k1, false, reach)) {
                ++last_before;
            }
            std::size_t first_after = n;
            while (first_after > 0 && fits(looked, az, first_after - 1, first_after, 360.0 * k2, false, reach)) {
                --first_after;
            }
            if (first_after == 0 || first_after > last_before || last_before == 0) {
                continue;
            }
            const std::size_t places = std::min<std::size_t>(k_switch_places, last_before - first_after + 1);
            for (std::size_t j = 0; j < places; ++j) {
                const std::size_t at =
                    first_after + (places > 1 ? (last_before - first_after) * j / (places - 1) : 0);
                if (at > 0 && at < n) {
                    add_way(ways, PathKind::through_stop,
                            {{looked.front().t, 360.0 * k1, false}, {looked[at].t, 360.0 * k2, false}});
                }
            }
        }
    }
}

// The way that leaves the antenna least long off the satellite, then the
// one least far off, then the simpler, then the one nearer the antenna
// now; the first of equals.
PathPlan best_way(const std::vector<PathPlan>& ways, const std::vector<double>& az, double from_az)
{
    const auto first_az = [&](const PathPlan& p) {
        return std::fabs(az[0] + p.parts[0].offset + (p.parts[0].flipped ? 180.0 : 0.0) - from_az);
    };
    const auto better = [&](const PathPlan& a, const PathPlan& b) {
        if (std::fabs(a.off_seconds - b.off_seconds) > k_same_seconds) {
            return a.off_seconds < b.off_seconds;
        }
        if (std::fabs(a.worst - b.worst) > k_same_degrees) {
            return a.worst < b.worst;
        }
        if (simplicity(a.kind) != simplicity(b.kind)) {
            return simplicity(a.kind) < simplicity(b.kind);
        }
        return first_az(a) < first_az(b);
    };
    PathPlan best = ways.front();
    for (const PathPlan& p : ways) {
        if (better(p, best)) {
            best = p;
        }
    }
    return best;
}

} // namespace

PathPlan plan_path(const std::vector<PassSample>& samples, const RotatorReach& reach, double beamwidth, double from_az)
{
    if (samples.empty()) {
        PathPlan none;
        none.said = "no samples";
        return none;
    }
    const std::vector<PassSample> looked = costed_samples(samples);
    const std::vector<double> az = unwrapped(looked);
    std::vector<PathPlan> ways;
    add_whole_ways(looked, az, reach, &ways);
    add_flips_at_culmination(looked, az, reach, &ways);
    add_turns_through_stop(looked, az, reach, &ways);
    if (ways.empty()) {
        add_way(&ways, PathKind::wait_at_stop, {{looked.front().t, 0.0, false}});
    }
    for (PathPlan& p : ways) {
        cost(&p, looked, reach, beamwidth);
    }
    PathPlan best = best_way(ways, az, from_az);
    // Where a wait holds the antenna at the stop.
    double stop_from = 0.0;
    double stop_to = 0.0;
    for (std::size_t i = 0; i < looked.size(); ++i) {
        const double a = az[i] + best.parts[0].offset;
        if (a < reach.az_min || a > reach.az_max) {
            stop_to = looked[i].t;
            stop_from = stop_from == 0.0 ? looked[i].t : stop_from;
        }
    }
    best.said = said(best, lay_path(best, looked, reach), beamwidth, stop_from, stop_to);
    return best;
}
