// The tracker's loop: the commands of the plan handed to the daemons' links
// when due, the passes' moments said, the rotator's position read, and the
// plan made anew when the station's files are replaced, on HUP and when the
// wall clock is stepped. The loop sleeps in ppoll until the next thing due.
#include <poll.h>
#include <signal.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "common/constants.h"
#include "common/input_text.h"
#include "common/program_messages.h"
#include "track/daemon_link.h"
#include "track/pass_programs.h"
#include "track/track_run.h"
#include "track/track_status.h"
#include "track/track_watch.h"

namespace {

constexpr double k_plan_ahead_days = 1.0;    // the passes planned at a time
constexpr double k_replan_before_days = 0.5; // planned again when this much is left
constexpr double k_stop_seconds = 0.25;      // for the stop at the end
constexpr double k_park_seconds = 0.35;      // for the park at the end: both well within a second
constexpr double k_event_late_days = 2.0 / k_seconds_per_day; // an AOS or LOS older than this, on a new plan, is not said
constexpr double k_said_ahead_days = 1.0 / 24.0;              // a pass is said this long before its AOS
constexpr double k_clock_step_seconds = 2.0;      // a step of the wall clock larger than this plans anew
constexpr double k_files_check_seconds = 5.0;     // the station's files looked at this often
constexpr double k_position_seconds = 2.0;        // the rotator's position read this often in a pass
constexpr double k_watch_before_seconds = 10.0;   // and from this long before the move to AOS
constexpr double k_longest_wait = 1.0;            // the loop wakes at least this often, for the clock
constexpr double k_status_in_pass = 1.0;          // seconds between statuses in a pass
constexpr double k_status_between = 10.0;         // and between passes
constexpr double k_programs_end_seconds = 0.2;    // the pass's programs given this long after TERM at the end
constexpr double k_los_program_late_days = 60.0 / k_seconds_per_day; // a LOS this old, its program not run (unless its AOS program was)
constexpr std::size_t k_status_passes = 5;        // coming passes in the status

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

// A program of the pass has ended: the wait ends, and the loop reaps it.
void on_child(int) {}

// The handlers in place and the four signals held but while the loop
// waits, so that none comes between a look at the flags and the wait.
sigset_t take_signals()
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
    struct sigaction child {};
    child.sa_handler = on_child;
    sigemptyset(&child.sa_mask);
    child.sa_flags = SA_NOCLDSTOP;
    sigaction(SIGCHLD, &child, nullptr);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, nullptr);
    sigset_t held;
    sigemptyset(&held);
    sigset_t waiting;
    sigprocmask(SIG_BLOCK, nullptr, &waiting);
    for (const int s : {SIGTERM, SIGINT, SIGHUP, SIGCHLD}) {
        sigaddset(&held, s);
        sigdelset(&waiting, s);
    }
    sigprocmask(SIG_BLOCK, &held, nullptr);
    return waiting;
}

std::string text_of(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// What a pass's programs find in their environment.
std::vector<std::string> pass_environment(const WorkedPass& w, const std::string& identity, const char* event, double year,
                                          const std::string& station)
{
    const SchedulePassAt& p = w.pass;
    std::vector<std::string> env = {
        std::string("ORBITRACK_EVENT=") + event,
        "ORBITRACK_SATELLITE=" + masked_text(p.name),
        "ORBITRACK_CATALOGUE=" + p.catalogue,
        "ORBITRACK_PASS=" + identity,
        "ORBITRACK_AOS=" + utc_text(p.listed.aos_time, year),
        "ORBITRACK_LOS=" + utc_text(p.listed.los_time, year),
        "ORBITRACK_MAX_ELEVATION=" + text_of("%.1f", w.highest),
        "ORBITRACK_STATION=" + station,
    };
    if (!w.radio.down.empty()) {
        env.push_back("ORBITRACK_DOWNLINK_HZ=" + text_of("%.0f", w.radio.down.front()));
    }
    if (!w.radio.up.empty()) {
        env.push_back("ORBITRACK_UPLINK_HZ=" + text_of("%.0f", w.radio.up.front()));
    }
    return env;
}

std::string working_directory()
{
    char path[4096];
    return getcwd(path, sizeof path) != nullptr ? path : ".";
}

const char* device_word(Device d)
{
    return d == Device::rotator ? "the rotator" : d == Device::radio ? "the radio" : "the uplink radio";
}

class PassTracker {
public:
    PassTracker(const TrackOptions& options, StationDirectory s)
        : options_(options), s_(std::move(s)),
          links_{{{"rotctld", options.rotator_host, options.rotator_port},
                  {"rigctld", options.radio_host, options.radio_port},
                  {"rigctld", options.uplink_host, options.uplink_port}}},
          programs_(options.at_aos, options.at_los), station_dir_(working_directory())
    {
    }

    int run();

private:
    DaemonLink& link(Device d) { return links_[static_cast<std::size_t>(d)]; }
    double year() const { return s_.place.base_year; }
    void plan(double day);
    void read_again(const std::string& why);
    void say_station_notes();
    void check_clock(double mono, double day);
    void check_files(double mono);
    void say_moments(double day);
    void say_los(std::size_t pass);
    void offer_due(double day);
    void read_position(double mono, double day);
    void handle(Device d, const LinkEvent& e, double mono, double day);
    double wait_seconds(double mono) const;
    void run_programs(double mono, double day);
    void write_status(double mono, double day);
    std::size_t pass_at(double day) const;
    int stop();

    const TrackOptions& options_;
    StationDirectory s_;
    std::array<DaemonLink, 3> links_;
    TrackLog log_;
    TrackPlan plan_;
    std::vector<double> watch_from_; // each pass's first moment of position reads
    std::vector<std::string> identity_; // each pass's identity, for its programs and the status
    std::size_t track_of_ = static_cast<std::size_t>(-1); // the pass whose look angles status_track_ holds
    std::vector<TrackStatus::Direction> status_track_;
    std::size_t next_ = 0;           // the next command of the plan
    std::size_t said_passes_ = 0;
    std::size_t next_event_ = 0; // the AOS, clear, hidden and LOS of each pass in turn
    std::array<std::array<std::string, 7>, 3> comment_{}; // the comment of each device's latest command of a kind
    AntennaWatch watch_;
    std::size_t watching_ = static_cast<std::size_t>(-1);
    double next_read_ = 0.0; // monotonic seconds
    bool has_position_ = false;
    AntennaAt position_;
    bool has_commanded_ = false;
    AntennaAt commanded_;
    double last_day_ = 0.0;
    double last_mono_ = 0.0;
    StationFilesSeen seen_;
    StationFilesSeen candidate_;
    double next_files_check_ = 0.0;
    PassPrograms programs_;
    std::string station_dir_;
    std::set<std::string> aos_run_; // the passes whose AOS program was started
    std::set<std::string> los_run_;
    double next_status_ = 0.0;
    bool has_downlink_ = false; // the frequencies last written
    double downlink_hz_ = 0.0;
    bool has_uplink_ = false;
    double uplink_hz_ = 0.0;
    std::string status_said_; // a status that could not be written, said once
};

// The pass worked at day (from its AOS to its LOS), or past the end.
std::size_t PassTracker::pass_at(double day) const
{
    for (std::size_t i = 0; i < plan_.passes.size(); ++i) {
        if (plan_.passes[i].pass.listed.aos_time <= day && day <= plan_.passes[i].pass.listed.los_time) {
            return i;
        }
    }
    return plan_.passes.size();
}

// The programs at AOS (earlier by the lead) and LOS of each worked pass,
// once a pass whatever plan it is in; a pass in progress at the start runs
// its AOS program at once.
void PassTracker::run_programs(double mono, double day)
{
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < plan_.passes.size(); ++i) {
        const WorkedPass& w = plan_.passes[i];
        const std::string& id = identity_[i];
        const double aos_at = w.pass.listed.aos_time - options_.aos_lead / k_seconds_per_day;
        if (programs_.any(PassPrograms::aos) && day >= aos_at && day < w.pass.listed.los_time && aos_run_.insert(id).second) {
            programs_.start(PassPrograms::aos, pass_environment(w, id, "aos", year(), station_dir_), mono, &lines);
        }
        if (day >= w.pass.listed.los_time && los_run_.count(id) == 0 &&
            (aos_run_.count(id) > 0 || day - w.pass.listed.los_time < k_los_program_late_days)) {
            los_run_.insert(id);
            programs_.end(PassPrograms::aos, mono);
            programs_.start(PassPrograms::los, pass_environment(w, id, "los", year(), station_dir_), mono, &lines);
        }
    }
    programs_.step(mono, &lines);
    for (const std::string& line : lines) {
        log_.say(line);
    }
}

// The status and its page: every second in a pass, every 10 s between.
void PassTracker::write_status(double mono, double day)
{
    if ((options_.status_file.empty() && options_.status_page.empty()) || mono < next_status_) {
        return;
    }
    TrackStatus st;
    st.time = utc_text(day, year());
    st.station_name = s_.place.station_name;
    st.latitude = s_.place.station_lat;
    st.longitude = -s_.place.station_lon;
    const std::size_t now = pass_at(day);
    if (now < plan_.passes.size()) {
        const WorkedPass& w = plan_.passes[now];
        st.in_pass = true;
        st.satellite = w.pass.name;
        st.catalogue = w.pass.catalogue;
        st.identity = identity_[now];
        st.aos = utc_text(w.pass.listed.aos_time, year());
        st.los = utc_text(w.pass.listed.los_time, year());
        st.highest = w.highest;
        st.plan = plan_.plans[now].path.said;
        if (track_of_ != now) { // the pass's look angles, once a pass
            status_track_.clear();
            for (double t = w.pass.listed.aos_time;; t = std::min(t + 10.0 / k_seconds_per_day, w.pass.listed.los_time)) {
                const PassSample p = sample_of(w.pass.elements, w.pass.prepared, t, s_.gmst_at_day_0, s_.place);
                status_track_.push_back({true, p.azimuth, p.elevation});
                if (t >= w.pass.listed.los_time) {
                    break;
                }
            }
            track_of_ = now;
        }
        st.track = status_track_;
        const PassSample p = sample_of(w.pass.elements, w.pass.prepared, day, s_.gmst_at_day_0, s_.place);
        st.satellite_at = {true, p.azimuth, p.elevation};
    }
    const DaemonLink& rotator = links_[static_cast<std::size_t>(Device::rotator)];
    st.rotator = rotator.wanted();
    st.rotator_link = rotator.state_word();
    st.commanded = {has_commanded_, commanded_.az, commanded_.el};
    st.reported = {has_position_, position_.az, position_.el};
    const DaemonLink& radio = links_[static_cast<std::size_t>(Device::radio)];
    st.radio = radio.wanted();
    st.radio_link = radio.state_word();
    st.has_downlink = has_downlink_;
    st.downlink_hz = downlink_hz_;
    st.has_uplink = has_uplink_;
    st.uplink_hz = uplink_hz_;
    for (const WorkedPass& w : plan_.passes) {
        if (w.pass.listed.aos_time > day && st.next.size() < k_status_passes) {
            st.next.push_back({w.pass.name, utc_text(w.pass.listed.aos_time, year()), utc_text(w.pass.listed.los_time, year()),
                               w.highest});
        }
    }
    for (const auto& [path, text] : {std::pair{options_.status_file, status_json(st)},
                                    std::pair{options_.status_page, status_page(st)}}) {
        std::string problem;
        if (!path.empty() && !write_whole(path, text, &problem) && status_said_ != path + problem) {
            status_said_ = path + problem;
            log_.say("cannot write \"" + path + "\": " + problem);
        }
    }
    next_status_ = mono + (st.in_pass ? k_status_in_pass : k_status_between);
}

void PassTracker::plan(double day)
{
    // From where the rotator said it stands, else where it was last sent.
    const AntennaAt antenna = has_position_ ? position_ : has_commanded_ ? commanded_ : guessed_antenna(options_.reach);
    plan_ = plan_passes(options_, s_, day, k_plan_ahead_days, antenna, &plan_);
    watch_from_.clear();
    identity_.clear();
    track_of_ = static_cast<std::size_t>(-1);
    for (std::size_t i = 0; i < plan_.passes.size(); ++i) {
        const SchedulePassAt& p = plan_.passes[i].pass;
        identity_.push_back(pass_identity_of(p.name, p.elements, p.listed));
        double from = plan_.passes[i].pass.listed.aos_time;
        for (const Command& c : plan_.of_pass[i]) {
            if (c.device == Device::rotator) {
                from = std::min(from, c.t);
                break;
            }
        }
        watch_from_.push_back(from - k_watch_before_seconds / k_seconds_per_day);
    }
    next_ = 0;
    said_passes_ = 0;
    next_event_ = 0;
    watching_ = static_cast<std::size_t>(-1);
}

void PassTracker::say_station_notes()
{
    for (const std::string& w : lines_left_out(s_)) {
        log_.say("warning: " + w);
    }
    if (!link(Device::radio).wanted()) {
        return;
    }
    if (!s_.has_frequencies) {
        log_.say("no file frequencies in the station's directory: the radio will not be tuned");
        return;
    }
    for (int row = 0; row < s_.rows.sat_rows_read; ++row) {
        if (s_.choice_of_row[static_cast<std::size_t>(row)] >= 0 && !s_.radio_of_row[static_cast<std::size_t>(row)].any()) {
            log_.say(std::string(s_.rows.sat_labels[row].name) +
                     " has no line in frequencies: its radio will not be tuned");
        }
    }
}

void PassTracker::read_again(const std::string& why)
{
    seen_ = station_files_seen();
    candidate_ = seen_;
    try {
        s_ = read_track_station(options_);
        log_.say(why + ": the station's files read again");
        say_station_notes();
    } catch (const Refusal& refusal) {
        log_.say(why + ": " + refusal.message + "; the passes planned before are kept");
        return;
    }
    plan(day_now(year()));
}

// A step of the wall clock against the monotonic one (an NTP correction, a
// machine resumed): the plan's moments are the wall clock's, so it is made
// anew from the new time.
void PassTracker::check_clock(double mono, double day)
{
    const double step = (day - last_day_) * k_seconds_per_day - (mono - last_mono_);
    last_day_ = day;
    last_mono_ = mono;
    if (std::fabs(step) > k_clock_step_seconds) {
        char text[96];
        std::snprintf(text, sizeof text, "the clock moved by %+.1f s; planning anew from the new time", step);
        log_.say(text);
        plan(day);
    }
}

// The station's files replaced (the refresh renames new ones in place):
// read again once they have stood still for a look and no refresh's
// journal lies beside them.
void PassTracker::check_files(double mono)
{
    if (mono < next_files_check_) {
        return;
    }
    next_files_check_ = mono + k_files_check_seconds;
    const StationFilesSeen now = station_files_seen();
    if (now == seen_ || now.journal) {
        return;
    }
    if (now == candidate_) {
        read_again("the station's files were replaced");
    } else {
        candidate_ = now;
    }
}

void PassTracker::say_los(std::size_t pass)
{
    const WorkedPass& w = plan_.passes[pass];
    int replaced = 0;
    for (DaemonLink& l : links_) {
        replaced += l.take_replaced();
    }
    log_.say("LOS of " + w.pass.name + "; commands replaced by newer ones before they could be sent: " +
             std::to_string(replaced));
    if (!link(Device::rotator).wanted()) {
        return;
    }
    const AntennaWatch::Figure f = watching_ == pass ? watch_.figure() : AntennaWatch::Figure{};
    if (f.reports == 0) {
        log_.say(w.pass.name + ": no position of the rotator was read during the pass");
        return;
    }
    char text[160];
    std::snprintf(text, sizeof text, ": the antenna followed within %.1f deg, worst %.1f deg at %s (%d positions read)",
                  f.within, f.worst, utc_text(f.worst_t, year()).substr(11, 8).c_str(), f.reports);
    log_.say(w.pass.name + text);
}

void PassTracker::say_moments(double day)
{
    for (; said_passes_ < plan_.passes.size() &&
           plan_.passes[said_passes_].pass.listed.aos_time - day < k_said_ahead_days;
         ++said_passes_) {
        log_.say("pass chosen: " + pass_title(plan_.passes[said_passes_], plan_.plans[said_passes_], year()));
    }
    for (; next_event_ < plan_.passes.size() * 4; ++next_event_) {
        const WorkedPass& w = plan_.passes[next_event_ / 4];
        const int kind = static_cast<int>(next_event_ % 4); // AOS, clear, hidden, LOS
        const double moments[4] = {w.pass.listed.aos_time, w.clear, w.hidden, w.pass.listed.los_time};
        static const char* const k_said[3] = {"AOS of ", "clears the station's horizon: ",
                                              "behind the station's horizon: "};
        if (moments[kind] > day) {
            break;
        }
        if (moments[kind] <= day - k_event_late_days) {
            continue;
        }
        if (kind == 3) {
            say_los(next_event_ / 4);
        } else if (kind == 0 || s_.mask.any()) {
            log_.say(k_said[kind] + w.pass.name);
        }
    }
}

void PassTracker::offer_due(double day)
{
    for (; next_ < plan_.commands.size() && plan_.commands[next_].t <= day; ++next_) {
        const Command& c = plan_.commands[next_];
        DaemonLink& l = link(c.device);
        if (!l.wanted()) {
            continue;
        }
        l.offer(c.kind, c.text, c.t);
        comment_[static_cast<std::size_t>(c.device)][static_cast<std::size_t>(c.kind)] = c.comment;
        if (c.kind == CommandKind::park && !l.connected()) {
            log_.say("not parked yet: " + l.name() + " cannot be reached; the park goes when it is found");
        }
    }
}

// The rotator's position, every 2 s from shortly before the move to AOS
// until LOS.
void PassTracker::read_position(double mono, double day)
{
    DaemonLink& rotator = link(Device::rotator);
    if (!rotator.wanted() || mono < next_read_) {
        return;
    }
    std::size_t current = static_cast<std::size_t>(-1);
    for (std::size_t i = 0; i < plan_.passes.size(); ++i) {
        if (watch_from_[i] <= day && day <= plan_.passes[i].pass.listed.los_time) {
            current = i;
            break;
        }
    }
    if (current == static_cast<std::size_t>(-1)) {
        return;
    }
    if (current != watching_) {
        watching_ = current;
        watch_.begin();
    }
    next_read_ = mono + k_position_seconds;
    if (rotator.connected()) {
        rotator.offer(CommandKind::read_position, "p", day);
    }
}

void PassTracker::handle(Device d, const LinkEvent& e, double mono, double day)
{
    DaemonLink& l = link(d);
    const std::size_t kind = static_cast<std::size_t>(e.kind);
    switch (e.what) {
    case LinkEvent::What::note: log_.say_limited(e.text, e.text, mono); return;
    case LinkEvent::What::written: {
        double az = 0.0;
        double el = 0.0;
        if (d == Device::rotator && std::sscanf(e.command.c_str(), "P %lf %lf", &az, &el) == 2) {
            watch_.commanded(az, el);
            has_commanded_ = true;
            commanded_ = {az, el};
        }
        if (e.kind == CommandKind::downlink || e.kind == CommandKind::uplink) {
            double hz = 0.0;
            if (std::sscanf(e.command.c_str() + 1, " %lf", &hz) == 1) {
                (e.kind == CommandKind::downlink ? has_downlink_ : has_uplink_) = true;
                (e.kind == CommandKind::downlink ? downlink_hz_ : uplink_hz_) = hz;
            }
        }
        if (options_.verbose && e.kind != CommandKind::read_position) {
            char late[48];
            std::snprintf(late, sizeof late, " (%.0f ms after its time)", e.late * 1000.0);
            log_.say(e.command + " # " + comment_[static_cast<std::size_t>(d)][kind] + late);
        }
        return;
    }
    case LinkEvent::What::answered:
        if (e.kind == CommandKind::park) {
            log_.say(e.text == "RPRT 0" ? "parked at " + e.command.substr(2)
                                        : "not parked: " + l.name() + " replied " + e.text + " to \"" + e.command + "\"");
        } else if (e.text != "RPRT 0") {
            log_.say_limited(l.name() + " " + e.command.substr(0, 1) + " " + e.text,
                             l.name() + " replied " + e.text + " to \"" + e.command + "\" (" + device_word(d) + ", " +
                                 comment_[static_cast<std::size_t>(d)][kind] + ")",
                             mono);
        }
        return;
    case LinkEvent::What::position: {
        has_position_ = true;
        position_ = {e.az, e.el};
        if (watching_ >= plan_.passes.size()) {
            return;
        }
        const WorkedPass& w = plan_.passes[watching_];
        const bool up = w.pass.listed.aos_time <= day && day <= w.pass.listed.los_time;
        PassSample sky{};
        if (up) {
            sky = sample_of(w.pass.elements, w.pass.prepared, day, s_.gmst_at_day_0, s_.place);
        }
        const std::string stuck = watch_.reported(e.az, e.el, mono, day, up, sky.azimuth, sky.elevation);
        if (!stuck.empty()) {
            log_.say(l.name() + ": the rotator is " + stuck + " " + std::to_string(static_cast<int>(k_stuck_seconds)) +
                     " s ago");
        }
        return;
    }
    }
}

double PassTracker::wait_seconds(double mono) const
{
    double wait = k_longest_wait;
    if (next_ < plan_.commands.size()) {
        wait = std::min(wait, (plan_.commands[next_].t - day_now(year())) * k_seconds_per_day);
    }
    for (const DaemonLink& l : links_) {
        wait = std::min(wait, l.next_deadline() - mono);
    }
    if (next_read_ > mono) {
        wait = std::min(wait, next_read_ - mono);
    }
    wait = std::min({wait, log_.next_deadline() - mono, next_files_check_ - mono, programs_.next_deadline() - mono});
    if (!options_.status_file.empty() || !options_.status_page.empty()) {
        wait = std::min(wait, next_status_ - mono);
    }
    // The passes' moments (the AOS program's, AOS, the horizon, LOS) said
    // and acted on when they come.
    const double day = day_now(year());
    for (const WorkedPass& w : plan_.passes) {
        for (const double t : {w.pass.listed.aos_time - options_.aos_lead / k_seconds_per_day, w.pass.listed.aos_time,
                               w.clear, w.hidden, w.pass.listed.los_time}) {
            if (t > day) {
                wait = std::min(wait, (t - day) * k_seconds_per_day);
            }
        }
    }
    return std::max(0.0, wait);
}

int PassTracker::stop()
{
    programs_.end_all(); // they end while the rotator stops
    DaemonLink& rotator = link(Device::rotator);
    if (rotator.wanted()) {
        const LinkAnswer stopped = rotator.send_and_wait(CommandKind::stop, "S", day_now(year()), k_stop_seconds);
        log_.say(stopped.ok ? "the rotator is stopped" : "the rotator is not stopped: " + rotator.name() + " " + stopped.said);
        if (options_.reach.park) {
            char park[48];
            std::snprintf(park, sizeof park, "P %.1f %.1f", options_.reach.park_az, options_.reach.park_el);
            const LinkAnswer parked = rotator.send_and_wait(CommandKind::park, park, day_now(year()), k_park_seconds);
            log_.say(parked.ok ? std::string("parked at ") + (park + 2) : "not parked: " + rotator.name() + " " + parked.said);
        }
    }
    // The programs given what is left of the time, then ended.
    const double until = monotonic_now() + k_programs_end_seconds;
    std::vector<std::string> lines;
    while (monotonic_now() < until) {
        programs_.step(monotonic_now(), &lines);
        std::vector<pollfd> fds;
        programs_.add_fds(&fds);
        if (fds.empty()) {
            break;
        }
        poll(fds.data(), fds.size(), 20);
    }
    programs_.kill_all();
    for (const std::string& line : lines) {
        log_.say(line);
    }
    log_.say("stopped by signal " + std::to_string(track_stop_signal));
    return 0;
}

int PassTracker::run()
{
    const sigset_t waiting = take_signals();
    say_station_notes();
    seen_ = station_files_seen();
    candidate_ = seen_;
    last_mono_ = monotonic_now();
    last_day_ = day_now(year());
    next_files_check_ = last_mono_ + k_files_check_seconds;
    plan(last_day_);
    for (;;) {
        if (track_stop_signal != 0) {
            return stop();
        }
        if (track_reload != 0) {
            track_reload = 0;
            read_again("HUP");
        }
        const double mono = monotonic_now();
        double day = day_now(year());
        check_clock(mono, day);
        check_files(mono);
        day = day_now(year());
        if (day > plan_.until - k_replan_before_days) {
            plan(day);
        }
        say_moments(day);
        offer_due(day);
        read_position(mono, day);
        for (std::size_t d = 0; d < links_.size(); ++d) {
            std::vector<LinkEvent> events;
            links_[d].step(mono, day, &events);
            for (const LinkEvent& e : events) {
                handle(static_cast<Device>(d), e, mono, day);
            }
        }
        run_programs(mono, day);
        write_status(mono, day);
        log_.settle(mono);
        std::vector<pollfd> fds;
        for (const DaemonLink& l : links_) {
            if (l.wanted() && l.fd() >= 0) {
                fds.push_back({l.fd(), static_cast<short>(l.wants_write() ? POLLOUT : POLLIN), 0});
            }
        }
        programs_.add_fds(&fds);
        const double wait = wait_seconds(monotonic_now());
        timespec span{static_cast<time_t>(wait), static_cast<long>((wait - std::floor(wait)) * 1e9)};
        ppoll(fds.data(), fds.size(), &span, &waiting);
    }
}

} // namespace

int track_passes(const TrackOptions& options, StationDirectory s)
{
    PassTracker tracker(options, std::move(s));
    return tracker.run();
}
