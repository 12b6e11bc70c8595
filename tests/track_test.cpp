// orbitrack: the path of a pass laid on rotators of every common reach,
// the plan of the coming passes, and a pass worked against Hamlib's own
// dummy rotator and radio (rotctld -m 1, rigctld -m 1) on free ports.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "schedule/schedule.h"
#include "schedule_support.h"
#include "test_support.h"
#include "timescale/timescale.h"
#include "track/track.h"
#include "track/track_watch.h"
#include "track_support.h"

namespace {

// A pass's samples a second apart: azimuth from a0 turning by turn
// degrees, elevation rising to highest in the middle.
std::vector<PassSample> pass_of(double a0, double turn, double highest, int seconds = 600)
{
    std::vector<PassSample> samples;
    for (int i = 0; i <= seconds; ++i) {
        const double f = static_cast<double>(i) / seconds;
        const double az = std::fmod(a0 + turn * f + 720.0, 360.0);
        samples.push_back({i / 86400.0, az, highest * std::sin(f * M_PI), 1000.0, 0.0});
    }
    return samples;
}

RotatorReach reach_of(double az_min, double az_max, double el_max = 90.0)
{
    RotatorReach r;
    r.az_min = az_min;
    r.az_max = az_max;
    r.el_max = el_max;
    return r;
}

} // namespace

// The path on each kind of rotator: a wrap that holds the whole pass
// where one exists (a 450-degree rotator's overlap used), else the flip
// where the elevation allows it, else a turn through the stop or a wait
// at it, whichever leaves the antenna less long off the satellite; the
// laid path never beyond the reach and, on a wrap or a flip, on the
// satellite at every second.
TEST(TrackPlan, PathOnEveryKindOfRotator)
{
    const std::vector<PassSample> north = pass_of(300.0, 120.0, 40.0); // 300 through north to 60
    const std::vector<PassSample> south = pass_of(120.0, 120.0, 40.0); // 120 through south to 240
    const std::vector<PassSample> overhead = pass_of(10.0, 180.0, 89.5);
    const std::vector<PassSample> wide = pass_of(200.0, 330.0, 50.0);  // nearly a whole turn, across north
    const std::vector<PassSample> past = pass_of(200.0, 169.0, 40.0);  // 9 degrees past north
    struct Case {
        const char* label;
        const std::vector<PassSample>* samples;
        RotatorReach reach;
        PathKind kind;
    } cases[] = {
        {"north on 0-360", &north, reach_of(0, 360), PathKind::through_stop},
        {"north on 0-450", &north, reach_of(0, 450), PathKind::wrap},
        {"north on -180-180", &north, reach_of(-180, 180), PathKind::wrap},
        {"north on a rotator that flips", &north, reach_of(0, 360, 180), PathKind::flip},
        {"south on 0-360", &south, reach_of(0, 360), PathKind::wrap},
        {"south on -180-180", &south, reach_of(-180, 180), PathKind::through_stop},
        {"overhead on 0-360", &overhead, reach_of(0, 360), PathKind::wrap},
        {"nearly a turn on 0-450", &wide, reach_of(0, 450), PathKind::through_stop},
        {"nearly a turn on 0-360", &wide, reach_of(0, 360), PathKind::through_stop},
        {"nearly a turn on -180-540", &wide, reach_of(-180, 540), PathKind::wrap},
        {"9 degrees past the stop on 0-360", &past, reach_of(0, 360), PathKind::wait_at_stop},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const PathPlan plan = plan_path(*c.samples, c.reach, 30.0, 180.0);
        EXPECT_EQ(plan.kind, c.kind) << plan.said;
        const std::vector<Pointing> laid = lay_path(plan, *c.samples, c.reach);
        ASSERT_EQ(laid.size(), c.samples->size());
        double worst = 0.0;
        for (std::size_t i = 0; i < laid.size(); ++i) {
            ASSERT_GE(laid[i].az, c.reach.az_min);
            ASSERT_LE(laid[i].az, c.reach.az_max);
            ASSERT_GE(laid[i].el, c.reach.el_min);
            ASSERT_LE(laid[i].el, c.reach.el_max);
            worst = std::max(worst, angle_between(laid[i].az, laid[i].el, (*c.samples)[i].azimuth,
                                                  (*c.samples)[i].elevation));
        }
        if (c.kind == PathKind::wrap || c.kind == PathKind::flip) {
            EXPECT_LT(worst, 0.01) << plan.said;
        } else if (c.kind == PathKind::wait_at_stop) {
            EXPECT_LT(worst, 9.5) << plan.said; // never further than the satellite goes past the stop
        }
    }
    // The turn through the stop falls where the pass crosses the stop's
    // azimuth: the only place a 0-360 rotator can make it.
    const PathPlan turn = plan_path(north, reach_of(0, 360), 30.0, 180.0);
    ASSERT_EQ(turn.parts.size(), 2u);
    const double crossing = 60.0 / 120.0 * 600.0 / 86400.0; // north at 60 of 120 degrees
    EXPECT_NEAR(turn.parts[1].from_t, crossing, 2.0 / 86400.0);
}

// The plan of the coming passes under a held clock: a comment before each
// pass with its path, the rotator's commands within its reach, and each
// downlink tuned from above its nominal frequency to below it as the
// satellite comes and goes, with the offset of the frequencies file.
TEST(TrackPlan, CommandsOfTheComingPasses)
{
    const std::string dir = track_station();
    for (const char* reach : {"--park 180,0", "--az-range 0,450", "--az-range -180,180", "--el-range 0,180"}) {
        SCOPED_TRACE(reach);
        const ProcessResult plan = run_shell_in(
            dir, clock_at("2018-01-21 09:30:00") + "'" ORBITRACK_EXE "' --plan --hours 12 " + reach + " 2>&1");
        ASSERT_EQ(plan.status, 0) << plan.output;
        std::istringstream lines(plan.output);
        int passes = 0;
        int rotator = 0;
        double last_so50_down = 0.0;
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("# ", 0) == 0) {
                ++passes;
                EXPECT_NE(line.find(": AOS 2018-01-21T"), std::string::npos) << line;
                last_so50_down = 0.0;
                continue;
            }
            ASSERT_EQ(line.size() > 23 && line[21] == 'Z' && line[19] == '.', true) << line;
            const std::string command = line.substr(23);
            if (command[0] == 'P') {
                ++rotator;
                double az = 0.0;
                double el = 0.0;
                ASSERT_EQ(std::sscanf(command.c_str(), "P %lf %lf", &az, &el), 2) << line;
                const double az_min = std::string(reach).find("-180") != std::string::npos ? -180.0 : 0.0;
                const double az_max = std::string(reach).find("450") != std::string::npos ? 450.0
                                      : std::string(reach).find("-180") != std::string::npos ? 180.0
                                                                                               : 360.0;
                EXPECT_GE(az, az_min) << line;
                EXPECT_LE(az, az_max) << line;
                EXPECT_GE(el, 0.0) << line;
                EXPECT_LE(el, std::string(reach).find("0,180") != std::string::npos ? 180.0 : 90.0) << line;
            } else if (command.find("# SO-50 down") != std::string::npos) {
                double f = 0.0;
                ASSERT_EQ(std::sscanf(command.c_str(), "F %lf", &f), 1) << line;
                // The Doppler of a low orbit at 437 MHz stays within 12 kHz;
                // the calibration moves it 1.2 kHz down.
                EXPECT_LT(std::fabs(f - (436.795e6 - 1200.0)), 12000.0) << line;
                if (last_so50_down != 0.0) {
                    EXPECT_LT(f, last_so50_down) << line;
                }
                last_so50_down = f;
            }
        }
        EXPECT_GE(passes, 4);
        EXPECT_GT(rotator, 100);
        // In time order throughout: a park never comes after the move to
        // the next pass's AOS point.
        std::istringstream again(plan.output);
        std::string previous;
        for (std::string line; std::getline(again, line);) {
            if (line.rfind("# ", 0) != 0) {
                EXPECT_LE(previous, line.substr(0, 22)) << line;
                previous = line.substr(0, 22);
            }
        }
    }
}

// The calibration: the satellite's drift (offset=) moves the downlink and
// the uplink as an inverting transponder relates them, the other way; the
// radio's reference error (ppm=) lowers every frequency sent by as much.
// The first F and I of AO-73's first pass, with and without them.
TEST(TrackPlan, RadioCalibration)
{
    const std::string dir = track_station();
    const auto first = [&](const std::string& line, char command) {
        write_text_file(dir + "/frequencies", line + "\n");
        const ProcessResult plan = run_shell_in(
            dir, clock_at("2018-01-21 09:30:00") + "'" ORBITRACK_EXE "' --plan --hours 12 AO-73");
        std::istringstream lines(plan.output);
        for (std::string text; std::getline(lines, text);) {
            double f = 0.0;
            if (text.size() > 23 && text[23] == command && std::sscanf(text.c_str() + 24, " %lf", &f) == 1) {
                return f;
            }
        }
        ADD_FAILURE() << plan.output.substr(0, 500);
        return 0.0;
    };
    const std::string plain = "AO-73 down=145.950 up=435.150 inverting";
    const std::string calibrated = plain + " offset=2 ppm=10";
    // Down: +2000 Hz, less 10 ppm of 145.95 MHz; up: -2000 Hz, less 10 ppm of 435.15 MHz.
    EXPECT_NEAR(first(calibrated, 'F') - first(plain, 'F'), 2000.0 - 1459.5, 1.5);
    EXPECT_NEAR(first(calibrated, 'I') - first(plain, 'I'), -2000.0 - 4351.5, 1.5);
}

TEST(TrackProgram, AnswersAndRefusals)
{
    const std::string dir = track_station();
    struct Case {
        const char* arguments;
        int status;
        const char* message;
    } cases[] = {
        {"--version", 0, "orbitrack (orbimond) " ORBIMOND_VERSION "\n"},
        {"--az-range 0,300 --plan", 2,
         "orbitrack: --az-range must span 360 degrees or more, so that every azimuth can be reached; see orbitrack "
         "--help\n"},
        {"--az-range 0,600 --plan", 2,
         "orbitrack: --az-range \"0,600\" is not MIN,MAX within -180 to 540, MIN below MAX; see orbitrack --help\n"},
        {"--park 400,10 --plan", 2, "orbitrack: --park lies outside --az-range and --el-range; see orbitrack --help\n"},
        {"--plan XO-99", 1, "orbitrack: no satellite of kepc.dat is \"XO-99\"\n"},
        {"--frobnicate", 2, "orbitrack: unknown option \"--frobnicate\"; see orbitrack --help\n"},
        {"--rotator-step 0 --plan", 2,
         "orbitrack: --rotator-step \"0\" is not a number from 0.1 to 10; see orbitrack --help\n"},
        {"--rotator-speed 0.05,3 --plan", 2,
         "orbitrack: --rotator-speed \"0.05,3\" is not A,B within 0.1 to 100; see orbitrack --help\n"},
        {"--rotator [::1 --plan", 2,
         "orbitrack: --rotator \"[::1\" is not HOST, HOST:PORT, [IPV6]:PORT or an IPv6 address (a port from 1 to "
         "65535); see orbitrack --help\n"},
        {"--radio 'host;rm -rf ~' --plan", 2,
         "orbitrack: --radio \"host;rm -rf ~\" is not HOST, HOST:PORT, [IPV6]:PORT or an IPv6 address (a port from "
         "1 to 65535); see orbitrack --help\n"},
        {"--uplink-radio localhost --plan", 2,
         "orbitrack: --uplink-radio needs --radio, the radio that receives; see orbitrack --help\n"},
        {"--split-vfo 'VFOB\nP 0 90' --plan", 2,
         "orbitrack: --split-vfo \"VFOB?P 0 90\" is not a VFO's name (VFOB, Sub, Main); see orbitrack --help\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const ProcessResult run = run_shell_in(dir, "'" ORBITRACK_EXE "' " + std::string(c.arguments) + " 2>&1");
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.output, c.message);
    }
    // A plan onto a full device is refused, with the reason.
    for (const char* arguments : {"--plan", "--version"}) {
        const ProcessResult run = run_shell_in(dir, "'" ORBITRACK_EXE "' " + std::string(arguments) + " 2>&1 >/dev/full");
        EXPECT_EQ(run.status, 1) << arguments;
        EXPECT_NE(run.output.find("orbitrack: cannot write the "), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(" to standard output: No space left on device\n"), std::string::npos) << run.output;
    }
}

// The example unit's command line is one orbitrack takes: planned with it
// on the bundled station, it plans.
TEST(TrackProgram, TheExampleUnitRuns)
{
    const std::string dir = track_station();
    const std::string unit = read_text_file(std::string(ORBIMOND_SOURCE_DIR) + "/examples/orbitrack.service");
    const std::size_t at = unit.find("\nExecStart=/usr/local/bin/orbitrack ");
    ASSERT_NE(at, std::string::npos) << unit;
    const std::string arguments = unit.substr(at + 36, unit.find('\n', at + 1) - at - 36);
    const ProcessResult plan = run_shell_in(dir, clock_at("2018-01-21 09:30:00") + "'" ORBITRACK_EXE "' --plan " +
                                                     arguments + " 2>&1");
    EXPECT_EQ(plan.status, 0) << arguments << "\n" << plan.output;
    EXPECT_NE(plan.output.find(" to AOS\n"), std::string::npos) << plan.output.substr(0, 500);
}

// The address forms of --rotator, --radio and --uplink-radio.
TEST(TrackProgram, DaemonAddresses)
{
    struct Case {
        const char* text;
        bool read;
        const char* host;
        int port;
    } cases[] = {
        {"localhost", true, "localhost", 4533},
        {"rotator.example:4600", true, "rotator.example", 4600},
        {"192.168.1.20:4533", true, "192.168.1.20", 4533},
        {"[::1]:4600", true, "::1", 4600},
        {"[fe80::1%eth0]:4600", true, "fe80::1%eth0", 4600},
        {"[::1]", true, "::1", 4533},
        {"::1", true, "::1", 4533},
        {"2001:db8::20", true, "2001:db8::20", 4533},
        {"host:0", false, "", 0},
        {"host:65536", false, "", 0},
        {"host:45x", false, "", 0},
        {"host:", false, "", 0},
        {"[::1]4600", false, "", 0},
        {"[host]:4600", false, "", 0},
        {"", false, "", 0},
        {"a b", false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string host = "before";
        int port = 4533;
        EXPECT_EQ(read_daemon_address(c.text, &host, &port), c.read);
        if (c.read) {
            EXPECT_EQ(host, c.host);
            EXPECT_EQ(port, c.port);
        } else {
            EXPECT_EQ(host, "before");
            EXPECT_EQ(port, 4533);
        }
    }
}

// A kind of log line said once, then held for a minute and said with the
// count of those held; a kind quiet for a minute is said at once again.
TEST(TrackProgram, TheLogBoundedByKind)
{
    TrackLog log;
    testing::internal::CaptureStderr();
    for (int i = 0; i < 5; ++i) {
        log.say_limited("refused", "rotctld replied RPRT -1 (" + std::to_string(i) + ")", 10.0 * i);
    }
    log.say_limited("other", "another kind", 5.0);
    log.settle(59.0);
    const std::string within = testing::internal::GetCapturedStderr();
    EXPECT_EQ(occurrences(within, "orbitrack: "), 2) << within;
    EXPECT_NE(within.find("orbitrack: rotctld replied RPRT -1 (0)\n"), std::string::npos) << within;
    EXPECT_EQ(log.next_deadline(), 60.0);
    testing::internal::CaptureStderr();
    log.settle(61.0);
    log.settle(66.0); // the other kind was quiet: nothing to say
    log.say_limited("other", "another kind again", 67.0);
    const std::string after = testing::internal::GetCapturedStderr();
    EXPECT_NE(after.find("orbitrack: rotctld replied RPRT -1 (4) (4 times in the last minute)\n"), std::string::npos)
        << after;
    EXPECT_NE(after.find("orbitrack: another kind again\n"), std::string::npos) << after;
    EXPECT_EQ(occurrences(after, "orbitrack: "), 2) << after;
}

// The angle on the sky between two directions a rotator's axes give, a
// flipped one (elevation past 90) among them.
TEST(TrackProgram, SkySeparation)
{
    const struct {
        double az1, el1, az2, el2, degrees;
    } cases[] = {
        {10.0, 0.0, 20.0, 0.0, 10.0},   // along the horizon
        {0.0, 90.0, 180.0, 90.0, 0.0},  // the zenith, whatever the azimuth
        {0.0, 60.0, 180.0, 60.0, 60.0}, // across the zenith
        {30.0, 100.0, 210.0, 80.0, 0.0}, // flipped: the same direction
        {370.0, 10.0, 10.0, 10.0, 0.0},  // a 450-degree rotator's overlap
        {0.0, 45.0, 0.0, 46.0, 1.0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(sky_separation(c.az1, c.el1, c.az2, c.el2), c.degrees, 1e-9)
            << c.az1 << " " << c.el1 << " " << c.az2 << " " << c.el2;
    }
}

// A pass in progress worked against Hamlib's dummies: the rotator turns
// toward the satellite and the radio is tuned to its Doppler-shifted
// downlink; a rotctld killed and started again is lost and found; TERM
// stops the rotator and ends the run with status 0.
TEST(TrackLive, APassAgainstHamlibsDummies)
{
    const std::string dir = track_station();
    const ProcessResult plan =
        run_shell_in(dir, clock_at("2018-01-21 09:30:00") + "'" ORBITRACK_EXE "' --plan --hours 6 SO-50");
    const std::size_t aos_at = plan.output.find(": AOS ");
    ASSERT_NE(aos_at, std::string::npos) << plan.output;
    const std::string aos = plan.output.substr(aos_at + 6, 19); // 2018-01-21T09:57:46
    std::string moment = aos;
    moment[10] = ' ';
    // Ten seconds into the pass.
    const int second = std::stoi(moment.substr(17, 2));
    const int minute = std::stoi(moment.substr(14, 2));
    char later[32];
    std::snprintf(later, sizeof later, "%s%02d:%02d", moment.substr(0, 14).c_str(), minute + (second + 10) / 60,
                  (second + 10) % 60);

    Daemon rotctld("rotctld");
    Daemon rigctld("rigctld");
    ASSERT_NE(rotctld.ask("_"), "") << "rotctld -m 1 does not answer";
    const std::string start = clock_at(later) + "'" ORBITRACK_EXE "' --rotator 127.0.0.1:" +
                              std::to_string(rotctld.port) + " --radio 127.0.0.1:" + std::to_string(rigctld.port) +
                              " --az-range -180,450 --verbose SO-50 2>../track-log-$$ & pid=$!; ";
    const ProcessResult run = run_shell_in(
        dir, start + "sleep 4; kill -TERM $pid; wait $pid; echo \"status $?\"; cat ../track-log-$$; rm ../track-log-$$");
    EXPECT_NE(run.output.find("status 0\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("orbitrack: pass chosen: SO-50: AOS " + aos), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("orbitrack: stopped by signal 15"), std::string::npos) << run.output;
    // The dummy rotator has turned from 0 toward the satellite, then stopped.
    const std::string position = rotctld.ask("p");
    double az = 0.0;
    double el = 0.0;
    ASSERT_EQ(std::sscanf(position.c_str(), "%lf %lf", &az, &el), 2) << position;
    EXPECT_GT(std::fabs(az) + std::fabs(el), 1.0) << position;
    // The radio hears the downlink shifted upward (the satellite comes
    // nearer), less the calibration's 1.2 kHz.
    const double f = std::stod(rigctld.ask("f"));
    EXPECT_GT(f, 436.795e6 - 1200.0);
    EXPECT_LT(f, 436.795e6 + 12000.0);
}

// A daemon not there at the start is tried again, said once, and reached
// once it comes; one killed in mid-pass is lost, said once, and found
// again when it is back: "found again" only after "lost".
TEST(TrackLive, ADaemonThatComesLateOrGoesAway)
{
    const std::string dir = track_station();
    const int port = free_port();
    const std::string rotctld = "rotctld -m 1 -T 127.0.0.1 -t " + std::to_string(port) + " 2>/dev/null & rot=$!; ";
    const ProcessResult run = run_shell_in(
        dir, clock_at("2018-01-21 09:57:50") + "'" ORBITRACK_EXE "' --rotator 127.0.0.1:" + std::to_string(port) +
                 " SO-50 2>../late-log-$$ & pid=$!; sleep 1.5; " + rotctld + "sleep 6.5; kill $rot; wait $rot; "
                 "sleep 3; " + rotctld + "sleep 7; kill -TERM $pid; wait $pid; echo \"status $?\"; kill $rot; "
                 "cat ../late-log-$$; rm ../late-log-$$");
    EXPECT_NE(run.output.find("status 0\n"), std::string::npos) << run.output;
    const std::string name = "rotctld at 127.0.0.1:" + std::to_string(port);
    const auto count = [&](const std::string& what) {
        int n = 0;
        for (std::size_t at = run.output.find(what); at != std::string::npos; at = run.output.find(what, at + 1)) {
            ++n;
        }
        return n;
    };
    EXPECT_EQ(count(name + " cannot be reached: "), 1) << run.output;
    EXPECT_EQ(count(name + " is lost: "), 1) << run.output;
    EXPECT_EQ(count(name + " is reached"), 1) << run.output;
    EXPECT_EQ(count(name + " is found again"), 1) << run.output;
    EXPECT_LT(run.output.find(name + " is lost: "), run.output.find(name + " is found again")) << run.output;
}
