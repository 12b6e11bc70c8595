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
    double rotator_step = 1.0; // degrees the target moves before a new P
    double radio_step = 10.0;  // Hz a frequency moves before a new F or I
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

enum class PathKind { wrap, flip, through_stop };

// How a pass's azimuths are laid on the rotator: add offset (a multiple of
// 360) to the azimuth unwrapped from AOS; a flip adds 180 and takes the
// elevation past 90; a turn through the stop changes the offset to
// offset_after at switch_t.
struct PathPlan {
    PathKind kind = PathKind::wrap;
    double offset = 0.0;
    double offset_after = 0.0;
    double switch_t = 0.0; // day number
    std::string said;      // the plan in words, for the log and --plan
};

// The plan for a pass's samples (every second from AOS to LOS, the
// azimuth unwrapped), starting from the antenna's direction before it.
PathPlan plan_path(const std::vector<PassSample>& samples, const RotatorReach& reach, double from_az);

// Where the plan points the antenna for a sample, within the reach.
void pointing(const PathPlan& plan, const PassSample& sample, double unwrapped_az, const RotatorReach& reach,
              double* az, double* el);

// ---- The commands ----

enum class Device { rotator, radio, uplink_radio };

// What a command does: a link keeps the newest of each kind until it can
// be sent. Of kinds due at one moment the earlier listed goes first (the
// split set up before the uplink).
enum class CommandKind { split, position, downlink, uplink, park, stop, read_position };

struct Command {
    double t; // day number when it is due
    Device device;
    CommandKind kind;
    std::string text;    // "P 276.0 0.0", "F 437810024"
    std::string comment; // "ISS", "ISS down"
};

// The commands of a pass: the rotator to the AOS point early enough for
// its speed, then the satellite's direction on the planned path and the
// radio's frequencies for the Doppler shift, each when it has moved by its
// step (checked ten times a second), and the park after LOS.
std::vector<Command> pass_commands(const WorkedPass& worked, const TrackOptions& options, double gmst_at_day_0,
                                   const StationSite& place, double from_az, double earliest, PathPlan* plan);

// ---- The program ----

// The whole program (see orbitrack --help); returns the exit status.
int orbitrack(int argc, char** argv);
