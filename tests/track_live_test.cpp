// orbitrack left alone with a station: against Hamlib's dummy daemons
// (rotctld -m 1, rigctld -m 1) read back after the run, and against
// stand-ins that flood, never answer, refuse or ramble; names that never
// resolve, a clock stepped, the station's files replaced.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "test_support.h"
#include "track/track.h"
#include "track_support.h"

namespace {

// SO-50 over the station: AOS 09:57:48.3, LOS 10:09:11.1 (orbitrack --plan).
const char* const k_in_pass = "2018-01-21 09:58:00";
const char* const k_near_los = "2018-01-21 10:08:48";
const char* const k_between = "2018-01-21 10:12:00"; // the next SO-50 pass rises at 11:38

// The commands of a plan between two times of day ("09:58:00.5"), as the
// log writes them: "F 436801025".
std::vector<std::string> plan_commands(const std::string& plan, const std::string& from, const std::string& to)
{
    std::vector<std::string> commands;
    std::istringstream lines(plan);
    for (std::string line; std::getline(lines, line);) {
        if (line.size() > 24 && line[0] != '#') {
            const std::string time = line.substr(11, 10);
            if (time > from && time < to) {
                commands.push_back(line.substr(23, line.find(" # ") - 23));
            }
        }
    }
    return commands;
}

double number_of(const std::string& reply, int line = 0)
{
    std::istringstream lines(reply);
    std::string text;
    for (int i = 0; i <= line; ++i) {
        std::getline(lines, text);
    }
    return std::atof(text.c_str());
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool k_sanitized = true; // the sanitizers' runtime takes time and memory of its own
#else
constexpr bool k_sanitized = false;
#endif

} // namespace

// The radio as Hamlib expects it, read back from rigctld -m 1: split on
// the named VFO before the first uplink, the uplink on the split VFO with
// I, or on a second radio with F; a receiver gets neither. Every command
// the plan has due while it runs is written, F and I due together alike,
// and numbers are written with a point whatever the locale.
TEST(TrackLive, TheRadioSetUpAsHamlibExpects)
{
    const std::string dir = track_station();
    // A German locale of its own, so that a program that took the locale's
    // numbers would write commas.
    const ProcessResult locale = run_shell_in(
        dir, "mkdir -p ../locale && localedef -i de_DE -f UTF-8 ../locale/de_DE.UTF-8 >/dev/null 2>&1; "
             "echo \"LOCPATH=$(cd ../locale && pwd)\"");
    const std::string german = locale.output.substr(0, locale.output.size() - 1) + " LC_NUMERIC=de_DE.UTF-8 ";
    ASSERT_EQ(run_shell_in(dir, german + "/usr/bin/printf %.1f 1").output, "1,0") << "the German locale is not made";

    // Downlink 436.795 MHz and uplink 145.85 MHz less the 1.2 kHz offset,
    // shifted by a satellite that comes nearer: heard higher, sent lower.
    const auto downlink = [](double f) { return f > 436.795e6 - 1200.0 && f < 436.795e6 + 12000.0; };
    const auto uplink = [](double f) { return f < 145.85e6 - 1200.0 && f > 145.85e6 - 12000.0; };
    struct Case {
        const char* options;
        const char* split; // what s reads back
        bool uplink_on_second;
    } cases[] = {
        {"", "1\nVFOB\n", false},
        {"--split-vfo Sub", "1\nSub\n", false},
        {"--uplink-radio 127.0.0.1:UPLINK", "0\n", true},
        {"--no-split", "0\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        Daemon radio("rigctld");
        Daemon second("rigctld");
        std::string options = c.options;
        if (const std::size_t at = options.find("UPLINK"); at != std::string::npos) {
            options.replace(at, 6, std::to_string(second.port));
        }
        const TrackRun run = run_tracker(dir, german + clock_at(k_in_pass),
                                         "--radio 127.0.0.1:" + std::to_string(radio.port) + " --verbose " + options +
                                             " SO-50",
                                         "sleep 3.5");
        EXPECT_EQ(run.status, 0) << run.log;
        EXPECT_EQ(radio.ask("s").substr(0, 2), std::string(c.split).substr(0, 2)) << run.log;
        if (std::string(c.split) != "0\n") {
            EXPECT_EQ(radio.ask("s"), c.split);
        }
        EXPECT_TRUE(downlink(number_of(radio.ask("f")))) << radio.ask("f") << run.log;
        if (c.uplink_on_second) {
            EXPECT_TRUE(uplink(number_of(second.ask("f")))) << second.ask("f") << run.log;
            EXPECT_EQ(occurrences(run.log, " I 1"), 0) << run.log;
        } else if (std::string(c.options) == "--no-split") {
            EXPECT_EQ(occurrences(run.log, "# SO-50 up"), 0) << run.log;
        } else {
            // The dummy reads the uplink back from VFOB alone.
            if (std::string(c.options).empty()) {
                EXPECT_TRUE(uplink(number_of(radio.ask("i")))) << radio.ask("i") << run.log;
            }
            // Split is set before the first uplink goes.
            EXPECT_LT(run.log.find(" S 1 "), run.log.find(" I 1")) << run.log;
        }
        // Nothing due is lost: every command the plan has between half a
        // second and three seconds into the run is written to its daemon.
        const std::string plan = plan_at(dir, k_in_pass, "--radio 127.0.0.1:1 " + options + " SO-50");
        const std::vector<std::string> due = plan_commands(plan, "09:58:00.5", "09:58:03.2");
        EXPECT_GE(due.size(), 2u) << plan.substr(0, 2000);
        for (const std::string& command : due) {
            EXPECT_NE(run.log.find("orbitrack: " + command + " # "), std::string::npos) << command << "\n" << run.log;
        }
        // Numbers with a point: no command line holds a comma.
        std::istringstream lines(run.log);
        for (std::string line; std::getline(lines, line);) {
            if (line.find(" # SO-50") != std::string::npos) {
                EXPECT_EQ(line.find(','), std::string::npos) << line;
            }
        }
    }
}

// The address forms: a name whose first address (::1) refuses and whose
// second (127.0.0.1) is rotctld's, as localhost is on Debian; an IPv6
// address in brackets with its port.
TEST(TrackLive, EveryAddressOfANameTried)
{
    const std::string dir = track_station();
    Daemon rotctld("rotctld");
    const TrackRun run = run_tracker(dir, "TEST_PRELOAD=" TEST_LOOKUPS_SHIM " " + clock_at(k_in_pass),
                                     "--rotator two.test:" + std::to_string(rotctld.port) + " SO-50", "sleep 2.5");
    EXPECT_EQ(run.status, 0) << run.log;
    EXPECT_EQ(run.log.find("cannot be reached"), std::string::npos) << run.log;
    EXPECT_GT(std::fabs(number_of(rotctld.ask("p"))), 1.0) << run.log; // it turned toward SO-50

    if (run_shell_in(dir, "python3 -c 'import socket; s = socket.socket(socket.AF_INET6); s.bind((\"::1\", 0))'")
            .status != 0) {
        GTEST_SKIP() << "no IPv6 loopback here";
    }
    Daemon six("rotctld", "::1");
    const TrackRun bracketed = run_tracker(dir, clock_at(k_in_pass),
                                           "--rotator [::1]:" + std::to_string(six.port) + " SO-50", "sleep 2.5");
    EXPECT_EQ(bracketed.log.find("cannot be reached"), std::string::npos) << bracketed.log;
    EXPECT_EQ(bracketed.status, 0) << bracketed.log;
}

// A name lookup that never answers holds up nothing: the radio is tuned
// while the rotator's name hangs, the lookup is given up after 10 s and
// said once, and TERM still ends the run at once. A chosen satellite
// without frequencies is said once not to be tuned.
TEST(TrackLive, ALookupThatNeverAnswers)
{
    const std::string dir = track_station();
    Daemon rigctld("rigctld");
    const TrackRun run = run_tracker(dir, "TEST_PRELOAD=" TEST_LOOKUPS_SHIM " " + clock_at(k_in_pass),
                                     "--rotator rotator.stuck.test --radio 127.0.0.1:" + std::to_string(rigctld.port) +
                                         " SO-50 AO-73",
                                     "sleep 2; echo \"f $(python3 -c 'import socket; s = socket.create_connection("
                                     "(\"127.0.0.1\", " + std::to_string(rigctld.port) +
                                         ")); s.sendall(b\"f\\n\"); print(s.recv(64).decode().strip())')\"; sleep 10.5");
    EXPECT_EQ(run.status, 0) << run.log;
    double tuned = 0.0;
    ASSERT_EQ(std::sscanf(run.output.c_str(), "f %lf", &tuned), 1) << run.output;
    EXPECT_NEAR(tuned, 436.795e6, 12000.0) << run.log; // tuned two seconds in, the lookup hanging
    EXPECT_EQ(occurrences(run.log, "orbitrack: rotctld at rotator.stuck.test:4533 cannot be reached: the name lookup did not "
                                   "answer within 10 s"),
              1)
        << run.log;
    EXPECT_LT(run.ended_ms, 1000) << run.log;
    // AO-73 has no line in frequencies.
    EXPECT_EQ(occurrences(run.log, "orbitrack: AO-73 has no line in frequencies: its radio will not be tuned\n"), 1)
        << run.log;
}

// Stand-ins for a rotctld gone wrong, each beside Hamlib's dummy radio:
// the radio is tuned whatever the rotator does, the fault is said once (a
// refusal once a minute; a daemon that never answered well is never
// "found"), TERM ends the run within a second, and the park and the stop
// are said as the daemon answered them.
TEST(TrackLive, HostileRotators)
{
    const std::string dir = track_station();
    struct Case {
        const char* mode;
        const char* said; // once
        const char* stopped;
        const char* parked;
    } cases[] = {
        // Its lines come before or after the first command is written.
        {"flood", "cannot be reached: a faulty daemon: it ",
         "the rotator is not stopped",
         "not parked: "},
        {"long", "cannot be reached: a faulty daemon: a reply line longer than 256 bytes", "the rotator is not stopped",
         "not parked: "},
        {"silent", "cannot be reached: no reply to \"P ", "the rotator is not stopped", "not parked: "},
        {"refuse", "replied RPRT -1 to \"P ",
         "the rotator is not stopped: rotctld at 127.0.0.1:PORT replied RPRT -1",
         "not parked: rotctld at 127.0.0.1:PORT replied RPRT -1"},
        {"follow", nullptr, "the rotator is stopped", "parked at 180.0 0.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Daemon rotator(c.mode, dir + "/../standin-" + c.mode);
        Daemon radio("rigctld");
        const std::string port = std::to_string(rotator.port);
        const TrackRun run = run_tracker(dir, clock_at(k_in_pass),
                                         "--rotator 127.0.0.1:" + port + " --radio 127.0.0.1:" +
                                             std::to_string(radio.port) + " --park 180,0 --az-range -180,540 SO-50",
                                         "sleep 1; ticks; sleep 6; ticks");
        EXPECT_EQ(run.status, 0) << run.log;
        EXPECT_NEAR(number_of(radio.ask("f")), 436.795e6, 12000.0) << run.log;
        const auto with_port = [&](std::string text) {
            if (const std::size_t at = text.find("PORT"); at != std::string::npos) {
                text.replace(at, 4, port);
            }
            return text;
        };
        if (c.said != nullptr) {
            EXPECT_EQ(occurrences(run.log, "orbitrack: rotctld at 127.0.0.1:" + port + " " + c.said), 1) << run.log;
        }
        EXPECT_NE(run.log.find(with_port(c.stopped)), std::string::npos) << run.log;
        EXPECT_NE(run.log.find(with_port(c.parked)), std::string::npos) << run.log;
        EXPECT_EQ(occurrences(run.log, "parked at"), std::string(c.mode) == "follow" ? 1 : 0) << run.log;
        EXPECT_LT(run.ended_ms, 1000) << run.log;
        ASSERT_EQ(run.ticks.size(), 2u);
        const double share = static_cast<double>(run.ticks[1] - run.ticks[0]) / sysconf(_SC_CLK_TCK) / 6.0;
        std::printf("a %s rotctld: %.2f %% of a core in a pass, %ld kB resident, TERM answered in %ld ms\n", c.mode,
                    share * 100.0, run.resident_kb, run.ended_ms);
        if (!k_sanitized) {
            EXPECT_LT(share, 0.05) << run.log;
            EXPECT_LT(run.resident_kb, 10 * 1024) << run.log;
        }
    }
}

// Between passes the tracker sleeps, with any set of daemons: a rotator
// alone, a radio alone, both, none.
TEST(TrackLive, SleepsBetweenPasses)
{
    const std::string dir = track_station();
    Daemon rotctld("rotctld");
    Daemon rigctld("rigctld");
    const std::string rotator = "--rotator 127.0.0.1:" + std::to_string(rotctld.port);
    const std::string radio = "--radio 127.0.0.1:" + std::to_string(rigctld.port);
    for (const std::string& daemons : {rotator, radio, rotator + " " + radio, std::string()}) {
        SCOPED_TRACE(daemons);
        const TrackRun run = run_tracker(dir, clock_at(k_between), daemons + " SO-50", "sleep 1.5; ticks; sleep 5; ticks");
        EXPECT_EQ(run.status, 0) << run.log;
        ASSERT_EQ(run.ticks.size(), 2u);
        const double share = static_cast<double>(run.ticks[1] - run.ticks[0]) / sysconf(_SC_CLK_TCK) / 5.0;
        std::printf("between passes with \"%s\": %.2f %% of a core, %ld kB resident\n", daemons.c_str(), share * 100.0,
                    run.resident_kb);
        // A loop that spins takes the whole core; one that sleeps, a tick or two.
        EXPECT_LE(run.ticks[1] - run.ticks[0], 3) << run.log;
    }
}

// A step of the wall clock: a day back to a moment SO-50 is up, and the
// tracker works it at once (the plan of the day after would leave it be).
TEST(TrackLive, TheClockSteppedBack)
{
    const std::string dir = track_station();
    Daemon rotctld("rotctld");
    Daemon rigctld("rigctld");
    write_text_file(dir + "/../clock-" + std::to_string(rotctld.port), "@2018-01-22 09:58:00\n");
    const TrackRun run = run_tracker(
        dir, clock_from_file(dir + "/../clock-" + std::to_string(rotctld.port)),
        "--rotator 127.0.0.1:" + std::to_string(rotctld.port) + " --radio 127.0.0.1:" + std::to_string(rigctld.port) +
            " SO-50",
        "sleep 2; echo \"before $(python3 -c 'import socket; s = socket.create_connection((\"127.0.0.1\", " +
            std::to_string(rigctld.port) + ")); s.sendall(b\"f\\n\"); print(s.recv(64).decode().strip())')\"; " +
            "echo '@2018-01-21 09:58:00' > ../clock-" + std::to_string(rotctld.port) + "; sleep 3");
    EXPECT_EQ(run.status, 0) << run.log;
    EXPECT_NE(run.output.find("before 145000000"), std::string::npos) << run.output << run.log; // not tuned yet
    // A day back, less the two seconds it ran (libfaketime begins the
    // clock anew at the moment the file is rewritten).
    double moved = 0.0;
    const std::size_t said = run.log.find("orbitrack: the clock moved by ");
    ASSERT_NE(said, std::string::npos) << run.log;
    ASSERT_EQ(std::sscanf(run.log.c_str() + said, "orbitrack: the clock moved by %lf s; planning anew from the new time",
                          &moved),
              1)
        << run.log;
    EXPECT_NEAR(moved, -86400.0 - 2.5, 1.0) << run.log;
    EXPECT_NE(run.log.find("orbitrack: pass chosen: SO-50: AOS 2018-01-21T09:57:48.3Z"), std::string::npos) << run.log;
    EXPECT_NEAR(number_of(rigctld.ask("f")), 436.795e6, 12000.0) << run.log;
    EXPECT_GT(std::fabs(number_of(rotctld.ask("p"))), 1.0) << run.log;
}

// The station's files replaced as the refresh replaces them (renamed into
// place): read again by themselves and planned anew; a kepc.dat that does
// not read is named and the plan before kept.
TEST(TrackLive, StationFilesReplaced)
{
    const std::string dir = track_station();
    const TrackRun run = run_tracker(
        dir, clock_at(k_between), "",
        "sleep 1; cp kepc.dat new.dat; mv new.dat kepc.dat; sleep 11; echo garbage > bad.dat; mv bad.dat kepc.dat; "
        "sleep 11");
    EXPECT_EQ(run.status, 0) << run.log;
    EXPECT_EQ(occurrences(run.log, "orbitrack: the station's files were replaced: the station's files read again"), 1)
        << run.log;
    EXPECT_EQ(occurrences(run.log, "orbitrack: the station's files were replaced: "), 2) << run.log;
    EXPECT_NE(run.log.find("kepc.dat"), run.log.rfind("the passes planned before are kept")) << run.log;
    EXPECT_NE(run.log.find("; the passes planned before are kept"), std::string::npos) << run.log;
}

// The antenna as the rotator reports it, read every 2 s: one that is where
// it was sent follows SO-50 within the rotator step to its LOS; one that
// never moves is said stuck, once, and followed badly.
TEST(TrackLive, TheAntennaAsTheRotatorReportsIt)
{
    const std::string dir = track_station();
    Daemon follow("follow", dir + "/../follow-log");
    Daemon stuck("stuck", dir + "/../stuck-log");
    const TrackRun followed = run_tracker(dir, clock_at(k_near_los),
                                          "--rotator 127.0.0.1:" + std::to_string(follow.port) + " SO-50", "sleep 25");
    const TrackRun stood = run_tracker(dir, clock_at(k_near_los),
                                       "--rotator 127.0.0.1:" + std::to_string(stuck.port) + " SO-50", "sleep 25");
    double within = 0.0;
    double worst = 0.0;
    const std::size_t at = followed.log.find("SO-50: the antenna followed within ");
    ASSERT_NE(at, std::string::npos) << followed.log;
    ASSERT_EQ(std::sscanf(followed.log.c_str() + at, "SO-50: the antenna followed within %lf deg, worst %lf", &within,
                          &worst),
              2);
    EXPECT_LE(within, worst);
    EXPECT_LT(worst, 1.5) << followed.log; // a new P each degree the satellite moves
    EXPECT_EQ(followed.log.find("stuck"), std::string::npos) << followed.log;
    EXPECT_NE(followed.log.find("LOS of SO-50; commands replaced by newer ones before they could be sent: 0"),
              std::string::npos)
        << followed.log;

    EXPECT_EQ(occurrences(stood.log, ": the rotator is stuck at 12.0 0.0, sent to "), 1) << stood.log;
    const std::size_t s = stood.log.find("SO-50: the antenna followed within ");
    ASSERT_NE(s, std::string::npos) << stood.log;
    ASSERT_EQ(std::sscanf(stood.log.c_str() + s, "SO-50: the antenna followed within %lf", &within), 1);
    EXPECT_GT(within, 20.0) << stood.log; // SO-50 sets near 175 degrees, the rotator at 12
    std::printf("%s%s", followed.log.substr(at, followed.log.find('\n', at) - at + 1).c_str(),
                stood.log.substr(s, stood.log.find('\n', s) - s + 1).c_str());
}
