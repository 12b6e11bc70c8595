#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "common/constants.h"
#include "track/track.h"

namespace {

constexpr double k_second = 1.0 / k_seconds_per_day; // days
constexpr double k_lead_margin = 5.0;               // seconds more than the turn to the AOS point takes

// Where the uplink is sent: to a radio of its own with F, on the radio's
// split VFO with I, or not at all (a receiver).
enum class UplinkWay { own_radio, split_vfo, none };

std::string frequency_text(char command, double hz)
{
    char text[48];
    std::snprintf(text, sizeof text, "%c %.0f", command, hz);
    return text;
}

// A bound of the reach as a command may reach it: rounded to a tenth inward.
double inward(double bound, bool upper)
{
    const double tenths = bound * 10.0;
    return (upper ? std::floor(tenths + 1e-9) : std::ceil(tenths - 1e-9)) / 10.0;
}

// The rotator's commands: to the AOS point, then along the laid path; the
// moments the move begins and the antenna is on the AOS point.
void rotator_commands(const WorkedPass& worked, const TrackOptions& options, const AntennaAt& antenna,
                      double earliest, PassPlan* plan)
{
    const RotatorReach& reach = options.reach;
    const std::string name = worked.pass.name;
    const double aos = worked.pass.listed.aos_time;
    const double los = worked.pass.listed.los_time;
    std::vector<Command>& commands = plan->commands;
    // To the AOS point from where the antenna stands, both axes at their
    // speeds, begun early enough (and not before the pass before ends).
    const Pointing start = plan->laid.front();
    const double travel = travel_seconds(antenna, {start.az, start.el}, reach);
    plan->move_at = std::max(earliest, aos - (travel + k_lead_margin) * k_second);
    plan->on_point = aos >= earliest ? std::max(aos, plan->move_at + travel * k_second) : aos;
    if (aos >= earliest) { // a pass in progress has no AOS to go to
        commands.push_back({plan->move_at, Device::rotator, CommandKind::position,
                            position_command(start.az, start.el, reach), name + " to AOS"});
    }
    // Along the path at most every interval, each aimed halfway to the
    // next, when the aim has moved by the step, and at LOS.
    const double interval = options.rotator_interval * k_second;
    Pointing last = start;
    for (long k = 1;; ++k) {
        const double t = std::min(aos + static_cast<double>(k) * interval, los);
        const Pointing aim = laid_at(plan->laid, std::min(t + interval / 2.0, los));
        if (std::fabs(aim.az - last.az) >= options.rotator_step || std::fabs(aim.el - last.el) >= options.rotator_step ||
            t >= los) {
            commands.push_back({t, Device::rotator, CommandKind::position, position_command(aim.az, aim.el, reach),
                                name});
            last = aim;
        }
        if (t >= los) {
            break;
        }
    }
}

// The radio's commands of the pass.
void radio_commands(const WorkedPass& worked, const TrackOptions& options, double gmst_at_day_0,
                    const StationSite& place, std::vector<Command>* out)
{
    const SchedulePassAt& p = worked.pass;
    const std::string name = p.name;
    std::vector<Command>& commands = *out;
    // The first downlink tuned and the first uplink sent for the Doppler
    // shift halfway to the next command, from the moment the satellite
    // clears the horizon until it goes behind it. The satellite's drift
    // moves the downlink, and the uplink as the transponder relates them
    // (the other way when it inverts); a radio whose reference is ppm high
    // is sent each frequency that much lower.
    const UplinkWay uplink = !options.uplink_host.empty() ? UplinkWay::own_radio
                             : options.split              ? UplinkWay::split_vfo
                                                          : UplinkWay::none;
    const bool down = !worked.radio.down.empty();
    const bool up = !worked.radio.up.empty() && uplink != UplinkWay::none;
    if (down || up) {
        const double interval = options.radio_interval * k_second;
        double last_down = -1.0;
        double last_up = -1.0;
        const double reference = 1.0 + worked.radio.ppm * 1e-6;
        const double up_drift = worked.radio.inverting ? -worked.radio.offset : worked.radio.offset;
        for (long k = 0;; ++k) {
            const double t = std::min(worked.clear + static_cast<double>(k) * interval, worked.hidden);
            const PassSample s =
                sample_of(p.elements, p.prepared, std::min(t + interval / 2.0, worked.hidden), gmst_at_day_0, place);
            if (down) {
                const double f = (downlink_heard(worked.radio.down.front(), s.range_rate) + worked.radio.offset) / reference;
                if (last_down < 0.0 || std::fabs(f - last_down) >= options.radio_step) {
                    commands.push_back({t, Device::radio, CommandKind::downlink, frequency_text('F', f), name + " down"});
                    last_down = f;
                }
            }
            if (up) {
                const double f = (uplink_sent(worked.radio.up.front(), s.range_rate) + up_drift) / reference;
                if (last_up < 0.0 || std::fabs(f - last_up) >= options.radio_step) {
                    if (last_up < 0.0 && uplink == UplinkWay::split_vfo) {
                        commands.push_back({t, Device::radio, CommandKind::split, "S 1 " + options.split_vfo,
                                            name + " split"});
                    }
                    const bool own = uplink == UplinkWay::own_radio;
                    commands.push_back({t, own ? Device::uplink_radio : Device::radio, CommandKind::uplink,
                                        frequency_text(own ? 'F' : 'I', f), name + " up"});
                    last_up = f;
                }
            }
            if (t >= worked.hidden) {
                break;
            }
        }
    }
}

} // namespace

std::string position_command(double az, double el, const RotatorReach& reach)
{
    const double a = std::clamp(std::round(az * 10.0) / 10.0, inward(reach.az_min, false), inward(reach.az_max, true));
    const double e = std::clamp(std::round(el * 10.0) / 10.0, inward(reach.el_min, false), inward(reach.el_max, true));
    char text[48];
    std::snprintf(text, sizeof text, "P %.1f %.1f", a + 0.0, e + 0.0); // + 0.0: never "-0.0"
    return text;
}

std::vector<PassSample> pass_samples(const WorkedPass& worked, double gmst_at_day_0, const StationSite& place)
{
    const SchedulePassAt& p = worked.pass;
    std::vector<PassSample> samples;
    for (double t = p.listed.aos_time;; t = std::min(t + k_second, p.listed.los_time)) {
        samples.push_back(sample_of(p.elements, p.prepared, t, gmst_at_day_0, place));
        if (t >= p.listed.los_time) {
            break;
        }
    }
    return samples;
}

double travel_seconds(const AntennaAt& from, const AntennaAt& to, const RotatorReach& reach)
{
    return std::max(std::fabs(to.az - from.az) / reach.az_speed, std::fabs(to.el - from.el) / reach.el_speed);
}

PassPlan pass_commands(const WorkedPass& worked, const TrackOptions& options, double gmst_at_day_0,
                       const StationSite& place, const AntennaAt& antenna, double earliest, const PathPlan* keep)
{
    const RotatorReach& reach = options.reach;
    const std::vector<PassSample> samples = pass_samples(worked, gmst_at_day_0, place);
    PassPlan plan;
    plan.path = keep != nullptr ? *keep : plan_path(samples, reach, options.beamwidth, antenna.az);
    plan.laid = lay_path(plan.path, samples, reach);
    plan.move_at = worked.pass.listed.aos_time;
    plan.on_point = worked.pass.listed.aos_time;
    if (!options.rotator_host.empty() || options.plan) {
        rotator_commands(worked, options, antenna, earliest, &plan);
    }
    if (!options.radio_host.empty() || options.plan) {
        radio_commands(worked, options, gmst_at_day_0, place, &plan.commands);
    }
    std::vector<Command>& commands = plan.commands;
    std::stable_sort(commands.begin(), commands.end(), [](const Command& a, const Command& b) { return a.t < b.t; });
    return plan;
}
