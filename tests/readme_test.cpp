// The README's walk from element sets to a schedule, run as it stands there
// on the bundled sets.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "schedule_support.h"
#include "test_support.h"

namespace {

// The commands of the walk: the lines "    $ ..." of the README's section
// "From element sets to a schedule".
std::string walk_commands(const std::string& readme)
{
    const std::size_t from = readme.find("## From element sets to a schedule");
    const std::size_t to = readme.find("\n## ", from + 1);
    std::istringstream section(readme.substr(from, to - from));
    std::string commands;
    for (std::string line; std::getline(section, line);) {
        if (line.rfind("    $ ", 0) == 0) {
            commands += (commands.empty() ? "" : " && ") + line.substr(6);
        }
    }
    return commands;
}

} // namespace

TEST(Readme, WalkFromElementSetsToASchedule)
{
    const std::string top = data_path("../..");
    const std::string commands = walk_commands(read_text_file(top + "/README.md"));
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
