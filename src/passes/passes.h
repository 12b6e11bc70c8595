// What the page and the tracker both take from the model: how the station
// sees a satellite at any moment of a listed pass, the passes themselves,
// and the satellites' radio links with their Doppler shifts.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "elements/satellites.h"
#include "orbit/orbit_state.h"
#include "schedule/schedule_sink.h"
#include "station/station.h"

// ---- Samples ----

// How the station sees the satellite at a moment.
struct PassSample {
    double t;          // day number
    double azimuth;    // degrees, [0, 360)
    double elevation;  // degrees
    double range;      // slant range, km
    double range_rate; // km/s, > 0 receding
};

// The sample at t on the orbit as the search had it prepared for the pass
// (values of the model, which moves nothing).
PassSample sample_of(const SatElements& sat, const OrbitState& prepared, double t, double gmst_at_day_0,
                     const StationSite& place);

// The same from the orbit found at t (on) and the position there (p), for
// a caller that has them already: each sample is evaluated once.
PassSample sample_from(const SatElements& sat, const OrbitState& prepared, const OnOrbit& on, const Position& p,
                       double t, const StationSite& place);

// A pass as the schedule lists it, with what its samples need.
struct SchedulePassAt {
    int row = 0;
    std::string name;
    std::string catalogue; // the entry's catalogue number, or "-"
    SatElements elements{};
    OrbitState prepared{};
    SchedulePass listed{};
};

// The catalogue number an entry carries in its word, or "-".
std::string catalogue_of_entry(const SatElements& elements);

// Every pass the schedule lists of the rows, from start_time, in the
// schedule's order (row by row); the refusals and age notes of the rows
// in *notes.
std::vector<SchedulePassAt> listed_passes(const StationState& place, const SatelliteTables& rows, double start_time,
                                      std::vector<std::string>* notes);

// A pass's identity in the files for scripts, the calendar's UID and the
// tracker's programs: the orbit number with the tenth of its revolution at
// the MAX moment, and the satellite's name as UID text
// ("9561.3-ISS_20_28ZARYA_29").
std::string pass_identity_of(std::string_view name, const SatElements& elements, const SchedulePass& pass);

// A name as UID text: letters, digits and hyphens as they are, any other
// byte as _ and its hexadecimal.
std::string uid_text(std::string_view name);

// ---- Radio links ----

// A satellite's radio, from the station's file frequencies.
struct Radio {
    std::vector<double> down; // downlinks, Hz
    std::vector<double> up;   // uplinks, Hz
    bool inverting = false;   // a transponder whose passband is inverted
    double offset = 0.0;      // Hz the satellite's downlink lies off its nominal (its drift); the uplink follows as the transponder relates them
    double ppm = 0.0;         // the radio's own reference error, parts per million high
    bool any() const { return !down.empty() || !up.empty(); }
};

// A satellite the frequencies file may name.
struct LinkedSatellite {
    std::string name;
    std::string catalogue; // or "-"
    Radio radio;
};

// Read the frequencies file into the satellites it names.
//
// Given:  text  the file's text
// Returned: one message for each line refused ("frequencies: line 3:
//           ..."); the satellites' radio from the lines taken
//
// Notes:
// 1. A line: the satellite, chosen as tle2kepc chooses (catalogue number,
//    whole name, either part of "NAME (NICKNAME)", in any case, or so once
//    blanks and hyphens are left out), then down=MHz and up=MHz, each as
//    often as the satellite has such links, inverting for a transponder
//    whose passband is inverted, offset=kHz, the satellite's drift
//    (-50 to 50 kHz), and ppm=N, the radio's reference error (-100 to
//    100). # begins a comment.
// 2. The lines of one satellite add up; a frequency, an offset or a ppm it
//    has already refuses the line. A line refused changes nothing.
std::vector<std::string> read_links(std::string_view text, std::vector<LinkedSatellite>* satellites);

// The frequency to tune to hear a downlink of nominal Hz, and the one to
// transmit so that the satellite hears an uplink at nominal, for a range
// rate (km/s): f (1 - v/c) and f / (1 - v/c).
double downlink_heard(double nominal, double range_rate);
double uplink_sent(double nominal, double range_rate);

// How far one's own signal through a transponder moves when the uplink is
// held at its nominal frequency: -(up + down) v/c, or (up - down) v/c when
// the transponder inverts, Hz.
double own_signal_drift(double up, double down, bool inverting, double range_rate);

// ---- The horizon as the station sees it ----

// The horizon: elevation (degrees) at azimuths (degrees), between them
// linear in azimuth around the circle; none: the flat horizon at 0.
struct HorizonMask {
    std::vector<std::pair<double, double>> points; // azimuth in [0, 360), elevation; by azimuth
    bool any() const { return !points.empty(); }
};

// Read the horizon file: a pair of azimuth and elevation a line, in any
// order, # beginning a comment; one pair is a flat horizon at its
// elevation. Returns one message for each line refused ("horizon: line 3:
// ..."); the other lines are taken.
std::vector<std::string> read_horizon(std::string_view text, HorizonMask* mask);

// The horizon's elevation at an azimuth, degrees.
double mask_elevation(const HorizonMask& mask, double azimuth);
