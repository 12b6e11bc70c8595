#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "track/track.h"

namespace {

constexpr double k_second = 1.0 / 86400.0;  // days
constexpr double k_check_step = 0.1 * k_second; // the commands are looked at ten times a second
constexpr double k_lead_margin = 5.0;        // seconds more than the turn to the AOS point takes

// Where the uplink is sent: to a radio of its own with F, on the radio's
// split VFO with I, or not at all (a receiver).
enum class UplinkWay { own_radio, split_vfo, none };

std::string rotator_text(double az, double el)
{
    char text[48];
    std::snprintf(text, sizeof text, "P %.1f %.1f", az, el);
    return text;
}

std::string frequency_text(char command, double hz)
{
    char text[48];
    std::snprintf(text, sizeof text, "%c %.0f", command, hz);
    return text;
}

// The samples every second from AOS to LOS, LOS included.
std::vector<PassSample> samples_of(const SchedulePassAt& p, double gmst_at_day_0, const StationSite& place)
{
    std::vector<PassSample> samples;
    for (double t = p.listed.aos_time;; t = std::min(t + k_second, p.listed.los_time)) {
        samples.push_back(sample_of(p.elements, p.prepared, t, gmst_at_day_0, place));
        if (t >= p.listed.los_time) {
            break;
        }
    }
    return samples;
}

} // namespace

std::vector<Command> pass_commands(const WorkedPass& worked, const TrackOptions& options, double gmst_at_day_0,
                                   const StationSite& place, double from_az, double earliest, PathPlan* plan)
{
    const SchedulePassAt& p = worked.pass;
    const RotatorReach& reach = options.reach;
    const std::vector<PassSample> samples = samples_of(p, gmst_at_day_0, place);
    *plan = plan_path(samples, reach, from_az);
    std::vector<Command> commands;
    const std::string name = p.name;
    double unwrapped = samples.front().azimuth;
    double last_az = 0.0;
    double last_el = 0.0;
    std::vector<double> last_f(worked.radio.down.size() + worked.radio.up.size(), -1.0);
    const bool rotator = !options.rotator_host.empty() || options.plan;
    const bool radio = !options.radio_host.empty() || options.plan;
    const UplinkWay uplink = !options.uplink_host.empty() ? UplinkWay::own_radio
                             : options.split              ? UplinkWay::split_vfo
                                                          : UplinkWay::none;
    double previous_az = samples.front().azimuth;
    for (double t = p.listed.aos_time;; t = std::min(t + k_check_step, p.listed.los_time)) {
        const PassSample s = sample_of(p.elements, p.prepared, t, gmst_at_day_0, place);
        unwrapped += std::remainder(s.azimuth - previous_az, 360.0);
        previous_az = s.azimuth;
        double az = 0.0;
        double el = 0.0;
        pointing(*plan, s, unwrapped, reach, &az, &el);
        const bool first = t == p.listed.aos_time;
        if (rotator && first) {
            // To the AOS point early enough for the rotator's speed.
            const double turn = std::max(std::fabs(az - from_az) / reach.az_speed, el / reach.el_speed);
            const double at = std::max(earliest, t - (turn + k_lead_margin) * k_second);
            if (t >= earliest) { // a pass in progress has no AOS to go to
                commands.push_back({at, Device::rotator, CommandKind::position, rotator_text(az, el), name + " to AOS"});
            }
            last_az = az;
            last_el = el;
        } else if (rotator && (std::fabs(az - last_az) >= options.rotator_step ||
                               std::fabs(el - last_el) >= options.rotator_step || t >= p.listed.los_time)) {
            commands.push_back({t, Device::rotator, CommandKind::position, rotator_text(az, el), name});
            last_az = az;
            last_el = el;
        }
        // The first downlink tuned, the first uplink sent, for the Doppler
        // shift at the moment, with the radio's offset.
        const bool heard = t >= worked.clear && t <= worked.hidden;
        if (radio && heard && !worked.radio.down.empty()) {
            const double f = downlink_heard(worked.radio.down.front(), s.range_rate) + worked.radio.offset;
            if (last_f[0] < 0.0 || std::fabs(f - last_f[0]) >= options.radio_step) {
                commands.push_back({t, Device::radio, CommandKind::downlink, frequency_text('F', f), name + " down"});
                last_f[0] = f;
            }
        }
        // The uplink on a radio of its own with F, else on the radio's
        // split VFO with I, split turned on before the first; a receiver
        // (no split) sends none.
        if (radio && heard && !worked.radio.up.empty() && uplink != UplinkWay::none) {
            const std::size_t k = worked.radio.down.size();
            const double f = uplink_sent(worked.radio.up.front(), s.range_rate) + worked.radio.offset;
            if (last_f[k] < 0.0 || std::fabs(f - last_f[k]) >= options.radio_step) {
                if (last_f[k] < 0.0 && uplink == UplinkWay::split_vfo) {
                    commands.push_back({t, Device::radio, CommandKind::split, "S 1 " + options.split_vfo,
                                        name + " split"});
                }
                const bool own = uplink == UplinkWay::own_radio;
                commands.push_back({t, own ? Device::uplink_radio : Device::radio, CommandKind::uplink,
                                    frequency_text(own ? 'F' : 'I', f), name + " up"});
                last_f[k] = f;
            }
        }
        if (t >= p.listed.los_time) {
            break;
        }
    }
    if (rotator && reach.park) {
        commands.push_back({p.listed.los_time + k_second, Device::rotator, CommandKind::park,
                            rotator_text(reach.park_az, reach.park_el), "park"});
    }
    std::stable_sort(commands.begin(), commands.end(), [](const Command& a, const Command& b) { return a.t < b.t; });
    return commands;
}

std::vector<WorkedPass> choose_passes(const std::vector<SchedulePassAt>& passes, const std::vector<int>& choice_of,
                                      const std::vector<Radio>& radios, double from, double to, double gmst_at_day_0,
                                      const StationSite& place, const HorizonMask& mask)
{
    std::vector<WorkedPass> candidates;
    for (std::size_t i = 0; i < passes.size(); ++i) {
        const SchedulePassAt& p = passes[i];
        if (choice_of[i] < 0 || p.listed.los_time <= from || p.listed.aos_time >= to) {
            continue;
        }
        WorkedPass w{p, radios[i], p.listed.aos_time, p.listed.los_time, choice_of[i], -90.0};
        bool clears = !mask.any();
        for (double t = p.listed.aos_time; t <= p.listed.los_time; t += k_second) {
            const PassSample s = sample_of(p.elements, p.prepared, t, gmst_at_day_0, place);
            w.highest = std::max(w.highest, s.elevation);
            if (mask.any() && s.elevation > mask_elevation(mask, s.azimuth)) {
                w.clear = clears ? w.clear : t;
                w.hidden = t;
                clears = true;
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
