// orbisky: the page and the calendar file of a station's schedule.
#include <getopt.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "common/constants.h"
#include "common/files.h"
#include "common/input_text.h"
#include "common/outputs.h"
#include "common/program_messages.h"
#include "common/station_files.h"
#include "elements/satellites.h"
#include "schedule/schedule.h"
#include "sky/sky.h"
#include "station/station.h"
#include "station_dir/station_dir.h"

namespace {

// ORBIMOND_VERSION has to be a string literal, because it is joined to the text on either side
// when the file is compiled.
const char* const k_version = "orbisky (orbimond) " ORBIMOND_VERSION "\n";

// The limits in this text are typed by hand: 1440 repeats k_longest_alarm below, and a change to
// one must be made in the other.
const char* const k_usage =
    "usage: orbisky [-o FILE] [--ics FILE] [--alarm MINUTES] [--min-el DEG]\n"
    "               [--el-classes LOW,HIGH] [--doppler FILE] [--events FILE]\n"
    "               [--fm-step KHZ]\n"
    "       orbisky --help | --version\n"
    "\n"
    "Run in a station's directory after orbimond: reads qthbbs, kepc.dat and the\n"
    "schedule file that qthbbs names, finds the schedule's passes again from its\n"
    "start, and writes a page of them, schedule.html beside the schedule: the\n"
    "station, a timeline of the three days, every pass in time order in UT and\n"
    "in the local time of the zone of qthbbs, and a sky plot of each pass. The\n"
    "page is one file that needs nothing else, not even scripts. Each pass says\n"
    "whether the satellite is sunlit or in the earth's shadow, and for the\n"
    "satellites the optional file frequencies names, the Doppler shift.\n"
    "\n"
    "  -o FILE              write the page to FILE; - is standard output\n"
    "  --ics FILE           also write an iCalendar file, one event per pass\n"
    "  --alarm MINUTES      give each event of the calendar an alarm MINUTES\n"
    "                       (0 to 1440) before AOS; none by default\n"
    "  --min-el DEG         leave out passes whose highest elevation is below DEG\n"
    "  --el-classes LOW,HIGH  the elevation classes of the colours (10,30)\n"
    "  --doppler FILE       also write the Doppler shifts every 10 s of each pass\n"
    "  --events FILE        also write AOS, MAX, LOS and the shadow's times\n"
    "  --fm-step KHZ        the step of the FM memory channels (5)\n"
    "  --help, --version\n"
    "\n"
    "A schedule that is not the one qthbbs and kepc.dat give from its start is\n"
    "refused: run orbimond again. Status: 0 done, 1 refused (nothing written),\n"
    "2 a wrong command line. See orbisky(1).\n";

constexpr const char* k_program = "orbisky";

// An option's number within [low, high] (and whole when asked), else a
// usage error: name "value" is not what.
double number_option(const char* name, const std::string& value, double low, double high, bool whole,
                     const std::string& what)
{
    double v = 0.0;
    // The range is tested as a negated "inside", so a NaN, which fails every comparison, would be
    // refused too. Both ends count as inside. With whole set, 12.5 is refused because its floor is
    // 12, while 12.0 passes.
    if (!parse_decimal(value, &v) || !(v >= low && v <= high) || (whole && v != std::floor(v))) {
        usage_error(std::string(name) + " \"" + value + "\" is not " + what);
    }
    return v;
}

double degrees_option(const char* name, const std::string& value)
{
    // Fractions are accepted here, so 12.5 is a valid limit.
    return number_option(name, value, -90.0, 90.0, false, "an elevation from -90 to 90 degrees");
}

constexpr int k_longest_alarm = 1440; // minutes: a day ahead

int alarm_option(const std::string& value)
{
    // The whole-number check comes before the cast, so the cast drops no fraction. The message
    // takes its upper limit from the same constant as the check.
    return static_cast<int>(number_option("--alarm", value, 0.0, k_longest_alarm, true,
                                          "a whole number of minutes from 0 to " + std::to_string(k_longest_alarm)));
}

// An FM channel step in kHz, from 0.1 to 1000; in Hz.
double step_option(const std::string& value)
{
    // The range is checked in kHz, as typed, and only then is the value converted: 5 gives 5000
    // Hz.
    return number_option("--fm-step", value, 0.1, 1000.0, false, "a step in kHz from 0.1 to 1000") * 1000.0;
}

// True when the command line gives the option an empty value ("--ics ''",
// "--ics=", "-o ''").
bool given_empty(int argc, char** argv, const std::string& name)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An empty value can come as an argument of its own or after the equals sign, and the two
        // look different in argv. The test of i + 1 keeps the first form from reading past the
        // last argument.
        if ((arg == name && i + 1 < argc && argv[i + 1][0] == '\0') || arg == name + "=") {
            return true;
        }
    }
    return false;
}

} // namespace

// The options, read with getopt_long; orbisky takes no operand.
SkyOptions read_sky_options(int argc, char** argv)
{
    // The codes start at 256, above any character's value, so that no long option can be mistaken
    // for 'h' or 'o' in the switch.
    enum { ics = 256, alarm, min_el, el_classes, doppler, events, fm_step, version };
    // --help gives 'h' and so shares its case with -h. The row of nulls ends the table for
    // getopt_long.
    static const option long_options[] = {{"help", no_argument, nullptr, 'h'},
                                          {"version", no_argument, nullptr, version},
                                          {"ics", required_argument, nullptr, ics},
                                          {"alarm", required_argument, nullptr, alarm},
                                          {"doppler", required_argument, nullptr, doppler},
                                          {"events", required_argument, nullptr, events},
                                          {"fm-step", required_argument, nullptr, fm_step},
                                          {"min-el", required_argument, nullptr, min_el},
                                          {"el-classes", required_argument, nullptr, el_classes},
                                          {nullptr, 0, nullptr, 0}};
    SkyOptions options;
    // Each call stores one option in options. It returns false only for help and version, which
    // set the answer; the parameter optarg hides getopt's global of that name.
    const auto take = [&](int c, const char* optarg) {
        switch (c) {
        case 'h':
        case version:
            options.answer = c == version ? k_version : k_usage;
            return false;
        case 'o': options.page = optarg; break;
        case ics: options.calendar = optarg; break;
        case alarm: options.page_options.alarm_minutes = alarm_option(optarg); break;
        case doppler: options.doppler = optarg; break;
        case events: options.events = optarg; break;
        case fm_step: options.page_options.channel_step = step_option(optarg); break;
        case min_el: options.page_options.min_elevation = degrees_option("--min-el", optarg); break;
        case el_classes: {
            const std::string value = optarg;
            const std::size_t comma = value.find(',');
            double low = 0.0;
            double high = 0.0;
            // A missing comma is tested first, so neither substr runs without one. "10,30" gives
            // 10 and 30; "30,30" is refused because LOW must be below HIGH, and "0,90" just
            // passes.
            if (comma == std::string::npos || !parse_decimal(value.substr(0, comma), &low) ||
                !parse_decimal(value.substr(comma + 1), &high) || !(low < high) || low < 0.0 || high > 90.0) {
                usage_error("--el-classes \"" + value + "\" is not LOW,HIGH with 0 <= LOW < HIGH <= 90");
            }
            options.page_options.low_class = low;
            options.page_options.high_class = high;
            break;
        }
        }
        return true;
    };
    // The leading colon makes getopt report a missing value as ':' and print no message of its
    // own. The result is the index of the first operand, equal to argc when there is none.
    const int operands = each_option(argc, argv, ":ho:", long_options, take, {"a value", "argument"});
    // Help and version return before the checks below, so a stray operand does not turn them into
    // a usage error.
    if (!options.answer.empty()) {
        return options;
    }
    if (operands < argc) {
        usage_error("unknown argument \"" + std::string(argv[operands]) + "\"");
    }
    // An option that would do nothing is a mistake worth naming.
    const std::pair<const std::string*, const char*> files[] = {
        {&options.page, "-o"}, {&options.calendar, "--ics"}, {&options.doppler, "--doppler"}, {&options.events, "--events"}};
    for (const auto& [path, name] : files) {
        // An empty path means either that the option was left out or that it was given an empty
        // value, so argv is searched again to tell the two apart.
        if (path->empty() && given_empty(argc, argv, name)) {
            usage_error(std::string(name) + " needs a file name; \"\" names none");
        }
    }
    // An alarm of 0 minutes is a real request, so the test includes zero and takes only a negative
    // number as no alarm.
    if (options.page_options.alarm_minutes >= 0 && options.calendar.empty()) {
        usage_error("--alarm sets the alarm of the calendar's events; give --ics FILE too");
    }
    return options;
}

namespace {

// A file of the station directory, read whole within limit, or refused.
std::string read_input(const std::string& path, std::size_t limit, FileIdentity* identity)
{
    std::string text;
    std::string problem;
    // The identity goes back to the caller, so that the schedule can be listed among the inputs
    // the output names are checked against.
    if (read_regular_file(path, limit, &text, &problem, identity) != FileRead::read) {
        refuse("cannot read \"" + path + "\": " + problem);
    }
    return text;
}

// The schedule's passes found again from its heading's start; refused
// unless they give the schedule file to the byte.
void find_schedule_again(const std::string& schedule_name, const StationDirectory& read, FileIdentity* identity,
                         SkySchedule* sky)
{
    const StationState& station = read.place;
    const std::string text = read_input(schedule_name, k_schedule_file_limit, identity);
    const std::string again = "; run orbimond again";
    double start = 0.0;
    // This also fills sky->start_text, which the mismatch message below quotes, so it has to come
    // before that message is built.
    if (!schedule_start(text, station.base_year, &start, &sky->start_text)) {
        refuse("the schedule file \"" + schedule_name + "\" holds no heading to start from" + again);
    }
    const std::string mismatch = "the schedule file \"" + schedule_name + "\" is not the schedule that " +
                                 station_file_name + " and " + element_file_name + " give from its start " +
                                 sky->start_text + again;
    // orbimond writes no schedule from the first hours of its base year.
    if (row_reaching_the_year_before(read.rows, start) >= 0) {
        refuse(mismatch);
    }
    // The search empties sky's text and satellites before it fills them, but leaves the mask the
    // caller has set.
    find_sky_passes(station, read.rows, start, sky);
    if (sky->text != text) {
        refuse(mismatch);
    }
}

// The whole run of the program.
int draw_schedule(int argc, char** argv, std::time_t now)
{
    const SkyOptions options = read_sky_options(argc, argv);
    if (!options.answer.empty()) {
        std::fputs(options.answer.c_str(), stdout);
        // Output to stdout is buffered, so a failed write may show only at the flush; it then
        // gives status 1.
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    std::string problem;
    const StationDirectory station = read_station_directory({}, &problem);
    if (!problem.empty()) {
        refuse(problem);
    }
    const std::string schedule_name = station.place.schedule_file_name;
    SkySchedule sky;
    // The mask must be in place before the passes are found: with an empty one the search skips
    // the horizon's changes for every pass.
    sky.mask = station.mask;
    FileIdentity schedule_identity{};
    find_schedule_again(schedule_name, station, &schedule_identity, &sky);
    // This gathers the files read, with their identities, for check_sky_outputs: the directory's
    // inputs, the schedule, and the frequencies file when there is one.
    std::vector<ReadInput> read = station.inputs;
    read.push_back({schedule_name, schedule_identity});
    if (station.has_frequencies) {
        read.push_back({frequencies_file_name, station.frequencies_identity});
    }
    std::vector<SkyOutput> named = sky_output_names(options, schedule_name);
    std::vector<std::string> warnings;
    // A null pointer tells prepare_page that the station has no frequencies file.
    PageOptions page = prepare_page(options, station.zone, station.has_frequencies ? &station.frequencies : nullptr,
                                    now, &sky, &warnings);
    // Problems with the horizon are told twice, on the page itself and among the program's
    // warnings.
    for (const std::string& line : lines_left_out(station.horizon_problems)) {
        warnings.push_back(line);
        page.warnings.push_back(line);
    }
    program_warnings(k_program, warnings_to_say(warnings));
    // Emptied once said, so that the second call below repeats none of these and says only what
    // draw_sky adds.
    warnings.clear();
    // The output names are checked before anything is drawn, so a refusal here comes before any
    // output is written.
    check_sky_outputs(named, read, schedule_name);
    std::vector<std::string> paths;
    for (const SkyOutput& o : named) {
        paths.push_back(o.path);
    }
    refuse_during_a_refresh(paths);
    // The drawn texts are put into named, from which the outputs are copied below.
    draw_sky(sky, page, &named, &warnings);
    program_warnings(k_program, warnings_to_say(warnings));
    std::vector<Output> outputs;
    for (const SkyOutput& o : named) {
        outputs.push_back({o.path, o.text, {}});
    }
    // Writing comes last, after every step that can refuse on the inputs or the names, which is
    // how a refused run leaves nothing written.
    write_outputs(&outputs);
    return 0;
}

} // namespace

int orbisky(int argc, char** argv, std::time_t now)
{
    // Only a Refusal is turned into an exit status here; any other exception passes on to the
    // caller.
    try {
        return draw_schedule(argc, argv, now);
    } catch (const Refusal& refusal) {
        return answer_refusal(k_program, refusal);
    }
}
