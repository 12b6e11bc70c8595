#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/constants.h"
#include "schedule/schedule.h"
#include "track/track_run.h"

namespace {

constexpr double k_found_before_days = 1.0 / 24.0; // the search begins this much earlier, so a pass in progress is whole
constexpr double k_park_after = 1.0 / k_seconds_per_day;  // the park follows LOS by a second
constexpr double k_park_margin = 10.0;                    // seconds spare on the way to the park and back
constexpr double k_same_pass_days = 60.0 / k_seconds_per_day; // passes of one satellite rising this close are one

// A pass in progress: what is still to come, after the latest command of
// each device and kind that was due already, sent now, so that the antenna
// and the radio are where the satellite is.
std::vector<Command> still_to_come(const std::vector<Command>& commands, double from)
{
    std::vector<Command> to_come;
    std::vector<Command> latest;
    for (const Command& c : commands) {
        if (c.t >= from) {
            to_come.push_back(c);
            continue;
        }
        const auto same = std::find_if(latest.begin(), latest.end(), [&](const Command& l) {
            return l.device == c.device && l.kind == c.kind;
        });
        if (same != latest.end()) {
            *same = c;
        } else {
            latest.push_back(c);
        }
    }
    for (Command& c : latest) {
        c.t = from;
    }
    to_come.insert(to_come.begin(), latest.begin(), latest.end());
    return to_come;
}

// The path an earlier plan laid for the same pass.
const PathPlan* kept_path(const TrackPlan* before, const WorkedPass& w)
{
    if (before == nullptr) {
        return nullptr;
    }
    for (std::size_t i = 0; i < before->passes.size(); ++i) {
        const SchedulePassAt& b = before->passes[i].pass;
        if (b.row == w.pass.row && b.name == w.pass.name &&
            std::fabs(b.listed.aos_time - w.pass.listed.aos_time) < k_same_pass_days) {
            return &before->plans[i].path;
        }
    }
    return nullptr;
}

AntennaAt last_pointing(const PassPlan& p)
{
    return {p.laid.back().az, p.laid.back().el};
}

} // namespace

AntennaAt guessed_antenna(const RotatorReach& reach)
{
    return reach.park ? AntennaAt{reach.park_az, reach.park_el} : AntennaAt{(reach.az_min + reach.az_max) / 2.0, reach.el_min};
}

TrackPlan plan_track(const TrackOptions& options, double gmst_at_day_0, const StationSite& place,
                     const std::vector<WorkedPass>& passes, double from, const AntennaAt& antenna,
                     const TrackPlan* before)
{
    TrackPlan planned;
    planned.passes = passes;
    const RotatorReach& reach = options.reach;
    const bool rotator = !options.rotator_host.empty() || options.plan;
    const AntennaAt park{reach.park_az, reach.park_el};
    AntennaAt at = antenna;
    double earliest = from;
    for (std::size_t i = 0; i < passes.size(); ++i) {
        const WorkedPass& w = passes[i];
        const bool in_progress = w.pass.listed.aos_time < from;
        PassPlan plan = pass_commands(w, options, gmst_at_day_0, place, at, earliest,
                                      in_progress ? kept_path(before, w) : nullptr);
        // The park after the pass before, when the antenna can reach it and
        // come back to this pass's AOS point in time.
        if (i > 0 && rotator && reach.park) {
            const PassPlan& last = planned.plans[i - 1];
            const double parked_at = passes[i - 1].pass.listed.los_time + k_park_after;
            const double to_park = travel_seconds(last_pointing(last), park, reach) + k_park_margin;
            const double back = travel_seconds(park, {plan.laid.front().az, plan.laid.front().el}, reach) + k_park_margin;
            if (parked_at + (to_park + back) / k_seconds_per_day <= w.pass.listed.aos_time) {
                const Command command{parked_at, Device::rotator, CommandKind::park,
                                      position_command(park.az, park.el, reach), "park"};
                planned.of_pass[i - 1].push_back(command);
                plan = pass_commands(w, options, gmst_at_day_0, place, park,
                                     parked_at + to_park / k_seconds_per_day, &plan.path);
            }
        }
        planned.of_pass.push_back(still_to_come(plan.commands, from));
        at = last_pointing(plan);
        earliest = w.pass.listed.los_time;
        planned.plans.push_back(std::move(plan));
    }
    // The park after the last pass planned.
    if (!passes.empty() && rotator && reach.park) {
        planned.of_pass.back().push_back({passes.back().pass.listed.los_time + k_park_after, Device::rotator,
                                          CommandKind::park, position_command(park.az, park.el, reach), "park"});
    }
    for (const std::vector<Command>& commands : planned.of_pass) {
        planned.commands.insert(planned.commands.end(), commands.begin(), commands.end());
    }
    std::stable_sort(planned.commands.begin(), planned.commands.end(),
                     [](const Command& a, const Command& b) { return a.t < b.t; });
    return planned;
}

TrackPlan plan_passes(const TrackOptions& options, const StationDirectory& s, double from, double days,
                      const AntennaAt& antenna, const TrackPlan* before)
{
    std::vector<std::string> notes;
    const std::vector<SchedulePassAt> passes = listed_passes(s.place, s.rows, from - k_found_before_days, &notes);
    std::vector<int> choice;
    std::vector<Radio> radios;
    for (const SchedulePassAt& p : passes) {
        choice.push_back(s.choice_of_row[static_cast<std::size_t>(p.row)]);
        radios.push_back(s.radio_of_row[static_cast<std::size_t>(p.row)]);
    }
    const std::vector<WorkedPass> worked =
        choose_passes(passes, choice, radios, from, from + days, s.gmst_at_day_0, s.place, s.mask);
    TrackPlan planned = plan_track(options, s.gmst_at_day_0, s.place, worked, from, antenna, before);
    planned.until = from + days;
    return planned;
}
