#include <algorithm>
#include <cmath>
#include <vector>

#include "passes/found_change.h"
#include "track/track.h"

namespace {

constexpr double k_refine_span = 90.0 / 86400.0; // days around the listed AOS and LOS where the crossing is looked for

// The moment near the listed one where the model's elevation crosses 0
// (rising when rising), found with the finder of the page's horizon:
// looked at every second across the span, the change halved to a
// millisecond. The listed moment where no crossing is found.
double refined_crossing(const SchedulePassAt& p, double listed, bool rising, double gmst_at_day_0,
                        const StationSite& place)
{
    const auto up = [&](double t) { return sample_of(p.elements, p.prepared, t, gmst_at_day_0, place).elevation > 0.0; };
    // The rise: the last change to up before the listed moment's span
    // ends; the set: the first change to down after its span begins.
    double found = listed;
    bool any = false;
    double before_t = listed - k_refine_span;
    bool before = up(before_t);
    for (double t = before_t + k_change_step; t <= listed + k_refine_span; t += k_change_step) {
        const bool now = up(t);
        if (now != before && now == rising) {
            const double at = found_change(before_t, t, [&](double m) { return up(m) == rising; });
            if (rising) {
                found = at; // the last rise in the span
                any = true;
            } else if (!any) {
                found = at; // the first set
                any = true;
            }
        }
        before_t = t;
        before = now;
    }
    return found;
}

} // namespace

std::vector<WorkedPass> choose_passes(const std::vector<SchedulePassAt>& passes, const std::vector<int>& choice_of,
                                      const std::vector<Radio>& radios, double from, double to, double gmst_at_day_0,
                                      const StationSite& place, const HorizonMask& mask)
{
    std::vector<WorkedPass> candidates;
    for (std::size_t i = 0; i < passes.size(); ++i) {
        SchedulePassAt p = passes[i];
        if (choice_of[i] < 0 || p.listed.los_time <= from || p.listed.aos_time >= to) {
            continue;
        }
        // AOS and LOS from the model's elevation, whatever moment the
        // schedule's search began from.
        const double aos = refined_crossing(p, p.listed.aos_time, true, gmst_at_day_0, place);
        const double los = refined_crossing(p, p.listed.los_time, false, gmst_at_day_0, place);
        if (aos < los) {
            p.listed.aos_time = aos;
            p.listed.los_time = los;
        }
        WorkedPass w{p, radios[i], p.listed.aos_time, p.listed.los_time, choice_of[i], -90.0};
        // The highest point, and where the satellite clears the station's
        // horizon and goes behind it, by the same finder.
        const auto margin = [&](double t) {
            const PassSample s = sample_of(p.elements, p.prepared, t, gmst_at_day_0, place);
            return s.elevation - (mask.any() ? mask_elevation(mask, s.azimuth) : 0.0);
        };
        bool clears = !mask.any();
        double before_t = p.listed.aos_time;
        bool before = false;
        for (double t = p.listed.aos_time;; t = std::min(t + k_change_step, p.listed.los_time)) {
            const PassSample s = sample_of(p.elements, p.prepared, t, gmst_at_day_0, place);
            w.highest = std::max(w.highest, s.elevation);
            if (mask.any()) {
                const bool above = margin(t) > 0.0;
                const bool first = t == p.listed.aos_time;
                const double at = first || above == before
                                      ? t
                                      : found_change(before_t, t, [&](double m) { return (margin(m) > 0.0) == above; });
                if (above && !clears) {
                    w.clear = at;
                    clears = true;
                }
                if (!first && above != before && !above) {
                    w.hidden = at;
                }
                if (above && t >= p.listed.los_time) {
                    w.hidden = t;
                }
                before = above;
                before_t = t;
            }
            if (t >= p.listed.los_time) {
                break;
            }
        }
        if (!clears) {
            continue; // behind the station's horizon all along
        }
        candidates.push_back(w);
    }
    // The earlier-chosen satellite first, then the higher pass.
    std::stable_sort(candidates.begin(), candidates.end(), [](const WorkedPass& a, const WorkedPass& b) {
        return a.choice != b.choice ? a.choice < b.choice : a.highest > b.highest;
    });
    std::vector<WorkedPass> chosen;
    for (const WorkedPass& w : candidates) {
        const bool overlaps = std::any_of(chosen.begin(), chosen.end(), [&](const WorkedPass& c) {
            return w.pass.listed.aos_time < c.pass.listed.los_time && c.pass.listed.aos_time < w.pass.listed.los_time;
        });
        if (!overlaps) {
            chosen.push_back(w);
        }
    }
    std::sort(chosen.begin(), chosen.end(),
              [](const WorkedPass& a, const WorkedPass& b) { return a.pass.listed.aos_time < b.pass.listed.aos_time; });
    return chosen;
}
