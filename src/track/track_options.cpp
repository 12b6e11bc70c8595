/*
 * Turns orbitrack's command line into a TrackOptions. An option with a value goes from the table
 * of long options through its case in take to a helper, which checks the text and either gives the
 * value or refuses it with usage_error. Rules that tie two options together wait until the whole
 * line is read, so the options may come in any order. --help and --version leave through the
 * answer field before those rules are applied. The arguments left over become the chosen
 * satellites.
 */
#include <getopt.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <string>

#include "common/input_text.h"
#include "common/program_messages.h"
#include "track/track.h"

namespace {

// ORBIMOND_VERSION has to be a string literal, since the compiler joins it to its neighbours.
const char* const k_version = "orbitrack (orbimond) " ORBIMOND_VERSION "\n";

// The defaults and limits named here are text only. The defaults in force are those a new
// TrackOptions starts with, and the limits are those passed in the cases of take, so a change to
// either has to be made here too.
const char* const k_usage =
    "usage: orbitrack [--rotator HOST[:PORT]] [--radio HOST[:PORT]] [--uplink-radio HOST[:PORT]]\n"
    "                 [--split-vfo NAME | --no-split] [--az-range MIN,MAX] [--el-range MIN,MAX]\n"
    "                 [--rotator-speed AZ,EL] [--park AZ,EL] [--beamwidth DEG]\n"
    "                 [--rotator-step DEG] [--rotator-interval S] [--radio-step HZ]\n"
    "                 [--radio-interval S] [--at-aos PROGRAM] [--at-los PROGRAM]\n"
    "                 [--aos-lead S] [--status FILE] [--status-page FILE] [--verbose]\n"
    "                 [SATELLITE ...]\n"
    "       orbitrack --plan [--hours N] [options] [SATELLITE ...]\n"
    "       orbitrack --help | --version\n"
    "\n"
    "Run in a station's directory: reads qthbbs, kepc.dat and the optional\n"
    "frequencies and horizon there, and works each pass of the chosen\n"
    "satellites (as tle2kepc chooses them; none: every satellite of kepc.dat)\n"
    "as it comes: points the antenna through rotctld and tunes the radio\n"
    "through rigctld (Hamlib's daemons), on a path planned before AOS within\n"
    "the rotator's reach. Of overlapping passes the earlier-named satellite's\n"
    "is worked, among the rest the higher one.\n"
    "\n"
    "  --rotator HOST[:PORT]  rotctld (port 4533 by default; [IPV6]:PORT)\n"
    "  --radio HOST[:PORT]    rigctld (port 4532 by default): the downlink with F,\n"
    "                         the uplink with I on the split VFO\n"
    "  --uplink-radio HOST[:PORT]  a second rigctld that transmits: the uplink\n"
    "                         with F there, no split on the first\n"
    "  --split-vfo NAME       the VFO that transmits (VFOB; Sub for Main/Sub radios)\n"
    "  --no-split             a receiver: no split, the uplink not sent\n"
    "  --az-range MIN,MAX     the rotator's azimuths (0,360; 0,450 and -180,180\n"
    "                         are common; from -180 up to 540)\n"
    "  --el-range MIN,MAX     its elevations (0,90; 0,180 for one that flips)\n"
    "  --rotator-speed AZ,EL  its speed, degrees a second (3,3)\n"
    "  --park AZ,EL           park it there after each pass\n"
    "  --beamwidth DEG        the antenna's beamwidth: where no wrap holds a pass,\n"
    "                         the way least off the satellite by half of it (30)\n"
    "  --rotator-step DEG     move it when the satellite has moved this far (1)\n"
    "  --rotator-interval S   and at most this often (1)\n"
    "  --radio-step HZ        retune when a frequency has moved this far (10)\n"
    "  --radio-interval S     and at most this often (0.2)\n"
    "  --at-aos PROGRAM       run PROGRAM (a path, no shell, no arguments) at each\n"
    "                         worked pass's AOS, the pass in ORBITRACK_* variables\n"
    "  --at-los PROGRAM       and at its LOS\n"
    "  --aos-lead S           the AOS program that much earlier (0; up to 600)\n"
    "  --status FILE          a JSON status, written whole every second in a pass\n"
    "                         and every 10 s between\n"
    "  --status-page FILE     the same as a page that reloads itself\n"
    "  --plan                 connect to nothing: print the commands of the\n"
    "                         coming passes with their times, and exit\n"
    "  --hours N              the span of --plan (24)\n"
    "  --verbose              log every command as it is written\n"
    "\n"
    "TERM and INT stop the rotator (and park it when asked) and end the run;\n"
    "station files replaced are read again within 30 s, and on HUP. Status:\n"
    "0 done, 1 an input refused, 2 a wrong command line. See orbitrack(1).\n";

// "MIN,MAX" within [low, high], MIN below MAX.
void pair_option(const char* name, const std::string& value, double low, double high, bool ordered, double* a,
                 double* b)
{
    const std::size_t comma = value.find(',');
    // The order of the tests matters: a comma is certain before substr cuts at it, and *a and *b
    // are compared only once both halves have parsed. The limits are inclusive and written as
    // !(inside), which also refuses a NaN, since its comparisons are false. With ordered set,
    // equal values fail as well: --el-range 0,90 passes and 90,90 is refused.
    if (comma == std::string::npos || !parse_decimal(value.substr(0, comma), a) ||
        !parse_decimal(value.substr(comma + 1), b) || !(*a >= low && *a <= high && *b >= low && *b <= high) ||
        (ordered && !(*a < *b))) {
        usage_error(std::string(name) + " " + quoted_token(value) + " is not " + (ordered ? "MIN,MAX" : "A,B") +
                    " within " + bound_text(low) + " to " + bound_text(high) +
                    (ordered ? ", MIN below MAX" : ""));
    }
}

// Both ends are allowed: --hours, limited to 1 and 72, takes 72 and refuses 72.5. The plain return
// after the test counts on usage_error not coming back.
double number_option(const char* name, const std::string& value, double low, double high)
{
    double v = 0.0;
    if (!parse_decimal(value, &v) || !(v >= low && v <= high)) {
        usage_error(std::string(name) + " " + quoted_token(value) + " is not a number from " +
                    bound_text(low) + " to " + bound_text(high));
    }
    return v;
}

// HOST[:PORT]
void address_option(const char* name, const std::string& value, std::string* host, int* port)
{
    if (!read_daemon_address(value, host, port)) {
        usage_error(std::string(name) + " " + quoted_token(value) +
                    " is not HOST, HOST:PORT, [IPV6]:PORT or an IPv6 address (a port from 1 to 65535)");
    }
}

// A VFO's name as Hamlib spells it: VFOB, Sub, Main.
std::string vfo_option(const std::string& value)
{
    // One to 16 ASCII letters or digits, listed one by one so that the locale has no say. No blank
    // or line end can get into the name this way: VFOB passes, "VFO B" does not.
    const bool letters = !value.empty() && value.size() <= 16 &&
                         value.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789") ==
                             std::string::npos;
    if (!letters) {
        usage_error("--split-vfo " + quoted_token(value) + " is not a VFO's name (VFOB, Sub, Main)");
    }
    return value;
}

// A program to run: a path to an executable regular file.
std::string program_option(const char* name, const std::string& value)
{
    struct stat st {};
    // A slash is required because no search of PATH is made: record-pass is refused where
    // ./record-pass is taken. stat comes before S_ISREG, which reads what it filled in, and it
    // follows a symbolic link to the file behind it. The regular file test is needed besides X_OK,
    // since a directory usually has execute permission too.
    if (value.empty() || value.find('/') == std::string::npos || stat(value.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
        access(value.c_str(), X_OK) != 0) {
        usage_error(std::string(name) + " " + quoted_token(value) +
                    " is not the path of a program that can be run (./record-pass, /usr/local/bin/record-pass)");
    }
    return value;
}

// Only the text is judged: nothing is opened or created here. A path that cannot be written shows
// up later, when PassTracker::write_status tries it and logs the problem.
std::string file_option(const char* name, const std::string& value)
{
    if (value.empty() || value.back() == '/') {
        usage_error(std::string(name) + " " + quoted_token(value) + " is not a file's path");
    }
    return value;
}

} // namespace

TrackOptions read_track_options(int argc, char** argv)
{
    // The codes start at 256, above the values of plain characters, so that none can be taken for
    // 'h' or for the '?' and ':' that getopt gives for errors.
    enum { rotator = 256, radio, uplink_radio, split_vfo, no_split, az_range, el_range, rotator_speed, park,
           rotator_step, radio_step, rotator_interval, radio_interval, beamwidth, at_aos, at_los, aos_lead, status,
           status_page, plan, hours, verbose, version };
    // An entry that takes a value must say required_argument, because its case in take makes a
    // std::string from optarg, which must not be null. The entry of zeros ends the table for
    // getopt.
    static const option long_options[] = {{"help", no_argument, nullptr, 'h'},
                                          {"version", no_argument, nullptr, version},
                                          {"rotator", required_argument, nullptr, rotator},
                                          {"radio", required_argument, nullptr, radio},
                                          {"uplink-radio", required_argument, nullptr, uplink_radio},
                                          {"split-vfo", required_argument, nullptr, split_vfo},
                                          {"no-split", no_argument, nullptr, no_split},
                                          {"az-range", required_argument, nullptr, az_range},
                                          {"el-range", required_argument, nullptr, el_range},
                                          {"rotator-speed", required_argument, nullptr, rotator_speed},
                                          {"park", required_argument, nullptr, park},
                                          {"rotator-step", required_argument, nullptr, rotator_step},
                                          {"radio-step", required_argument, nullptr, radio_step},
                                          {"rotator-interval", required_argument, nullptr, rotator_interval},
                                          {"radio-interval", required_argument, nullptr, radio_interval},
                                          {"beamwidth", required_argument, nullptr, beamwidth},
                                          {"at-aos", required_argument, nullptr, at_aos},
                                          {"at-los", required_argument, nullptr, at_los},
                                          {"aos-lead", required_argument, nullptr, aos_lead},
                                          {"status", required_argument, nullptr, status},
                                          {"status-page", required_argument, nullptr, status_page},
                                          {"plan", no_argument, nullptr, plan},
                                          {"hours", required_argument, nullptr, hours},
                                          {"verbose", no_argument, nullptr, verbose},
                                          {nullptr, 0, nullptr, 0}};
    TrackOptions o;
    // Gives false once the line has its answer (--help, --version) and true to go on. Values land
    // in o at once, so a single-valued option given twice keeps the later one. The parameter
    // optarg hides getopt's global of that name.
    const auto take = [&](int c, const char* optarg) {
        switch (c) {
        case 'h': o.answer = k_usage; return false;
        case version: o.answer = k_version; return false;
        case rotator: address_option("--rotator", optarg, &o.rotator_host, &o.rotator_port); break;
        case radio: address_option("--radio", optarg, &o.radio_host, &o.radio_port); break;
        case uplink_radio: address_option("--uplink-radio", optarg, &o.uplink_host, &o.uplink_port); break;
        case split_vfo: o.split_vfo = vfo_option(optarg); break;
        // No case sets split back to true, so --split-vfo names a VFO without undoing --no-split,
        // whichever comes first.
        case no_split: o.split = false; break;
        case az_range: pair_option("--az-range", optarg, -180, 540, true, &o.reach.az_min, &o.reach.az_max); break;
        case el_range: pair_option("--el-range", optarg, 0, 180, true, &o.reach.el_min, &o.reach.el_max); break;
        case rotator_speed:
            // Unordered, as the two are separate speeds and not the ends of a range: 5,2 is as
            // good as 2,5.
            pair_option("--rotator-speed", optarg, 0.1, 100, false, &o.reach.az_speed, &o.reach.el_speed);
            break;
        case park:
            // These limits are only the widest any rotator may have, and they apply to both
            // numbers. The rotator's own ranges may still follow on the command line, so the park
            // position is held against them after the last option.
            pair_option("--park", optarg, -180, 540, false, &o.reach.park_az, &o.reach.park_el);
            o.reach.park = true;
            break;
        // The steps and intervals have lower limits above zero, so none of them can be switched
        // off with a 0; --aos-lead may be 0.
        case rotator_step: o.rotator_step = number_option("--rotator-step", optarg, 0.1, 10); break;
        case radio_step: o.radio_step = number_option("--radio-step", optarg, 1, 100000); break;
        case rotator_interval: o.rotator_interval = number_option("--rotator-interval", optarg, 0.1, 10); break;
        case radio_interval: o.radio_interval = number_option("--radio-interval", optarg, 0.05, 10); break;
        case beamwidth: o.beamwidth = number_option("--beamwidth", optarg, 1, 180); break;
        case at_aos: o.at_aos = program_option("--at-aos", optarg); break;
        case at_los: o.at_los = program_option("--at-los", optarg); break;
        case aos_lead: o.aos_lead = number_option("--aos-lead", optarg, 0, 600); break;
        case status: o.status_file = file_option("--status", optarg); break;
        case status_page: o.status_page = file_option("--status-page", optarg); break;
        case plan: o.plan = true; break;
        case hours: o.hours = number_option("--hours", optarg, 1, 72); break;
        case verbose: o.verbose = true; break;
        }
        return true;
    };
    // The colon that begins the short options makes getopt report a missing value as ':' instead
    // of '?', and keeps it from printing its own message. The result is the index in argv of the
    // first argument that is not an option.
    const int operands = each_option(argc, argv, ":h", long_options, take);
    // An answer makes the rest pointless: the rules below are not applied and no satellites are
    // gathered.
    if (!o.answer.empty()) {
        return o;
    }
    // -180,180 spans exactly 360 and passes; 0,359 spans 359 and is refused. The elevations have
    // no such least span.
    if (o.reach.az_max - o.reach.az_min < 360.0) {
        usage_error("--az-range must span 360 degrees or more, so that every azimuth can be reached");
    }
    // The ends of the ranges count as inside. With --az-range 0,450 and --el-range 0,90, --park
    // 400,0 is accepted; with --az-range 0,360 it is refused, since 400 is not brought down to 40.
    if (o.reach.park && (o.reach.park_az < o.reach.az_min || o.reach.park_az > o.reach.az_max ||
                         o.reach.park_el < o.reach.el_min || o.reach.park_el > o.reach.el_max)) {
        usage_error("--park lies outside --az-range and --el-range");
    }
    // An empty host stands for an option that was not given.
    if (!o.uplink_host.empty() && o.radio_host.empty()) {
        usage_error("--uplink-radio needs --radio, the radio that receives");
    }
    if (!o.uplink_host.empty() && !o.split) {
        usage_error("--no-split leaves the uplink unsent; --uplink-radio would transmit it");
    }
    // The order is kept because it ranks the satellites: of overlapping passes, the earlier-named
    // one's is worked. With no names, choices stays empty, which stands for every satellite of
    // kepc.dat.
    for (int i = operands; i < argc; ++i) {
        o.choices.push_back(argv[i]);
    }
    return o;
}
