// Nothing lost, nothing made up: the built programs in scratch directories,
// tried as a careless or hostile user would. Every refusal gives its
// message and status, every file that existed before is byte for byte the
// same after, and no temporary file is left behind.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "run/run.h"
#include "run/schedule.h"
#include "schedule_support.h"
#include "station/station.h"
#include "test_support.h"

namespace {

const char* const k_old_schedule = "an old schedule\n";

// A directory where orbimond would write a sound schedule: today's
// elements, a station file on the clock's year, an old schedule.
struct Station {
    std::string dir = make_scratch_dir();
    int year = 0;

    Station()
    {
        write_text_file(dir + "/kepc.dat", element_file_for_today(&year));
        station("schedule.txt");
        write_text_file(dir + "/schedule.txt", k_old_schedule);
    }

    void station(const std::string& schedule, const std::string& base = "")
    {
        write_text_file(dir + "/qthbbs", "HOME\n52.0 -5.0 20 " + (base.empty() ? std::to_string(year) : base) +
                                             " UTC0 " + schedule + "\n");
    }
};

struct RefusalCase {
    const char* label;
    const char* setup;    // shell commands run first in the directory
    const char* schedule; // the schedule file named in qthbbs
    const char* base;     // its base year; empty for the clock's year
    const char* message;  // what orbimond writes; {Y} stands for the clock's year
};

const RefusalCase k_refusals[] = {
    {"schedule_is_the_element_file", "", "kepc.dat", "",
     "the schedule file \"kepc.dat\" named in qthbbs is the input file kepc.dat; name another file\n"},
    {"schedule_is_the_element_file_by_another_path", "", "./kepc.dat", "",
     "the schedule file \"./kepc.dat\" named in qthbbs is the input file kepc.dat; name another file\n"},
    {"schedule_is_the_station_file", "", "qthbbs", "",
     "the schedule file \"qthbbs\" named in qthbbs is the input file qthbbs; name another file\n"},
    {"schedule_is_a_link_to_the_element_file", "ln -s kepc.dat elements", "elements", "",
     "the schedule file \"elements\" named in qthbbs is the input file kepc.dat; name another file\n"},
    {"schedule_is_a_link_to_the_station_file", "ln -s qthbbs station", "station", "",
     "the schedule file \"station\" named in qthbbs is the input file qthbbs; name another file\n"},
    {"schedule_is_a_directory", "mkdir out", "out", "",
     "cannot create the schedule file \"out\": not a regular file (a directory)\n"},
    {"schedule_is_a_fifo", "mkfifo out", "out", "",
     "cannot create the schedule file \"out\": not a regular file (a FIFO)\n"},
    {"element_file_is_a_directory", "mv kepc.dat elements && mkdir kepc.dat", "schedule.txt", "",
     "kepc.dat: not a regular file (a directory)\n"},
    {"station_file_is_a_fifo", "mv qthbbs station && mkfifo qthbbs", "schedule.txt", "",
     "qthbbs: not a regular file (a FIFO)\n"},
    {"station_file_is_a_link_to_dev_zero", "mv qthbbs station && ln -s /dev/zero qthbbs", "schedule.txt", "",
     "qthbbs: not a regular file (a device)\n"},
    {"element_file_too_large", "head -c 16777217 /dev/zero | tr '\\0' ' ' > kepc.dat", "schedule.txt", "",
     "kepc.dat: larger than 16 MiB\n"},
    {"base_year_after_the_clock", "", "schedule.txt", "{Y+1}",
     "qthbbs: base year {Y+1} lies after the clock's year {Y}\n"},
    {"base_year_fifty_years_before_the_clock", "", "schedule.txt", "{Y-50}",
     "qthbbs: base year {Y-50} lies 50 years or more before the clock's year {Y} (dates carry two-digit years)\n"},
    {"base_year_10000", "", "schedule.txt", "10000",
     "qthbbs: base year \"10000\" is not a year (write 26, 126 or 2026 for 2026)\n"},
    {"base_year_1e17", "", "schedule.txt", "1e17",
     "qthbbs: base year \"1e17\" is not a year (write 26, 126 or 2026 for 2026)\n"},
};

// The text with {Y}, {Y+1} and {Y-50} replaced by years around year.
std::string with_years(std::string text, int year)
{
    for (const auto& [mark, value] : {std::pair{"{Y+1}", year + 1}, std::pair{"{Y-50}", year - 50},
                                      std::pair{"{Y}", year}}) {
        for (std::size_t at; (at = text.find(mark)) != std::string::npos;) {
            text.replace(at, std::string(mark).size(), std::to_string(value));
        }
    }
    return text;
}

class Refusals : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(Refusals, MessageStatusAndEveryFileKept)
{
    const RefusalCase& c = GetParam();
    Station s;
    s.station(c.schedule, with_years(c.base, s.year));
    if (c.setup[0] != '\0') {
        ASSERT_EQ(run_shell_in(s.dir, c.setup).status, 0);
    }
    const std::string before = directory_listing(s.dir);
    const ProcessResult run = run_shell_in(s.dir, "\"$ORBIMOND\" </dev/null");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, with_years(c.message, s.year));
    EXPECT_EQ(directory_listing(s.dir), before);
}

INSTANTIATE_TEST_SUITE_P(Orbimond, Refusals, ::testing::ValuesIn(k_refusals),
                         [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.label); });

TEST(Faults, SoundRunReplacesTheScheduleAndLeavesNoTemporary)
{
    Station s;
    ASSERT_EQ(run_shell_in(s.dir, "chmod 640 schedule.txt").status, 0);
    const ProcessResult run = run_shell_in(s.dir, "\"$ORBIMOND\" </dev/null");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, "");
    const std::string schedule = read_text_file(s.dir + "/schedule.txt");
    EXPECT_EQ(schedule.rfind("SCHEDULE FOR SATELLITE ISS (ZARYA) FROM EPOCH ", 0), 0u);
    // The new schedule keeps the old one's permissions, and nothing else
    // appears beside it.
    EXPECT_EQ(run_shell_in(s.dir, "stat -c %a schedule.txt").output, "640\n");
    EXPECT_EQ(run_shell_in(s.dir, "ls").output, "kepc.dat\nqthbbs\nschedule.txt\n");
}

TEST(Faults, ScheduleThroughALinkReplacesTheLinkedFile)
{
    Station s;
    ASSERT_EQ(run_shell_in(s.dir, "mkdir keep && mv schedule.txt keep/ && ln -s keep/schedule.txt schedule.txt").status,
              0);
    const ProcessResult run = run_shell_in(s.dir, "\"$ORBIMOND\" </dev/null");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run_shell_in(s.dir, "readlink schedule.txt").output, "keep/schedule.txt\n");
    EXPECT_NE(read_text_file(s.dir + "/keep/schedule.txt"), k_old_schedule);
    EXPECT_EQ(run_shell_in(s.dir, "ls keep").output, "schedule.txt\n");
}

// A disk that fills while the schedule is written: a file-size limit makes
// the writes fail as a full disk does.
TEST(Faults, FullDiskKeepsTheOldSchedule)
{
    Station s;
    const std::string before = directory_listing(s.dir);
    const ProcessResult run = run_shell_in(s.dir, "trap '' XFSZ; ulimit -f 8; \"$ORBIMOND\" </dev/null");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "cannot write the schedule file \"schedule.txt\": File too large; the old file is kept\n");
    EXPECT_EQ(directory_listing(s.dir), before);
}

// An interrupt while the run waits after a refused element set: the run
// ends by the signal, the old schedule stays and the temporary goes.
TEST(Faults, InterruptAtAPauseKeepsTheOldSchedule)
{
    Station s;
    const std::string elements = read_text_file(s.dir + "/kepc.dat");
    const std::size_t numbers = elements.find('\n', elements.find('\n') + 1) + 1;
    // The first entry's eccentricity (its fourth number) becomes 1.5.
    std::string bad = elements;
    std::size_t at = numbers;
    for (int field = 0; field < 3; ++field) {
        at = bad.find(' ', at) + 1;
    }
    bad.replace(at, bad.find(' ', at) - at, "1.5");
    write_text_file(s.dir + "/kepc.dat", bad);
    const std::string before = directory_listing(s.dir);
    const ProcessResult run = run_shell_in(s.dir,
                                           "mkfifo ../pause-$$ && { sleep 30 > ../pause-$$ 2>/dev/null & writer=$!; "
                                           "\"$ORBIMOND\" < ../pause-$$ & pid=$!; sleep 1; kill -INT $pid; "
                                           "wait $pid; echo \"status $?\"; kill $writer; rm ../pause-$$; }");
    EXPECT_NE(run.output.find("eccentricity is between 0 and 1 including 0"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("status 130"), std::string::npos) << run.output;
    EXPECT_EQ(directory_listing(s.dir), before);
}

// The clock in 2018 against the base years around it.
TEST(ClockYear, OnlyTheFiftyYearsFromTheBaseYear)
{
    const std::time_t clock_2018 = utc_instant(2018, 1, 21, 0, 0, 0);
    struct Case {
        double base;
        const char* problem;
    } cases[] = {
        {126, "qthbbs: base year 2026 lies after the clock's year 2018"},
        {0, "qthbbs: base year 1900 lies 50 years or more before the clock's year 2018 (dates carry two-digit years)"},
        {68, "qthbbs: base year 1968 lies 50 years or more before the clock's year 2018 (dates carry two-digit years)"},
        {69, ""},
        {118, ""},
        {119, "qthbbs: base year 2019 lies after the clock's year 2018"},
    };
    for (const Case& c : cases) {
        base_year = c.base;
        EXPECT_EQ(clock_year_problem(clock_2018), c.problem) << c.base;
    }
}

// A directory holding the bundled element sets as amateur.tle.
std::string converter_dir()
{
    const std::string dir = make_scratch_dir();
    write_text_file(dir + "/amateur.tle", read_text_file(data_path("amateur-2018.tle")));
    return dir;
}

struct ConverterCase {
    const char* label;
    const char* setup;
    const char* arguments;
    int status;
    const char* message;
};

const ConverterCase k_converter_cases[] = {
    {"output_is_a_fifo", "mkfifo out", "-o out amateur.tle 25544", 1,
     "tle2kepc: cannot write \"out\": not a regular file (a FIFO)\n"},
    {"output_is_the_input", "", "-o amateur.tle amateur.tle 25544", 1,
     "tle2kepc: \"amateur.tle\" is the input; write the element file to another file\n"},
    {"output_is_a_link_to_the_input", "ln -s amateur.tle sets", "-o sets amateur.tle 25544", 1,
     "tle2kepc: \"sets\" is the input; write the element file to another file\n"},
    {"output_in_no_directory", "", "-o no/such/kepc.dat amateur.tle 25544", 1,
     "tle2kepc: cannot write \"no/such/kepc.dat\": No such file or directory\n"},
    {"base_year_10000", "", "--base-year 10000 amateur.tle 25544", 2,
     "tle2kepc: base year \"10000\" is not a year (write 26, 126 or 2026 for 2026); see tle2kepc --help\n"},
    {"base_year_1e17", "", "--base-year 1e17 amateur.tle 25544", 2,
     "tle2kepc: base year \"1e17\" is not a year (write 26, 126 or 2026 for 2026); see tle2kepc --help\n"},
};

class ConverterRefusals : public ::testing::TestWithParam<ConverterCase> {};

TEST_P(ConverterRefusals, MessageStatusAndEveryFileKept)
{
    const ConverterCase& c = GetParam();
    const std::string dir = converter_dir();
    if (c.setup[0] != '\0') {
        ASSERT_EQ(run_shell_in(dir, c.setup).status, 0);
    }
    const std::string before = directory_listing(dir);
    const ProcessResult run = run_shell_in(dir, std::string("\"$TLE2KEPC\" ") + c.arguments + " </dev/null");
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.output, c.message);
    EXPECT_EQ(directory_listing(dir), before);
}

INSTANTIATE_TEST_SUITE_P(Tle2kepc, ConverterRefusals, ::testing::ValuesIn(k_converter_cases),
                         [](const ::testing::TestParamInfo<ConverterCase>& info) {
                             return std::string(info.param.label);
                         });

// A device node where the element file should go stays a device node;
// only where the test may make one.
TEST(Tle2kepcFaults, OutputOntoADeviceNodeIsRefused)
{
    const std::string dir = converter_dir();
    if (run_shell_in(dir, "mknod null c 1 3").status != 0) {
        GTEST_SKIP() << "no device node can be made here";
    }
    const ProcessResult run = run_shell_in(dir, "\"$TLE2KEPC\" -o null amateur.tle 25544 </dev/null");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "tle2kepc: cannot write \"null\": not a regular file (a device)\n");
    EXPECT_EQ(run_shell_in(dir, "test -c null && ls").output, "amateur.tle\nnull\n");
}

TEST(Tle2kepcFaults, OutputThroughALinkReplacesTheLinkedFile)
{
    const std::string dir = converter_dir();
    ASSERT_EQ(run_shell_in(dir, "mkdir keep && echo old > keep/kepc.dat && ln -s keep/kepc.dat kepc.dat").status, 0);
    const ProcessResult run = run_shell_in(dir, "\"$TLE2KEPC\" --base-year 2018 -o kepc.dat amateur.tle 25544");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run_shell_in(dir, "readlink kepc.dat").output, "keep/kepc.dat\n");
    EXPECT_EQ(read_text_file(dir + "/keep/kepc.dat").rfind("ISS (ZARYA)\n", 0), 0u);
    EXPECT_EQ(run_shell_in(dir, "ls keep").output, "kepc.dat\n");
}

} // namespace
