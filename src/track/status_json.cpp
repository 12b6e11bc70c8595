/*
 * Writes the track status as indented JSON text ending in a newline. The object keeps its keys in
 * the order they are added here, and every top-level key is present each time: a pass, rotator or
 * radio that isn't there is written as null, so a reader can tell absence from a value.
 */
#include <nlohmann/json.hpp>

#include "common/input_text.h"
#include "track/track_status.h"

namespace {

nlohmann::ordered_json direction(const TrackStatus::Direction& d)
{
    if (!d.known) {
        // Null, so that an unknown direction can't be taken for a real one at azimuth 0, elevation
        // 0.
        return nullptr;
    }
    return {{"azimuth", d.az}, {"elevation", d.el}};
}

// Outside text (names from element sets) masked before it is written.
std::string outside(const std::string& text)
{
    return masked_text(text);
}

} // namespace

std::string status_json(const TrackStatus& s)
{
    nlohmann::ordered_json j;
    j["time"] = s.time;
    j["station"] = {{"name", outside(s.station_name)}, {"latitude", s.latitude}, {"longitude", s.longitude}};
    if (s.in_pass) {
        j["pass"] = {{"satellite", outside(s.satellite)}, {"catalogue", s.catalogue}, {"identity", s.identity},
                     {"aos", s.aos},                      {"los", s.los},             {"highest_elevation", s.highest},
                     {"plan", outside(s.plan)}};
    } else {
        j["pass"] = nullptr;
    }
    if (s.rotator) {
        j["rotator"] = {{"link", s.rotator_link},
                        {"commanded", direction(s.commanded)},
                        {"reported", direction(s.reported)},
                        {"satellite", direction(s.satellite_at)}};
    } else {
        j["rotator"] = nullptr;
    }
    if (s.radio) {
        // Both arms of each choice are made JSON values, since a number and nullptr have no common
        // type.
        j["radio"] = {{"link", s.radio_link},
                      {"downlink_hz", s.has_downlink ? nlohmann::ordered_json(s.downlink_hz) : nlohmann::ordered_json(nullptr)},
                      {"uplink_hz", s.has_uplink ? nlohmann::ordered_json(s.uplink_hz) : nlohmann::ordered_json(nullptr)}};
    } else {
        j["radio"] = nullptr;
    }
    // Set as an array first, so that with no coming passes it is written as [] and not null.
    j["next"] = nlohmann::ordered_json::array();
    for (const TrackStatus::Coming& c : s.next) {
        j["next"].push_back(
            {{"satellite", outside(c.satellite)}, {"aos", c.aos}, {"los", c.los}, {"highest_elevation", c.highest}});
    }
    // Bytes that aren't valid UTF-8 are replaced; the default handler would throw and no status
    // would be written.
    return j.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}
