#include <algorithm>
#include <cmath>
#include <vector>

#include "common/constants.h"
#include "passes/find_changes.h"
#include "track/track.h"

namespace {

constexpr double k_refine_span = 90.0 / k_seconds_per_day; // days around the listed AOS and LOS where the crossing is looked for
constexpr double k_look_step = 1.0 / k_seconds_per_day;        // days between looks at the elevation and the horizon
constexpr double k_change_threshold = 0.001 / k_seconds_per_day; // days to which a crossing is found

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
    bool first = false;
    const auto changes =
        find_changes(listed - k_refine_span, listed + k_refine_span, k_look_step, k_change_threshold, up, up, &first);
    double found = listed;
    bool any = false;
    for (const FoundChange<bool>& change : changes) {
        if (change.state == rising && (rising || !any)) {
            found = change.t; // the last rise in the span, the first set
            any = true;
        }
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
        const auto look = [&](double t) {
            const PassSample s = sample_of(p.elements, p.prepared, t, gmst_at_day_0, place);
            w.highest = std::max(w.highest, s.elevation);
            return !mask.any() || s.elevation - mask_elevation(mask, s.azimuth) > 0.0;
        };
        const auto above = [&](double t) { return margin(t) > 0.0; };
        bool first = false;
        const auto changes =
            find_changes(p.listed.aos_time, p.listed.los_time, k_look_step, k_change_threshold, look, above, &first);
        bool clears = first;
        for (const FoundChange<bool>& change : changes) {
            if (change.state && !clears) {
                w.clear = change.t;
                clears = true;
            } else if (!change.state) {
                w.hidden = change.t;
            }
        }
        if (mask.any() && (changes.empty() ? first : changes.back().state)) {
            w.hidden = p.listed.los_time;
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
