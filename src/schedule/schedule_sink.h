// Where the schedule loop puts what it finds: the headings, the word on
// each satellite's elements, and every listed pass with its line. The
// program's sink writes the schedule file and reports on the console;
// another program may draw the same passes.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "elements/satellites.h"
#include "orbit/orbit_state.h"
#include "search/pass_search.h"
#include "station/station.h"

// One pass as the schedule loop lists it.
struct SchedulePass {
    int row;             // the satellite's row, 0 to 13
    double aos_time;     // day numbers of the rise, the MAX moment and the set
    double max_time;
    double los_time;
    double value;        // the DX/EL value
    MaxCase max_case;    // the DX/EL value: at the apogee, km; at the rise or set (coverage), km; the elevation, degrees
    double azimuth;      // at the MAX moment, degrees
    double orbit_number; // epoch_orbit + orbit_count at the MAX moment
};

class ScheduleSink {
public:
    virtual ~ScheduleSink() = default;

    // The schedule begins: the station it is made for, as values (its
    // file's values and its geometry), and the start, day number. Before
    // any heading.
    virtual void begin(const StationState& station, double start_time) = 0;

    // The two heading lines of a satellite row, with their line ends, and
    // the row's label and elements as values.
    virtual void heading(int row, const SatLabel& label, const SatElements& sat, std::string_view lines) = 0;

    // The age note of the row's elements ("kepc.dat: entry 1 (ISS):
    // its elements are ..."), given only when there is one.
    virtual void age_note(int row, const std::string& note) = 0;

    // The row's elements cannot be carried: error code (1 to 3) and the
    // message naming the entry. The row gets no pass.
    virtual void refusal(int row, int code, const std::string& message) = 0;

    // A listed pass and its line (with its line end), with the satellite's
    // elements and the orbit as the search had them prepared for it.
    virtual void pass(const SatElements& sat, const OrbitState& prepared, const SchedulePass& pass,
                      std::string_view line) = 0;
};
