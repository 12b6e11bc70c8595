// orbitrack: each pass worked as it comes, the antenna pointed through
// rotctld and the radio tuned through rigctld, on a path planned before
// AOS within the rotator's reach.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "passes/passes.h"

// ---- The rotator and the command line ----

// What the rotator can reach and how fast it turns.
struct RotatorReach {
    double az_min = 0.0;   // degrees
    double az_max = 360.0;
    double el_min = 0.0;
    double el_max = 90.0;
    double az_speed = 3.0; // degrees a second
    double el_speed = 3.0;
    bool park = false;     // park after LOS
    double park_az = 0.0;
    double park_el = 0.0;
};

struct TrackOptions {
    std::string rotator_host; // empty: no rotator
    int rotator_port = 4533;
    std::string radio_host;   // empty: no radio
    int radio_port = 4532;
    std::string uplink_host;  // a second rigctld that transmits; empty: the radio's split VFO
    int uplink_port = 4532;
    bool split = true;               // turn split on before the first uplink of a pass
    std::string split_vfo = "VFOB";  // the VFO that transmits
    RotatorReach reach;
    double rotator_step = 1.0;     // degrees the target moves before a new P
    double radio_step = 10.0;      // Hz a frequency moves before a new F or I
    double rotator_interval = 1.0; // seconds, the least between two P
    double radio_interval = 0.2;   // seconds, the least between two F (or I)
    double beamwidth = 30.0;       // degrees, the antenna's: half of it off the satellite is off
    std::string at_aos;        // a program run at each worked pass's AOS (less aos_lead), or empty
    std::string at_los;        // and at its LOS
    double aos_lead = 0.0;     // seconds
    std::string status_file;   // a JSON status written whole every second in a pass, every 10 s between
    std::string status_page;   // the same as a page
    bool plan = false;         // print the commands and exit
    double hours = 24.0;       // the span of --plan
    bool verbose = false;
    std::vector<std::string> choices; // satellites as tle2kepc chooses them; none: all of kepc.dat
    std::string answer;        // the text --help or --version asks for
};

// Read the command line (see orbitrack --help); a wrong one throws
// Refusal with status 2.
TrackOptions read_track_options(int argc, char** argv);

// A daemon's address as the command line gives it: HOST, HOST:PORT,
// [IPV6]:PORT, [IPV6] or a bare IPv6 address. *port is kept when none is
// given; false when the text is none of these (a host of other characters
// than letters, digits and . - _ : %, or a port outside 1 to 65535).
bool read_daemon_address(const std::string& text, std::string* host, int* port);

// ---- The passes to work ----

// A pass chosen, with the radio of its satellite.
struct WorkedPass {
    SchedulePassAt pass;
    Radio radio;
    double clear = 0.0;  // the first moment above the station's horizon (AOS without a horizon file)
    double hidden = 0.0; // the last (LOS)
    int choice = 0;       // the place of its satellite among the choices
    double highest = 0.0; // degrees
};

// Of overlapping passes the earlier-chosen satellite's is worked; among
// the rest the higher one's. passes: every listed pass from the start;
// choice_of gives a pass's place among the choices (-1: not chosen).
std::vector<WorkedPass> choose_passes(const std::vector<SchedulePassAt>& passes, const std::vector<int>& choice_of,
                                      const std::vector<Radio>& radios, double from, double to, double gmst_at_day_0,
                                      const StationSite& place, const HorizonMask& mask = {});

// ---- The path ----

enum class PathKind { wrap, flip, flip_at_culmination, through_stop, wait_at_stop };

// A part of a pass's path on the rotator, from the moment from_t on: the
// azimuth unwrapped from AOS plus offset (a multiple of 360); flipped, the
// azimuth turned by 180 more and the elevation past 90 (180 - elevation).
struct PathPart {
    double from_t = 0.0; // day number
    double offset = 0.0;
    bool flipped = false;
};

// How a pass is laid on the rotator: its parts in time order (a turn
// through the stop and a flip at the culmination have two), and what the
// path costs against the satellite's direction.
struct PathPlan {
    PathKind kind = PathKind::wrap;
    std::vector<PathPart> parts{PathPart{}};
    double off_seconds = 0.0; // seconds more than half the beamwidth off the satellite
    double worst = 0.0;       // degrees, the largest angle off it
    std::string said;         // the plan in words, for the log and --plan
};

// A moment of the antenna's path in the rotator's axes.
struct Pointing {
    double t = 0.0; // day number
    double az = 0.0;
    double el = 0.0;
};

// The path for a pass's samples (every second from AOS to LOS): of the
// ways the rotator can lay it (a wrap; the flip; the flip at the
// culmination; a turn through the end stop; a wait at the stop), the one
// least time more than half the beamwidth (degrees) off the satellite,
// then the least worst angle off it, then the simplest, then the nearest
// the antenna's azimuth before it.
PathPlan plan_path(const std::vector<PassSample>& samples, const RotatorReach& reach, double beamwidth,
                   double from_az);

// Where the antenna is sent at each sample: the plan's direction kept
// within the reach and smoothed to the rotator's speeds, so that a swing
// too fast for it (the zenith, a turn through the stop) is begun early,
// centred on where the satellite swings.
std::vector<Pointing> lay_path(const PathPlan& plan, const std::vector<PassSample>& samples,
                               const RotatorReach& reach);

// The laid path at t (linear between its moments, held beyond its ends).
Pointing laid_at(const std::vector<Pointing>& path, double t);

// The angle between two directions of the sky given as a rotator's axes
// (an elevation past 90 is the flip: azimuth turned by 180), degrees.
double sky_separation(double az1, double el1, double az2, double el2);

// ---- The commands ----

enum class Device { rotator, radio, uplink_radio };

// What a command does: a link keeps the newest of each kind until it can
// be sent. Of kinds due at one moment the earlier listed goes first (the
// split set up before the uplink).
enum class CommandKind { split, position, downlink, uplink, park, stop, read_position };
inline constexpr std::size_t k_command_kinds = 7; // the kinds above
static_assert(static_cast<std::size_t>(CommandKind::read_position) + 1 == k_command_kinds);

struct Command {
    double t; // day number when it is due
    Device device;
    CommandKind kind;
    std::string text;    // "P 276.0 0.0", "F 437810024"
    std::string comment; // "ISS", "ISS down"
};

// Where the antenna stands, in the rotator's axes.
struct AntennaAt {
    double az = 0.0;
    double el = 0.0;
};

// A pass's laid path and commands.
struct PassPlan {
    PathPlan path;
    std::vector<Pointing> laid;
    std::vector<Command> commands; // in time order
    double move_at = 0.0;          // day number the move to the AOS point begins
    double on_point = 0.0;         // when the antenna reaches it: AOS, or later when time is short
};

// The samples of a pass every second from AOS to LOS, LOS included.
std::vector<PassSample> pass_samples(const WorkedPass& worked, double gmst_at_day_0, const StationSite& place);

// How long the rotator takes from one direction to another, both axes at
// their speeds, seconds.
double travel_seconds(const AntennaAt& from, const AntennaAt& to, const RotatorReach& reach);

// The commands of a pass: the rotator to the AOS point from where the
// antenna stands, early enough for both axes (never before earliest), then
// along the laid path at most every --rotator-interval, and the radio's
// frequencies for the Doppler shift at most every --radio-interval, each
// aimed at where the satellite will be halfway to the next command and
// sent when it has moved by its step. keep: a path to keep (a pass in
// progress planned again), or nullptr.
PassPlan pass_commands(const WorkedPass& worked, const TrackOptions& options, double gmst_at_day_0,
                       const StationSite& place, const AntennaAt& antenna, double earliest, const PathPlan* keep);

// "P 276.0 0.0": a position rounded to a tenth and held within the reach
// as rounded inward, so that the command never lies outside it.
std::string position_command(double az, double el, const RotatorReach& reach);

// ---- The program ----

// The whole program (see orbitrack --help); returns the exit status.
int orbitrack(int argc, char** argv);
