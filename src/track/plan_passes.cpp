#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "schedule/schedule.h"
#include "track/track_run.h"

namespace {

constexpr double k_found_before_days = 1.0 / 24.0; // the search begins this much earlier, so a pass in progress is whole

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

} // namespace

double guessed_antenna_az(const RotatorReach& reach)
{
    return reach.park ? reach.park_az : (reach.az_min + reach.az_max) / 2.0;
}

TrackPlan plan_passes(const TrackOptions& options, const TrackStation& s, double from, double days, double antenna_az)
{
    std::vector<std::string> notes;
    std::vector<SchedulePassAt> passes = listed_passes(s.place, s.rows, from - k_found_before_days, &notes);
    std::vector<int> choice;
    std::vector<Radio> radios;
    for (const SchedulePassAt& p : passes) {
        choice.push_back(s.choice_of_row[static_cast<std::size_t>(p.row)]);
        radios.push_back(s.radio_of_row[static_cast<std::size_t>(p.row)]);
    }
    TrackPlan planned;
    planned.until = from + days;
    planned.passes = choose_passes(passes, choice, radios, from, from + days, s.gmst_at_day_0, s.place, s.mask);
    double antenna = antenna_az;
    double earliest = from;
    for (const WorkedPass& w : planned.passes) {
        PathPlan plan;
        const std::vector<Command> commands =
            pass_commands(w, options, s.gmst_at_day_0, s.place, antenna, earliest, &plan);
        const std::vector<Command> to_come = still_to_come(commands, from);
        planned.commands.insert(planned.commands.end(), to_come.begin(), to_come.end());
        planned.of_pass.push_back(to_come);
        for (auto it = commands.rbegin(); it != commands.rend(); ++it) {
            if (it->device == Device::rotator && it->kind == CommandKind::position) {
                std::sscanf(it->text.c_str(), "P %lf", &antenna);
                break;
            }
        }
        if (options.reach.park) {
            antenna = options.reach.park_az;
        }
        earliest = w.pass.listed.los_time;
        planned.plans.push_back(plan);
    }
    std::stable_sort(planned.commands.begin(), planned.commands.end(),
                     [](const Command& a, const Command& b) { return a.t < b.t; });
    return planned;
}
