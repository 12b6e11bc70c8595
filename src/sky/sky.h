// The three days at a glance: the passes of a schedule found again with
// the search, with each pass's track across the sky, and the page and the
// calendar file drawn from them.
#pragma once

#include "common/input_text.h"

#include "common/station_files.h"

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "common/files.h"
#include "passes/passes.h"
#include "schedule/schedule_sink.h"
#include "sun/sun.h"
#include "timescale/timescale.h"

// A point of a pass's track: time (day number), look angles (degrees),
// and what the Sun and the radio see there.
struct TrackPoint {
    double t;
    double azimuth;
    double elevation;
    double range = 0.0;           // slant range, km
    double range_rate = 0.0;      // km/s, > 0 receding
    ShadowMargins shadow{1.0, 1.0}; // the satellite against the earth's shadow, km
    double sun_elevation = 0.0;   // the Sun's elevation at the station, degrees
};

// The satellite enters or leaves the penumbra or the umbra.
enum class ShadowChange { penumbra_in, umbra_in, umbra_out, penumbra_out };
struct ShadowEvent {
    double t; // day number
    ShadowChange change;
    double azimuth = 0.0;   // where the satellite is then, degrees
    double elevation = 0.0;
};

// What a visual observer needs: the satellite sunlit, above this elevation,
// and the Sun at the station below that (civil twilight's end).
constexpr double k_visible_elevation = 10.0;
constexpr double k_dark_sun_elevation = -6.0;

// The range rate every 10 s of a pass, for the Doppler file.
struct RateSample {
    double t;          // day number
    double range_rate; // km/s
};

// A row of a pass's pointing table: where to point the antenna.
struct PointingRow {
    double t;            // day number
    double azimuth;      // degrees
    double elevation;    // degrees
    double range;        // slant range, km
    bool crosses_north;  // the azimuth passed north since the row before
    double range_rate;   // km/s
};

// The satellite clears the station's horizon, or goes behind it.
struct MaskChange {
    double t; // day number
    bool clear;
    double azimuth; // degrees
    double elevation;
};

struct SkyPass {
    SchedulePass listed;
    std::string line;              // the schedule's line, without its line end
    std::vector<TrackPoint> track; // from AOS to LOS, the MAX moment and the peak among them
    TrackPoint peak{};             // the highest point of the pass
    double highest = 0.0;          // its elevation, degrees
    TrackPoint at_max{};           // the look angles at the schedule's MAX moment
    std::vector<ShadowEvent> shadow_events; // in time order, within AOS to LOS
    bool visible = false;              // sunlit, above 10 degrees in a dark sky at some moment
    double visible_from = 0.0;         // the first and last track points where it is
    double visible_to = 0.0;
    std::vector<PointingRow> pointing; // from AOS, every pointing_step, and LOS
    std::vector<RateSample> rates;     // from AOS every 10 s, and LOS
    double pointing_step = 0.0;        // days
    std::vector<MaskChange> mask_changes; // in time order; the first a clear (at AOS when the horizon is low there)
    bool clears = true;                // above the station's horizon at some moment
    double highest_above_mask = 0.0;   // degrees above it at most
};

struct SkySatellite {
    int row = 0;
    std::string name;
    std::string catalogue;        // the entry's catalogue number as written, or "-"
    Radio radio;                  // from frequencies, when it names the satellite
    SatElements elements{};       // the row's elements, as the schedule had them
    double element_age = 0.0;     // days from the epoch to the start
    std::string age_note;         // orbimond's word on the age, or empty
    std::string refusal;          // why the elements cannot be carried, or empty
    std::vector<SkyPass> passes;
    bool above_all_along = false; // no pass, and above the horizon at the start
    TrackPoint at_start{};        // look angles at the start (for one without passes)
};

struct SkySchedule {
    StationState station{};       // the station the schedule is made for
    HorizonMask mask;             // the station's horizon, when it has a file of it
    double start_time = 0.0;      // day number
    double gmst_at_day_0 = 0.0;   // the sidereal angle at day 0 of the station's base year, revolutions
    std::string start_text;       // as the headings give it, "21DEC26 175311"
    std::string text;             // headings and lines, as the schedule file holds them
    std::vector<SkySatellite> satellites;
    int sun_status = 0;           // ERFA's worst status for the Sun over the span (sun_inertial)
    int entries_beyond = 0;       // entries of the element file after the 14th, not scheduled
};

// The passes of the loaded rows from start_time, as the schedule loop
// lists them, each with its track sampled on the orbit model as the search
// had it.
//
// Notes:
// 1. Refusals and age notes are kept, not shown; the run pauses nowhere.
// 2. A track has at least 40 points, one every 20 s for passes up to some
//    hours, at most 600, and holds AOS, MAX and LOS exactly.
// 3. The pointing table: every 30 s from AOS, then LOS; on a pass longer
//    than 40 minutes every 1, 2, 5, 10, 15, 30 or 60 minutes, the first
//    of them that keeps the table to 81 rows. A row crosses
//    north when the azimuth's shortest turn between two track points from
//    the row before to it passes 0 degrees.
// 4. The peak is the highest point of the pass: found between the highest
//    sample's neighbours to a tenth of a second, and put in the track.
// 5. The Sun from ERFA (sun/sun.h); a change of shadow between two track
//    points is found by halving to a millisecond. A pass is visible where
//    a track point is sunlit (not in the umbra), above 10 degrees, with
//    the Sun below -6 degrees at the station.
// 6. The station's horizon, when it has one: the margin above it every
//    second from AOS, and LOS; each change of sign halved to a
//    millisecond.
void find_sky_passes(const StationState& place, const SatelliteTables& rows, double start_time,
                     SkySchedule* schedule);

// The end of the schedule's three days (its passes may end after it).
double three_days_end(const SkySchedule& schedule);

// The start of a schedule file's text: its first heading's time as a day
// number of base_year; false when there is no heading to read.
bool schedule_start(std::string_view schedule_text, double year, double* start_time, std::string* start_text);


// What a zone as written is to the system:
//   fixed         a POSIX rule without daylight saving (UTC0, <+0530>-5:30)
//   ruled         a POSIX rule with its dates (CET-1CEST,M3.5.0,M10.5.0/3),
//                 or a compiled zone file (Europe/Berlin)
//   default_rule  daylight saving without its dates (CET-1CEST): the C
//                 library takes them from posixrules, US dates on Debian
//   unknown       anything not read whole: it would be taken in part, or
//                 fall back to UT without a word (:/etc/passwd)
enum class ZoneKind { unknown, fixed, ruled, default_rule };
ZoneKind zone_kind(const std::string& zone);

// True unless the zone is unknown.
bool zone_is_known(const std::string& zone);

// The zone's abbreviation and offset at an instant in the zone TZ names:
// "CET, UTC+1", "IST, UTC+5:30".
std::string zone_mark(std::time_t instant);

// An instant written by strftime's pattern, in UTC, or in the zone that TZ
// names when local.
std::string instant_text(std::time_t instant, bool local, const char* pattern);

// " (first)" or " (second)" when the instant's local hour comes twice (the
// night the clocks go back), else empty.
std::string repeated_hour(std::time_t instant);

// The local time of day with the zone's abbreviation, "02:30 CEST", and on
// the night the clocks go back "(first)" or "(second)" for the hour that
// comes twice.
std::string local_clock(std::time_t instant);

// "2026-12-21 17:53:11" in UTC, or in the zone that TZ names when local.
std::string clock_text(std::time_t instant, bool local);

// A mark of a time axis: a midnight ("22 Dec") or 06, 12, 18.
struct LocalTick {
    double t; // day number
    std::string label;
    int hour;             // 0, 6, 12 or 18
    std::time_t instant;  // the mark's instant
};

// The midnights and 6-hour marks from from to to (day numbers on base
// year), in the zone TZ names when local, else in UTC, found a quarter of
// an hour at a time so that daylight saving and half-hour zones fall right.
std::vector<LocalTick> clock_ticks(double from, double to, double year, bool local);

// clock_ticks in the zone TZ names.
std::vector<LocalTick> local_ticks(double from, double to, double year);

// Where a direction lands on a sky plot of radius radius about (0, 0):
// elevation 90 at the centre, 0 (and below) on the rim; north up (-y), east
// right (+x).
void polar_point(double azimuth, double elevation, double radius, double* x, double* y);

// ---- Text ----

// Text for an iCalendar value: backslash, semicolon, comma and line ends
// escaped, masked characters as '?', so that the calendar is well-formed
// UTF-8.
std::string calendar_text(std::string_view text);

// An iCalendar content line folded at 75 octets (never inside a UTF-8
// character), with CR LF line ends.
std::string folded_line(std::string_view line);

// ---- Radio ----


// Read the frequencies file into the satellites it names.
//
// Given:  text      the file's text
//         schedule  the satellites (names and catalogue numbers)
// Returned: one message for each line refused ("frequencies: line 3:
//           ..."); the satellites' radio from the lines taken
//
// Notes:
// 1. A line: the satellite, chosen as tle2kepc chooses (catalogue number,
//    whole name, either part of "NAME (NICKNAME)", in any case, or so once
//    blanks and hyphens are left out), then down=MHz and up=MHz, each as
//    often as the satellite has such links, and inverting for a
//    transponder whose passband is inverted. # begins a comment.
// 2. A line refused changes nothing; the other lines are taken.
std::vector<std::string> read_frequencies(std::string_view text, SkySchedule* schedule);

// A memory channel for an FM downlink: from t on, tune to frequency (Hz).
struct ChannelStep {
    double t;
    double frequency;
};

// The channels to step through to hear a downlink of nominal Hz through a
// pass, in steps of step Hz: the heard frequency rounded to the nearest
// step, a new channel where that changes (the moment found along the track
// between its points).
//
// Notes:
// 1. At most most + 1 channels are given: a pass with more (a high
//    frequency in fine steps) has its list cut there, and the caller says
//    so.
std::vector<ChannelStep> channel_steps(const SkyPass& pass, double nominal, double step, std::size_t most);

// The most FM channels a pass lists: at 437 MHz in 5 kHz steps a pass has
// some five.
inline constexpr std::size_t k_most_channels = 60;

// ---- The page and the calendar ----

struct PageOptions {
    double min_elevation = -90.0; // passes whose highest elevation stays below are left out
    double low_class = 10.0;      // elevation classes: below low, low to high, high and up
    double high_class = 30.0;
    std::string zone;             // the station's zone as written; empty or unknown: UT only
    std::vector<std::string> warnings; // what orbimond says on standard error
    std::time_t written = 0;      // when the files are written (the calendar's DTSTAMP)
    int alarm_minutes = -1;       // the calendar's alarm before each AOS; below 0: none
    double channel_step = 5000.0; // Hz, of the FM memory channels
};

// Whether the page, the calendar and the files show a pass: it reaches
// options.min_elevation (--min-el). The calendar also leaves out a pass
// that never clears the station's horizon.
bool pass_shown(const SkyPass& pass, const PageOptions& options);

// A pass's identity in the files for scripts and the calendar's UID: the
// orbit number with the tenth of its revolution at the MAX moment, and the
// satellite's name ("9561.3-ISS_20_28ZARYA_29").
std::string pass_identity(const SkySatellite& sat, const SchedulePass& pass);

// The Doppler file: a line every 10 s of every pass of a satellite with
// frequencies, for each of its frequencies: UTC time, catalogue number,
// the nominal frequency (Hz), the shift to apply to it (Hz: to tune the
// downlink, to transmit the uplink) and the name.
std::string doppler_file(const SkySchedule& schedule, const PageOptions& options);

// The events file: a line an event in time order: UTC time, catalogue
// number, the event (aos, max for the highest point, los, shadow-in,
// shadow-out) and the name.
std::string events_file(const SkySchedule& schedule, const PageOptions& options);

// The page: one self-contained HTML file of the station and every pass.
std::string sky_page(const SkySchedule& schedule, const PageOptions& options);

// The calendar: one event per pass line (those the page shows), each with
// a UID of the pass and the station that stays from one refresh to the
// next, and an alarm before AOS when options ask for one.
std::string sky_calendar(const SkySchedule& schedule, const PageOptions& options);

// ---- The program ----

// orbisky's command line.
struct SkyOptions {
    std::string page;     // empty: schedule.html beside the schedule
    std::string calendar; // empty: none
    std::string doppler;  // empty: none
    std::string events;   // empty: none
    PageOptions page_options;
    std::string answer;   // the text --help or --version asks for, else empty
};

// Read orbisky's options (see its --help); a wrong command line throws
// Refusal with status 2.
SkyOptions read_sky_options(int argc, char** argv);

// A file orbisky writes: its path (- for standard output), what it is in
// messages ("the page", "the calendar", "the Doppler file", "the events
// file") and its text.
enum class SkyFile { page, calendar, doppler, events };

struct SkyOutput {
    std::string path;
    SkyFile file;
    const char* what; // "the page", "the calendar", ... in messages
    std::string text;
};

// The files the options ask for, the page first (beside the schedule
// unless named), their texts empty.
std::vector<SkyOutput> sky_output_names(const SkyOptions& options, const std::string& schedule_name);

// Refuse (Refusal, status 1) outputs that name an input, a station's file
// (station_file_under) or one another, or that send two to standard output.
void check_sky_outputs(const std::vector<SkyOutput>& outputs, const std::vector<ReadInput>& inputs,
                       const std::string& schedule_name);

// The page's options for a schedule: orbisky's options with the run's
// warnings, the radios of the frequencies file's text (none when nullptr)
// taken into sky, the station's zone (TZ set to it where the system
// knows it), and now, the clock's reading, as when the page is written.
// *warnings gets what orbisky warns of.
PageOptions prepare_page(const SkyOptions& options, const std::string& zone, const std::string* frequencies,
                         std::time_t now, SkySchedule* sky, std::vector<std::string>* warnings);

// The texts of the outputs, drawn from the schedule's passes.
void draw_sky(const SkySchedule& sky, const PageOptions& page, std::vector<SkyOutput>* outputs,
              std::vector<std::string>* warnings);

// The orbisky program (see its --help); returns the exit status.
int orbisky(int argc, char** argv, std::time_t now);
