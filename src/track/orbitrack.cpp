// orbitrack: the station's files read, the passes chosen and planned, and
// the commands sent when due, or printed with --plan.
#include <poll.h>
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/calendar.h"
#include "common/constants.h"
#include "common/files.h"
#include "common/input_text.h"
#include "common/program_messages.h"
#include "common/station_files.h"
#include "elements/choose_sets.h"
#include "elements/satellites.h"
#include "schedule/schedule.h"
#include "station/station.h"
#include "timescale/timescale.h"
#include "track/daemon_link.h"
#include "track/track.h"

namespace {

constexpr const char* k_program = "orbitrack";
constexpr double k_day_seconds = 86400.0;
constexpr double k_plan_ahead_days = 1.0;    // the passes planned at a time
constexpr double k_replan_before_days = 0.5; // planned again when this much is left
constexpr double k_stop_seconds = 1.0;       // for the stop at the end
constexpr double k_park_seconds = 2.0;       // for the park at the end
constexpr double k_event_late_days = 2.0 / 86400.0; // an AOS or LOS older than this, on a new plan, is not said

std::string read_input(const char* path, std::size_t limit)
{
    std::string text;
    std::string problem;
    FileIdentity identity;
    if (read_regular_file(path, limit, &text, &problem, &identity) != FileRead::read) {
        refuse("cannot read \"" + std::string(path) + "\": " + problem);
    }
    return text;
}

// The clock as a day number of the base year, to the microsecond.
double day_now(double year)
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    const double days_since_1970 = (static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9) / k_day_seconds;
    return days_since_1970 - static_cast<double>(days_from_civil(1900 + static_cast<long>(year), 1, 1)) + 1.0;
}

// "2026-12-21T19:07:50.0Z" for a day number of the base year, to a tenth
// of a second (digits 1) or a millisecond (digits 3, the log's).
std::string utc_text(double t, double year, int digits = 1)
{
    const double unix_seconds = (static_cast<double>(days_from_civil(1900 + static_cast<long>(year), 1, 1)) + t - 1.0) *
                                k_day_seconds;
    const double scale = digits == 3 ? 1000.0 : 10.0;
    const double parts = std::round(unix_seconds * scale);
    const std::time_t whole = static_cast<std::time_t>(std::floor(parts / scale));
    const int part = static_cast<int>(parts - static_cast<double>(whole) * scale);
    std::tm fields{};
    gmtime_r(&whole, &fields);
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%0*dZ", fields.tm_year + 1900, fields.tm_mon + 1,
                  fields.tm_mday, fields.tm_hour, fields.tm_min, fields.tm_sec, digits, part);
    return text;
}

void say(const std::string& line, double year)
{
    std::fprintf(stderr, "%s %s: %s\n", utc_text(day_now(year), year, 3).c_str(), k_program, masked_text(line).c_str());
}

// What the station's files give: the station, its rows, the radios, and
// which rows are chosen (their place among the choices, -1 when not).
struct Station {
    StationState place;
    SatelliteTables rows;
    HorizonMask mask;
    std::vector<int> choice_of_row;
    std::vector<Radio> radio_of_row;
    double gmst_at_day_0 = 0.0;
};

Station read_station(const TrackOptions& options)
{
    std::string problem;
    Station s;
    s.place = read_station_text(read_input(station_file_name, k_station_file_limit), &problem);
    if (!problem.empty()) {
        refuse(problem);
    }
    s.rows = read_element_text(read_input(element_file_name, k_element_file_limit), &problem);
    if (!problem.empty()) {
        refuse(problem);
    }
    s.place = setup_station(s.place);
    const SatelliteTables& satellites = s.rows;
    s.choice_of_row.assign(k_satellite_rows, options.choices.empty() ? 0 : -1);
    s.radio_of_row.assign(k_satellite_rows, Radio{});
    std::vector<LinkedSatellite> linked;
    for (int row = 0; row < satellites.sat_rows_read; ++row) {
        linked.push_back({satellites.sat_labels[row].name, catalogue_of_entry(satellites.sat_elements[row]), {}});
    }
    for (std::size_t c = 0; c < options.choices.size(); ++c) {
        bool found = false;
        for (int pass = 0; pass < 2 && !found; ++pass) {
            for (int row = 0; row < satellites.sat_rows_read; ++row) {
                long number = 0;
                const long catalogue = parse_catalogue_number(linked[row].catalogue, &number) ? number : -1;
                const bool fits = pass == 0 ? choice_fits(options.choices[c], linked[row].name, catalogue)
                                            : choice_fits_loosely(options.choices[c], linked[row].name);
                if (fits && s.choice_of_row[row] < 0) {
                    s.choice_of_row[row] = static_cast<int>(c);
                    found = true;
                }
            }
        }
        if (!found) {
            refuse("no satellite of kepc.dat is " + quoted_token(options.choices[c]));
        }
    }
    struct stat st {};
    if (lstat(frequencies_file_name, &st) == 0 || errno != ENOENT) {
        for (const std::string& line : read_links(read_input(frequencies_file_name, 1 << 20), &linked)) {
            program_warning(k_program, line + "; the line is left out");
        }
    }
    for (std::size_t row = 0; row < linked.size(); ++row) {
        s.radio_of_row[row] = linked[row].radio;
    }
    if (lstat(horizon_file_name, &st) == 0 || errno != ENOENT) {
        for (const std::string& line : read_horizon(read_input(horizon_file_name, 1 << 20), &s.mask)) {
            program_warning(k_program, line + "; the line is left out");
        }
    }
    gmst_of_base_year(&s.gmst_at_day_0, s.place.base_year);
    return s;
}

// The passes to work from now on, with their commands in time order.
struct Planned {
    std::vector<WorkedPass> passes;
    std::vector<PathPlan> plans;
    std::vector<std::vector<Command>> of_pass; // each pass's commands still to come
    std::vector<Command> commands;             // all of them in time order
    double until = 0.0; // day number the plan reaches
};

Planned plan_from(const TrackOptions& options, const Station& s, double from, double days)
{
    std::vector<std::string> notes;
    // The schedule's search from a little before, so that a pass in
    // progress is found whole.
    const double start = from - 1.0 / 24.0;
    std::vector<SchedulePassAt> passes = listed_passes(s.place, s.rows, start, &notes);
    std::vector<int> choice;
    std::vector<Radio> radios;
    for (const SchedulePassAt& p : passes) {
        choice.push_back(s.choice_of_row[static_cast<std::size_t>(p.row)]);
        radios.push_back(s.radio_of_row[static_cast<std::size_t>(p.row)]);
    }
    Planned planned;
    planned.until = from + days;
    planned.passes = choose_passes(passes, choice, radios, from, from + days, s.gmst_at_day_0, s.place, s.mask);
    double antenna = options.reach.park ? options.reach.park_az : (options.reach.az_min + options.reach.az_max) / 2.0;
    double earliest = from;
    for (const WorkedPass& w : planned.passes) {
        PathPlan plan;
        std::vector<Command> commands = pass_commands(w, options, s.gmst_at_day_0, s.place, antenna, earliest, &plan);
        // A pass in progress: what is still to come, after the latest
        // command of each kind that was due already, sent now, so that the
        // antenna and the radio are where the satellite is.
        std::vector<Command> to_come;
        std::vector<Command> latest;
        for (const Command& c : commands) {
            if (c.t >= from) {
                to_come.push_back(c);
                continue;
            }
            const auto same = std::find_if(latest.begin(), latest.end(), [&](const Command& l) {
                return l.device == c.device && l.text[0] == c.text[0];
            });
            if (same != latest.end()) {
                *same = c;
            } else {
                latest.push_back(c);
            }
        }
        for (Command& c : latest) {
            c.t = from;
        }
        to_come.insert(to_come.begin(), latest.begin(), latest.end());
        planned.commands.insert(planned.commands.end(), to_come.begin(), to_come.end());
        planned.of_pass.push_back(to_come);
        for (auto it = commands.rbegin(); it != commands.rend(); ++it) {
            if (it->device == Device::rotator && it->comment != "park") {
                std::sscanf(it->text.c_str(), "P %lf", &antenna);
                break;
            }
        }
        if (options.reach.park) {
            antenna = options.reach.park_az;
        }
        earliest = w.pass.listed.los_time;
        planned.plans.push_back(plan);
    }
    std::stable_sort(planned.commands.begin(), planned.commands.end(),
                     [](const Command& a, const Command& b) { return a.t < b.t; });
    return planned;
}

std::string pass_title(const WorkedPass& w, const PathPlan& plan, double year)
{
    char highest[16];
    std::snprintf(highest, sizeof highest, "%.1f", w.highest);
    return w.pass.name + ": AOS " + utc_text(w.pass.listed.aos_time, year) + ", LOS " +
           utc_text(w.pass.listed.los_time, year) + ", highest " + highest + "; " + plan.said;
}

int print_plan(const TrackOptions& options, const Station& s)
{
    const double year = s.place.base_year;
    const double from = day_now(year);
    const Planned planned = plan_from(options, s, from, options.hours / 24.0);
    for (std::size_t i = 0; i < planned.passes.size(); ++i) {
        std::printf("# %s\n", masked_text(pass_title(planned.passes[i], planned.plans[i], year)).c_str());
        for (const Command& c : planned.of_pass[i]) {
            std::printf("%s %s # %s\n", utc_text(c.t, year).c_str(), c.text.c_str(), masked_text(c.comment).c_str());
        }
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}

// The signal that asks the tracker to stop (TERM, INT) or to read the
// station files again (HUP): the values the handlers share with the run.
volatile std::sig_atomic_t track_stop_signal = 0;
volatile std::sig_atomic_t track_reload = 0;

void on_stop(int signal_number)
{
    track_stop_signal = signal_number;
}

void on_reload(int)
{
    track_reload = 1;
}

void take_signals()
{
    struct sigaction stop {};
    stop.sa_handler = on_stop;
    sigemptyset(&stop.sa_mask);
    sigaction(SIGTERM, &stop, nullptr);
    sigaction(SIGINT, &stop, nullptr);
    struct sigaction reload {};
    reload.sa_handler = on_reload;
    sigemptyset(&reload.sa_mask);
    sigaction(SIGHUP, &reload, nullptr);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, nullptr);
}

void flush_log(std::string* log, double year)
{
    std::size_t at = 0;
    for (std::size_t end; (end = log->find('\n', at)) != std::string::npos; at = end + 1) {
        say(log->substr(at, end - at), year);
    }
    log->clear();
}

int track(const TrackOptions& options, Station s)
{
    take_signals();
    double year = s.place.base_year;
    DaemonLink rotator("rotctld", options.rotator_host, options.rotator_port);
    DaemonLink radio("rigctld", options.radio_host, options.radio_port);
    Planned planned = plan_from(options, s, day_now(year), k_plan_ahead_days);
    std::size_t next = 0;
    std::size_t said_passes = 0;
    std::size_t next_event = 0; // the AOS and LOS of each pass in turn
    std::string log;
    for (;;) {
        if (track_stop_signal != 0) {
            if (rotator.wanted()) {
                rotator.send_and_wait("S", k_stop_seconds);
                if (options.reach.park) {
                    char park[48];
                    std::snprintf(park, sizeof park, "P %.1f %.1f", options.reach.park_az, options.reach.park_el);
                    rotator.send_and_wait(park, k_park_seconds);
                    say("parked", year);
                }
            }
            say("stopped by signal " + std::to_string(track_stop_signal), year);
            return 0;
        }
        if (track_reload != 0) {
            track_reload = 0;
            try {
                s = read_station(options);
                year = s.place.base_year;
                say("the station's files read again", year);
            } catch (const Refusal& refusal) {
                say(refusal.message + "; the passes planned before are kept", year);
            }
            planned = plan_from(options, s, day_now(year), k_plan_ahead_days);
            next = 0;
            said_passes = 0;
            next_event = 0;
        }
        const double now = day_now(year);
        if (now > planned.until - k_replan_before_days) {
            planned = plan_from(options, s, now, k_plan_ahead_days);
            next = 0;
            said_passes = 0;
            next_event = 0;
        }
        for (; said_passes < planned.passes.size() &&
               planned.passes[said_passes].pass.listed.aos_time - now < 1.0 / 24.0;
             ++said_passes) {
            say("pass chosen: " + pass_title(planned.passes[said_passes], planned.plans[said_passes], year), year);
        }
        // The passes' moments, as they come.
        for (; next_event < planned.passes.size() * 4; ++next_event) {
            const WorkedPass& w = planned.passes[next_event / 4];
            const int kind = static_cast<int>(next_event % 4); // AOS, clear, hidden, LOS
            const double moments[4] = {w.pass.listed.aos_time, w.clear, w.hidden, w.pass.listed.los_time};
            static const char* const k_said[4] = {"AOS of ", "clears the station's horizon: ",
                                                  "behind the station's horizon: ", "LOS of "};
            if (moments[kind] > now) {
                break;
            }
            const bool masked = s.mask.any();
            if (moments[kind] > now - k_event_late_days && (masked || kind == 0 || kind == 3)) {
                say(k_said[kind] + w.pass.name, year);
            }
        }
        // Every command due: the latest of each device goes out.
        for (; next < planned.commands.size() && planned.commands[next].t <= now; ++next) {
            const Command& c = planned.commands[next];
            (c.device == Device::rotator ? rotator : radio).offer(c.text);
            if (options.verbose) {
                char late[48];
                std::snprintf(late, sizeof late, " (%.0f ms after its time)", (now - c.t) * k_day_seconds * 1000.0);
                say(c.text + " # " + c.comment + late, year);
            } else if (c.comment == "park") {
                say("parked at " + c.text.substr(2), year);
            }
        }
        const double mono = monotonic_now();
        rotator.step(mono, &log);
        radio.step(mono, &log);
        flush_log(&log, year);
        // Wait for a daemon, the next command or its deadline, at most a
        // second (a signal ends the wait at once).
        double wait = 1.0;
        if (next < planned.commands.size()) {
            wait = std::min(wait, std::max(0.0, (planned.commands[next].t - day_now(year)) * k_day_seconds));
        }
        for (const DaemonLink* link : {&rotator, &radio}) {
            wait = std::min(wait, std::max(0.0, link->next_deadline() - mono));
        }
        pollfd fds[2];
        nfds_t count = 0;
        for (const DaemonLink* link : {&rotator, &radio}) {
            if (link->fd() >= 0) {
                fds[count++] = {link->fd(), static_cast<short>(link->wants_write() ? POLLOUT : POLLIN), 0};
            }
        }
        poll(fds, count, static_cast<int>(std::ceil(wait * 1000.0)));
    }
}

int run(int argc, char** argv)
{
    const TrackOptions options = read_track_options(argc, argv);
    if (!options.answer.empty()) {
        std::fputs(options.answer.c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    Station s = read_station(options);
    if (options.plan) {
        return print_plan(options, s);
    }
    return track(options, s);
}

} // namespace

int orbitrack(int argc, char** argv)
{
    try {
        return run(argc, argv);
    } catch (const Refusal& refusal) {
        return answer_refusal(k_program, refusal);
    }
}
