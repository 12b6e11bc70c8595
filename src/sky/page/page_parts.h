// The parts the page is drawn from: the passes it lists, the texts of its
// times and directions, and the drawings.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "sky/sky.h"

namespace page {

// printf into a string.
std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

// A pass the page lists: its satellite, its number in time order (from 1),
// the base year of its day numbers and its identity (pass_identity), which
// names its anchors: "pass-" for its plot, "row-" for its row.
struct Listed {
    const SkySatellite* sat;
    const SkyPass* pass;
    int number;
    double year;
    std::string identity;
};

// The passes that reach options.min_elevation, in time order.
std::vector<Listed> shown_passes(const SkySchedule& schedule, const PageOptions& options);

// Highest elevation under this: a grazing pass, listed without a plot.
constexpr double k_grazing = 5.0;

// How the page writes times: in the station's zone (local) or in UTC, and
// whether each time carries the zone's abbreviation (when the span holds a
// change of daylight saving).
struct Clock {
    bool local = false;
    bool marked = false;
    double year = 0.0; // the base year of the day numbers

    // Times are the seconds the schedule writes for them (its date text).

    // "Tue 22 Dec".
    std::string day(double t) const;
    // The same of an instant.
    std::string day_at(std::time_t instant) const;
    // "22:41:05" or "22:41", with "CEST" when marked and "(first)" or
    // "(second)" in the hour that comes twice when the clocks go back.
    std::string time(double t, bool seconds = true) const;
    // The same of an instant.
    std::string time_at(std::time_t instant, bool seconds = true) const;
    // "Tue 22 Dec 22:41 CET", "Tue 22 Dec 21:41 UTC": always with the zone.
    std::string stamp(double t) const;
    // The day a time falls on, as a number that changes at midnight.
    long day_index(double t) const;
    // The zone in words: "CET, UTC+1" (and "/ CEST, UTC+2" where it
    // changes between from and to), or "UTC".
    std::string zone(double from, double to) const;
};

// The end of what the page shows: three days from the start, or the last
// LOS when a pass ends after them.
double span_end(const SkySchedule& schedule);

Clock clock_of(const SkySchedule& schedule, const PageOptions& options);

// The coming passes: those not over when the page is written (at
// options.written) and rising within 24 hours of then, or of the start
// when the page is written before it.
struct Coming {
    std::time_t over_by; // a pass whose LOS is at or before this is over
    std::time_t until;   // a pass rising at or after this is not among them
    bool holds(const Listed& l) const;
    bool over(const Listed& l) const;
};
Coming coming_of(const SkySchedule& schedule, const PageOptions& options);

// UTC always: "21:41:05".
std::string utc_time(double t, double year);

// "NNE 22&#176;", or "NNE" alone.
std::string compass(double azimuth, bool degrees = true);

// "10 min 35 s", "1 h 05 min".
std::string duration_text(double days);

// The name operators use, as HTML: of "NAME (NICKNAME)" the nickname when
// it is an amateur designation ("SO-50" of "SAUDISAT 1C (SO-50)"), else
// the name before it ("ISS" of "ISS (ZARYA)", and of "SAUDISAT 1C (SO" as
// the element file's name field cuts it, "SAUDISAT 1C"); any other name
// whole.
std::string short_name(const std::string& name);

// The light at a track point in a word: "sunlight", "penumbra", "shadow".
const char* light_word(const TrackPoint& p);

// The pass against the earth's shadow, in the page's clock: "in
// sunlight", "in shadow", "in sunlight, into shadow 22:41:12 (penumbra 9 s
// before)", ...
std::string light_story(const SkyPass& pass, const Clock& clock);

// The frequency a radio of the satellite is worked on: its first downlink,
// else its first uplink; and whether it is an uplink.
double primary_frequency(const Radio& radio, bool* uplink);

// The shift of the primary frequency at a range rate, Hz: to tune the
// downlink, or to send the uplink.
double primary_shift(const Radio& radio, double range_rate);

// The elevation class's CSS class: el-low, el-mid, el-high.
const char* elevation_class(double highest, const PageOptions& options);

// A drawing's paper, first in every drawing, in the page's background:
// where a browser darkens the page for its reader (Chromium's forced dark)
// but leaves the drawings as they are, their labels keep the paper they
// were drawn for.
constexpr const char* k_paper = "<rect class=\"paper\" width=\"100%\" height=\"100%\"/>";

// The timeline of the span: a row per satellite, a bar per pass.
std::string timeline(const SkySchedule& schedule, const PageOptions& options, const std::vector<Listed>& shown,
                     const Clock& clock);

// The grid every sky plot uses, once per page.
std::string sky_grid(const HorizonMask& mask);

// A pass's sky plot, caption and pointing table; a grazing pass without
// the plot.
std::string pass_figure(const Listed& l, const Clock& clock, const PageOptions& options);

} // namespace page
