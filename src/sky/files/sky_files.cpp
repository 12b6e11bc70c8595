// The two plain files for programs: the Doppler shifts and the events.
#include <algorithm>

#include "common/input_text.h"
#include "sky/page/page_parts.h"
#include "sky/sky.h"

namespace {

// "2026-12-21T19:07:50Z": the second the schedule writes for t.
std::string iso_time(double t, double year)
{
    return instant_text(instant_of(t, year), false, "%Y-%m-%dT%H:%M:%SZ");
}

// The name as a field at the line's end: masked characters as '?'.
std::string name_field(const std::string& name)
{
    // The dash keeps the last field present when a satellite has no name, so a reader that splits
    // at blanks still finds it.
    return name.empty() ? "-" : masked_text(name);
}

// The first line of each file: its format, version and fields.
constexpr const char* k_doppler_header =
    "# orbisky doppler 2: utc catalogue pass link nominal_hz shift_hz name";
constexpr const char* k_events_header =
    "# orbisky events 2: utc catalogue pass event azimuth elevation name";

} // namespace

// Walks satellite, pass and rate sample in schedule order and writes one line per frequency,
// downlinks before uplinks. The lines are therefore grouped by pass, not sorted by time across
// satellites.
std::string doppler_file(const SkySchedule& schedule, const PageOptions& options)
{
    std::string out = std::string(k_doppler_header) + "\n";
    const double year = schedule.station.base_year;
    for (const SkySatellite& sat : schedule.satellites) {
        if (!sat.radio.any()) {
            continue;
        }
        const std::string tail = " " + name_field(sat.name) + "\n";
        for (const SkyPass& pass : sat.passes) {
            if (!pass_shown(pass, options)) {
                continue;
            }
            const std::string id = " " + pass_identity(sat, pass.listed) + " ";
            std::string last_time;
            for (const RateSample& r : pass.rates) {
                // LOS can fall in the second of the last 10 s sample: one line.
                const std::string time = iso_time(r.t, year);
                // Compares the written text, not r.t, because two different times can give the
                // same second. The earlier sample is kept; last_time starts empty for each pass,
                // so a pass's first sample is always written.
                if (time == last_time) {
                    continue;
                }
                last_time = time;
                const std::string head = time + " " + sat.catalogue + id;
                for (const double f : sat.radio.down) {
                    // The shift is the frequency heard minus the nominal one, in whole hertz:
                    // 145800000 heard as 145803000 gives "down 145800000 3000".
                    out += head + page::format("down %.0f %.0f", f, downlink_heard(f, r.range_rate) - f) + tail;
                }
                // For an uplink the shift is what the station has to send minus the nominal
                // frequency.
                for (const double f : sat.radio.up) {
                    out += head + page::format("up %.0f %.0f", f, uplink_sent(f, r.range_rate) - f) + tail;
                }
            }
        }
    }
    return out;
}

std::string events_file(const SkySchedule& schedule, const PageOptions& options)
{
    struct Event {
        double t;
        // Points into schedule, which outlives this local list, so no satellite is copied.
        const SkySatellite* sat;
        std::string id;
        const char* what;
        double azimuth;
        double elevation;
    };
    std::vector<Event> events;
    for (const SkySatellite& sat : schedule.satellites) {
        for (const SkyPass& pass : sat.passes) {
            if (!pass_shown(pass, options)) {
                continue;
            }
            const std::string id = pass_identity(sat, pass.listed);
            // front and back need a track with at least one point; its ends supply the directions
            // for aos and los.
            const TrackPoint& aos = pass.track.front();
            const TrackPoint& los = pass.track.back();
            events.push_back({pass.listed.aos_time, &sat, id, "aos", aos.azimuth, aos.elevation});
            events.push_back({pass.peak.t, &sat, id, "max", pass.peak.azimuth, pass.peak.elevation});
            for (const ShadowEvent& e : pass.shadow_events) {
                // Other kinds of shadow change get no line.
                if (e.change == ShadowChange::umbra_in || e.change == ShadowChange::umbra_out) {
                    events.push_back({e.t, &sat, id, e.change == ShadowChange::umbra_in ? "shadow-in" : "shadow-out",
                                      e.azimuth, e.elevation});
                }
            }
            for (const MaskChange& m : pass.mask_changes) {
                events.push_back({m.t, &sat, id, m.clear ? "clear" : "hidden", m.azimuth, m.elevation});
            }
            events.push_back({pass.listed.los_time, &sat, id, "los", los.azimuth, los.elevation});
        }
    }
    // Merges the passes of all satellites into one time order. Stability matters for equal times:
    // they keep the order of insertion, so a mask change at the very moment of aos stays after
    // "aos", and one at los stays before "los".
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.t < b.t; });
    std::string out = std::string(k_events_header) + "\n";
    for (const Event& e : events) {
        out += iso_time(e.t, schedule.station.base_year) + " " + e.sat->catalogue + " " + e.id + " " + e.what +
               page::format(" %.1f %.1f ", e.azimuth, e.elevation) + name_field(e.sat->name) + "\n";
    }
    return out;
}
