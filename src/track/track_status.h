// What the tracker is doing, for other programs and for the operator: a
// JSON object and a page that reloads itself, each written whole beside
// its file and renamed over it.
#pragma once

#include <string>
#include <vector>

struct TrackStatus {
    struct Direction {
        bool known = false;
        double az = 0.0;
        double el = 0.0;
    };
    struct Coming {
        std::string satellite, aos, los;
        double highest = 0.0;
    };
    std::string time; // "2026-12-21T19:07:50.1Z"
    std::string station_name;
    double latitude = 0.0;
    double longitude = 0.0; // degrees east
    // The pass being worked, or none.
    bool in_pass = false;
    std::string satellite, catalogue, identity, aos, los, plan;
    double highest = 0.0;
    std::vector<Direction> track; // the pass's look angles, every 10 s and LOS
    // The rotator and the radio, when wanted.
    bool rotator = false;
    std::string rotator_link;     // "connected", "down", ...
    Direction commanded, reported, satellite_at;
    bool radio = false;
    std::string radio_link;
    bool has_downlink = false;
    double downlink_hz = 0.0;
    bool has_uplink = false;
    double uplink_hz = 0.0;
    std::vector<Coming> next; // up to five
};

// The status as a JSON object (the schema in orbitrack(1)).
std::string status_json(const TrackStatus& status);

// The status as a self-contained page: the pass's track on a sky plot, the
// satellite's place, where the antenna was sent and where it reports, the
// frequencies and the coming passes; it reloads itself every 5 s.
std::string status_page(const TrackStatus& status);

// Write text whole to a file beside path and rename it over path; false
// with *problem (the system's reason) when that fails, path then as it was.
bool write_whole(const std::string& path, const std::string& text, std::string* problem);
