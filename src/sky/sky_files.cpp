// The two plain files for programs: the Doppler shifts and the events.
#include <algorithm>

#include "common/input_text.h"
#include "sky/page_parts.h"
#include "sky/sky.h"

namespace {

// "2026-12-21T19:07:50Z": the second the schedule writes for t.
std::string iso_time(double t, double year)
{
    // The Z is plain text in the pattern, so t has to be written in UTC here, whatever zone the
    // page uses.
    return instant_text(instant_of(t, year), false, "%Y-%m-%dT%H:%M:%SZ");
}

// The name as a field at the line's end: masked characters as '?'.
std::string name_field(const std::string& name)
{
    // A dash stands in for an empty name, so that a line still has its last field. The name goes
    // last because it may hold blanks.
    return name.empty() ? "-" : masked_text(name);
}

// The limit itself counts as shown. Both files go through this test, so they cover the same
// passes.
bool shown(const SkyPass& pass, const PageOptions& options)
{
    return pass.highest >= options.min_elevation;
}

} // namespace

// One line per rate sample and frequency: time, catalogue number, nominal frequency, shift in Hz,
// name. Lines follow satellite, pass and sample, so times start again with the next satellite.
std::string doppler_file(const SkySchedule& schedule, const PageOptions& options)
{
    std::string out;
    const double year = schedule.station.base_year;
    for (const SkySatellite& sat : schedule.satellites) {
        if (!sat.radio.any()) {
            continue;
        }
        const std::string tail = " " + name_field(sat.name) + "\n";
        for (const SkyPass& pass : sat.passes) {
            if (!shown(pass, options)) {
                continue;
            }
            for (const RateSample& r : pass.rates) {
                const std::string head = iso_time(r.t, year) + " " + sat.catalogue + " ";
                for (const double f : sat.radio.down) {
                    out += head + page::format("%.0f %.0f", f, downlink_heard(f, r.range_rate) - f) + tail;
                }
                for (const double f : sat.radio.up) {
                    out += head + page::format("%.0f %.0f", f, uplink_sent(f, r.range_rate) - f) + tail;
                }
            }
        }
    }
    return out;
}

// Collects the events of the shown passes first and sorts them across satellites afterwards,
// giving one list in time order.
std::string events_file(const SkySchedule& schedule, const PageOptions& options)
{
    struct Event {
        double t;
        // Points into the schedule, which stays unchanged while the list is in use.
        const SkySatellite* sat;
        const char* what;
    };
    std::vector<Event> events;
    for (const SkySatellite& sat : schedule.satellites) {
        for (const SkyPass& pass : sat.passes) {
            if (!shown(pass, options)) {
                continue;
            }
            events.push_back({pass.listed.aos_time, &sat, "aos"});
            events.push_back({pass.peak.t, &sat, "max"});
            for (const ShadowEvent& e : pass.shadow_events) {
                // Only the umbra's edges are written; penumbra changes are passed over.
                if (e.change == ShadowChange::umbra_in || e.change == ShadowChange::umbra_out) {
                    events.push_back({e.t, &sat, e.change == ShadowChange::umbra_in ? "shadow-in" : "shadow-out"});
                }
            }
            events.push_back({pass.listed.los_time, &sat, "los"});
        }
    }
    // Shadow events are pushed after the maximum even when they come earlier, and the sort puts
    // them right. Being stable, it leaves events of equal time in the order pushed.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.t < b.t; });
    std::string out;
    for (const Event& e : events) {
        out += iso_time(e.t, schedule.station.base_year) + " " + e.sat->catalogue + " " + e.what + " " +
               name_field(e.sat->name) + "\n";
    }
    return out;
}
