// The README's walks, run as they stand there: from element sets to a
// schedule on the bundled sets, and from an install to an unattended
// station.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "schedule_support.h"
#include "test_support.h"
#include "track_support.h"

namespace {

// The README's section under a heading.
std::string section_of(const std::string& readme, const std::string& heading)
{
    const std::size_t from = readme.find("## " + heading + "\n");
    const std::size_t to = readme.find("\n## ", from + 1);
    return from == std::string::npos ? "" : readme.substr(from, to - from);
}

// The commands of a walk: the lines "    $ ..." of a section, in turn.
std::string walk_commands(const std::string& section)
{
    std::istringstream lines(section);
    std::string commands;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("    $ ", 0) == 0) {
            commands += (commands.empty() ? "" : " && ") + line.substr(6);
        }
    }
    return commands;
}

// The lines of a text that begin with start, without the start's blanks.
std::vector<std::string> lines_beginning(const std::string& text, const std::string& start)
{
    std::istringstream lines(text);
    std::vector<std::string> found;
    for (std::string line; std::getline(lines, line);) {
        const std::size_t at = line.find(start);
        if (at != std::string::npos && line.find_first_not_of(" #", 0) == at) {
            found.push_back(line.substr(at));
        }
    }
    return found;
}

std::string replaced(std::string text, const std::string& what, const std::string& with)
{
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
    }
    return text;
}

} // namespace

TEST(Readme, WalkFromElementSetsToASchedule)
{
    const std::string top = data_path("../..");
    const std::string commands =
        walk_commands(section_of(read_text_file(top + "/README.md"), "From element sets to a schedule"));
    ASSERT_NE(commands.find("tle2kepc -o kepc.dat"), std::string::npos) << commands;

    // A copy of the project's top: the examples and the built programs.
    const std::string dir = make_scratch_dir();
    const std::string build = std::string(ORBIMOND_EXE).substr(0, std::string(ORBIMOND_EXE).rfind('/'));
    ASSERT_EQ(run_shell_in(dir, "mkdir examples && cp '" + top + "/examples/amateur-2018.tle' examples/ && ln -s '" +
                                    build + "' build-programs")
                  .status,
              0);
    const ProcessResult run = run_shell_in(dir, commands + " </dev/null");
    EXPECT_EQ(run.status, 0) << run.output;

    const std::string schedule = read_text_file(dir + "/station/schedule.txt");
    const auto listed = parse_schedule(schedule, 126);
    ASSERT_EQ(listed.size(), 4u) << run.output;
    EXPECT_EQ(listed[0].name, "ISS (ZARYA)");
    EXPECT_EQ(listed[3].name, "AO-73");
    for (const ListedSatellite& sat : listed) {
        EXPECT_FALSE(sat.passes.empty()) << sat.name;
    }
    // The walk shows the schedule, and the warnings about the old sets.
    EXPECT_NE(run.output.find("SCHEDULE FOR SATELLITE ISS (ZARYA) FROM EPOCH "), std::string::npos);
    EXPECT_NE(run.output.find("kepc.dat: entry 1 (ISS (ZARYA)): its elements are "), std::string::npos);
    // The ten warnings the README announces: each program's word on the age
    // of each of the four sets, and the two nicknames.
    const auto count = [&](const std::string& text) {
        std::size_t n = 0;
        for (std::size_t at = 0; (at = run.output.find(text, at)) != std::string::npos; ++at) {
            ++n;
        }
        return n;
    };
    EXPECT_EQ(count(" days old; use current element sets\n"), 8u);
    EXPECT_EQ(count(": its name is written as its nickname "), 2u);
    EXPECT_NE(read_text_file(top + "/README.md").find("The walk shows ten warnings"), std::string::npos);
}

// The README's walk from an install to an unattended station, run as it
// stands: the station's commands with HOME a scratch directory, the
// refresh's download of the public service's URL answered by the stand-in
// service (a shim at libcurl's door; the URL the refresh keeps is the
// README's), `crontab -e` by a stand-in that lets $EDITOR add the README's
// line, which is then run as cron runs it, and the example unit's
// orbitrack line against Hamlib's dummy daemons where it expects them. The
// install is cmake's into a DESTDIR, so /usr/local in the cron line and
// the unit is read below it.
TEST(Readme, WalkToAnUnattendedStation)
{
    const std::string top = data_path("../..");
    const std::string readme = read_text_file(top + "/README.md");
    const std::string commands = walk_commands(section_of(readme, "Install, manual pages, refresh and cron"));
    ASSERT_NE(commands.find("orbimond-refresh && crontab -e"), std::string::npos) << commands;
    // One cron line, the same wherever it is shown.
    const std::vector<std::string> cron_lines = lines_beginning(readme, "17 */6 * * *");
    ASSERT_EQ(cron_lines.size(), 2u);
    EXPECT_EQ(cron_lines[1], cron_lines[0]);
    EXPECT_EQ(lines_beginning(read_text_file(top + "/examples/orbitrack.service"), "17 */6 * * *"),
              std::vector<std::string>{cron_lines[0]});
    const std::string cron_line = cron_lines[0];

    const std::string root = make_scratch_dir();
    const std::string home = root + "/home";
    const ProcessResult install =
        run_shell_in(root, "mkdir home bin && DESTDIR='" + root + "' flock '" + std::string(ORBIMOND_BINARY_DIR) +
                               "/.install-tree.lock' '" + std::string(CMAKE_COMMAND_PATH) + "' --install '" +
                               ORBIMOND_BINARY_DIR + "' --prefix /usr/local >/dev/null");
    ASSERT_EQ(install.status, 0) << install.output;

    // Today's sets at the service: the bundled ones moved to the day, as
    // the demo moves them.
    const std::string morning = "2027-01-04 09:30:00";
    const auto clock = [](const std::string& moment) { return held_clock(moment, ELEMENT_SERVICE_SHIM); };
    const std::string build = std::string(ORBIMOND_EXE).substr(0, std::string(ORBIMOND_EXE).rfind('/'));
    ASSERT_EQ(run_shell_in(root, clock(morning) + "'" + build + "/demo_epochs' < '" +
                                     data_path("amateur-2018.tle") + "' > current.tle")
                  .status,
              0);
    Service service(root + "/current.tle");

    // crontab -e as cron's own: the table copied, edited with $EDITOR, kept.
    write_text_file(root + "/bin/crontab", "#!/bin/sh\n[ \"$1\" = -e ] || exit 1\ntouch '" + root +
                                               "/crontab' && cp '" + root + "/crontab' '" + root +
                                               "/crontab.edit' && ${VISUAL:-$EDITOR} '" + root +
                                               "/crontab.edit' && mv '" + root + "/crontab.edit' '" + root +
                                               "/crontab'\n");
    write_text_file(root + "/bin/add-the-line", "#!/bin/sh\ncat >> \"$1\" <<'LINE'\n" + cron_line + "\nLINE\n");
    ASSERT_EQ(run_shell_in(root, "chmod +x bin/crontab bin/add-the-line").status, 0);

    const std::string session = "export HOME='" + home + "' PATH='" + root + "/usr/local/bin:" + root +
                                "/bin:/usr/bin:/bin' EDITOR='" + root + "/bin/add-the-line' ORBIMOND_TEST_SERVICE='" +
                                service.base + "' " + clock(morning) + " && unset VISUAL && ";
    const ProcessResult walk = run_shell_in(root, session + commands + " </dev/null");
    ASSERT_EQ(walk.status, 0) << walk.output;
    for (const char* name : {"downloaded-elements", "kepc.dat", "schedule.txt", "schedule.html"}) {
        EXPECT_TRUE(file_exists(home + "/station/" + name)) << name << "\n" << walk.output;
    }
    EXPECT_EQ(walk.output.find("frequencies: line"), std::string::npos) << walk.output;
    EXPECT_NE(read_text_file(home + "/station/schedule.html").find("436.795"), std::string::npos); // SO-50's radio
    const auto listed = parse_schedule(read_text_file(home + "/station/schedule.txt"), 126);
    ASSERT_EQ(listed.size(), 4u) << walk.output;
    for (const ListedSatellite& sat : listed) {
        EXPECT_FALSE(sat.passes.empty()) << sat.name;
    }
    EXPECT_EQ(service.requests().substr(0, service.requests().find('|')),
              "/NORAD/elements/gp.php?GROUP=amateur&FORMAT=csv");
    EXPECT_EQ(read_text_file(root + "/crontab"), cron_line + "\n");

    // Cron's run three hours on, with cron's environment: nothing new, so
    // nothing printed (cron mails whatever is).
    std::istringstream fields(cron_line);
    std::string field;
    for (int i = 0; i < 5; ++i) {
        fields >> field;
    }
    std::string job;
    std::getline(fields >> std::ws, job);
    job = replaced(job, "/usr/local/", root + "/usr/local/");
    std::string quoted;
    for (char c : job) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    const ProcessResult cron = run_shell_in(root, "env -i HOME='" + home + "' LOGNAME=operator SHELL=/bin/sh "
                                                  "PATH=/usr/bin:/bin ORBIMOND_TEST_SERVICE='" + service.base + "' " +
                                                  clock("2027-01-04 12:17:00") + "/bin/sh -c '" + quoted +
                                                  "' </dev/null");
    EXPECT_EQ(cron.status, 0) << cron.output;
    EXPECT_EQ(cron.output, "");
    EXPECT_EQ(occurrences(service.requests(), "\n"), 2) << service.requests();
    EXPECT_NE(service.requests().find("/NORAD/elements/gp.php?GROUP=amateur&FORMAT=csv|Mon, 04 Jan 2027"),
              std::string::npos)
        << service.requests();

    // The example unit's orbitrack line in the unit's working directory,
    // with the daemons where it names them (the program the build's,
    // which the install copied).
    const std::string unit = read_text_file(top + "/examples/orbitrack.service");
    EXPECT_EQ(lines_beginning(unit, "WorkingDirectory="), std::vector<std::string>{"WorkingDirectory=%h/station"});
    const std::vector<std::string> start = lines_beginning(unit, "ExecStart=/usr/local/bin/orbitrack ");
    ASSERT_EQ(start.size(), 1u);
    const std::string arguments = start[0].substr(std::string("ExecStart=/usr/local/bin/orbitrack ").size());
    ASSERT_NE(arguments.find("--rotator 127.0.0.1:4533 --radio 127.0.0.1:4532 "), std::string::npos) << arguments;
    if (!port_is_free(4533) || !port_is_free(4532)) {
        GTEST_SKIP() << "a daemon already listens on 4532 or 4533 here";
    }
    Daemon rotctld("rotctld", "127.0.0.1", 4533);
    Daemon rigctld("rigctld", "127.0.0.1", 4532);
    const TrackRun run = run_tracker(home + "/station", clock_at("2027-01-04 12:17:00"), arguments, "sleep 3");
    EXPECT_EQ(run.status, 0) << run.log;
    EXPECT_EQ(run.log.find("cannot be reached"), std::string::npos) << run.log;
    EXPECT_EQ(run.log.find("RPRT -"), std::string::npos) << run.log;
    EXPECT_EQ(occurrences(run.log, "parked at 180.0 0.0"), 1) << run.log;
    EXPECT_EQ(run.log.find("will not be tuned"), std::string::npos) << run.log; // the walk gave the radios
}
