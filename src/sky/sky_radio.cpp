/*
 * Fills in the radio data of a schedule's satellites from a text, and turns the track of a pass
 * into the times at which a receiver tuned in fixed steps has to change channel. The two functions
 * share no state. The first changes the schedule in place and returns the problems found; the
 * second only reads the pass.
 */
#include <cmath>
#include <vector>

#include "passes/passes.h"
#include "sky/sky.h"

std::vector<std::string> read_frequencies(std::string_view text, SkySchedule* schedule)
{
    std::vector<LinkedSatellite> linked;
    for (const SkySatellite& sat : schedule->satellites) {
        // read_links works on copies that carry the name and catalogue next to the radio data.
        // Only radio is copied back, by index, so read_links must keep the order and add no
        // entries.
        linked.push_back({sat.name, sat.catalogue, sat.radio});
    }
    const std::vector<std::string> problems = read_links(text, &linked);
    for (std::size_t i = 0; i < linked.size(); ++i) {
        schedule->satellites[i].radio = linked[i].radio;
    }
    return problems;
}

// The result can reach most + 1 entries, so a size above most tells the caller that the pass needs
// more steps than it allowed.
std::vector<ChannelStep> channel_steps(const SkyPass& pass, double nominal, double step, std::size_t most)
{
    std::vector<ChannelStep> steps;
    const std::vector<TrackPoint>& track = pass.track;
    const auto channel = [&](double heard) { return std::round(heard / step); };
    for (std::size_t i = 0; i < track.size() && steps.size() <= most; ++i) {
        const double heard = downlink_heard(nominal, track[i].range_rate);
        if (i == 0) {
            // The first entry is the starting channel at the first track point; later ones are
            // changes.
            steps.push_back({track[i].t, channel(heard) * step});
            continue;
        }
        const double before = downlink_heard(nominal, track[i - 1].range_rate);
        // Each channel boundary crossed between the two points, where the
        // heard frequency passes it (linear between them).
        for (double c = channel(before); c != channel(heard) && steps.size() <= most;) {
            c += heard > before ? 1.0 : -1.0;
            // The boundary lies half a step short of the new channel, seen from the old one. With
            // step 5, rising from channel 10 to 11 crosses at 10.5 * 5 = 52.5. The division below
            // is never by zero here, as differing channels mean differing frequencies.
            const double boundary = (c + (heard > before ? -0.5 : 0.5)) * step;
            const double f = (boundary - before) / (heard - before);
            steps.push_back({track[i - 1].t + f * (track[i].t - track[i - 1].t), c * step});
        }
    }
    return steps;
}
