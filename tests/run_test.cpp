// The run's defaults, its error reports and the program as a process.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "common/constants.h"
#include "common/report.h"
#include "elements/satellites.h"
#include "run/run.h"
#include "search/search_state.h"
#include "test_support.h"
#include "timescale/timescale_state.h"

TEST(Defaults, MonthTableAndInitialValues)
{
    const MonthEntry* months = month_table;

    // Each month's name and the days before it in a common year, as the C
    // library's calendar gives them (the C locale's abbreviation, the day of
    // the year of the 1st of the month in 2001).
    for (int m = 0; m < 12; ++m) {
        std::tm first{};
        first.tm_year = 101;
        first.tm_mon = m;
        first.tm_mday = 1;
        const std::time_t instant = timegm(&first);
        std::tm fields{};
        gmtime_r(&instant, &fields);
        char name[8];
        std::strftime(name, sizeof name, "%b", &fields);
        for (char* c = name; *c != '\0'; ++c) {
            *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
        }
        EXPECT_STREQ(months[m].name, name);
        EXPECT_EQ(months[m].first_day, fields.tm_yday);
    }
    // A new search starts at day number 1.0 and orbit count 1, with no
    // phase and no flag set.
    const SearchWork fresh{};
    EXPECT_EQ(fresh.track_time, 1.0);
    EXPECT_EQ(fresh.orbit_phase, 0.0);
    EXPECT_EQ(fresh.epoch_phase, 0.0);
    EXPECT_EQ(fresh.orbit_count, 1.0);
    EXPECT_EQ(fresh.start_predicted, 0);
    EXPECT_EQ(fresh.coarse_search, 0);
    EXPECT_EQ(fresh.revolution_done, 0);
    EXPECT_EQ(fresh.search_direction, 0);
    EXPECT_STREQ(element_file_name, "kepc.dat");
}

TEST(Defaults, ConstantsHoldPublishedValues)
{
    // pi is the double the C library's atan(1.0) x 4.0 gives.
    EXPECT_EQ(k_pi, std::atan(1.0) * 4.0);
    // Independent values: pi to 17 figures, a degree in radians, and the
    // earth's turn against the stars in a day of UT (360.98564736629 degrees,
    // which the model's ratio 1.002737909 holds to its nine decimals).
    EXPECT_NEAR(k_pi, 3.14159265358979324, 1e-15);
    EXPECT_NEAR(k_deg_to_rad, 0.0174532925199432958, 1e-17);
    EXPECT_NEAR(k_earth_turn_rate, 360.98564736629 * 0.0174532925199432958, 5e-9);
}

struct ReportCase {
    int code;
    const char* text;
};

void PrintTo(const ReportCase& c, std::ostream* out)
{
    *out << "code " << c.code;
}

class ReportThatPauses : public ::testing::TestWithParam<ReportCase> {};

// Codes 1 to 4 write their message, read exactly one line and return.
TEST_P(ReportThatPauses, WritesMessageAndReadsOneLine)
{
    set_standard_input("first line\nsecond line\n");
    testing::internal::CaptureStdout();
    report_error(GetParam().code, "unused");
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), GetParam().text);
    EXPECT_EQ(rest_of_standard_input(), "second line\n");
}

INSTANTIATE_TEST_SUITE_P(
    Codes, ReportThatPauses,
    ::testing::Values(ReportCase{1, "\n\neccentricity is between 0 and 1 including 0\n"},
                      ReportCase{2, "\n\npasses cannot occur\n"},
                      ReportCase{3, "\n\nmean motion or drag is incosistent\n"},
                      ReportCase{4, "year must be greater than cy, see function D\n"}),
    [](const auto& info) { return "code_" + std::to_string(info.param.code); });

TEST(Report, PauseGoesOnAtEndOfInput)
{
    set_standard_input("");
    testing::internal::CaptureStdout();
    report_error(4, "");
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "year must be greater than cy, see function D\n");
}

TEST(Report, UnknownCodeDoesNothing)
{
    testing::internal::CaptureStdout();
    report_error(9, "text");
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// Codes 0 and 5 end the run; their output goes to a file the child opens.
TEST(ReportDeathTest, EndingCodes)
{
    const std::string dir = make_scratch_dir();
    const std::string usage = dir + "/usage.txt";
    EXPECT_EXIT(
        {
            std::freopen(usage.c_str(), "w", stdout);
            report_error(0, "");
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(read_text_file(usage), "\033[2JUsage orbimond -k [kepfile] -q [qthfile]");

    const std::string fatal = dir + "/fatal.txt";
    EXPECT_EXIT(
        {
            std::freopen(fatal.c_str(), "w", stdout);
            report_error(5, "qthbbs: latitude \"x\" is not a number");
        },
        ::testing::ExitedWithCode(1), "");
    EXPECT_EQ(read_text_file(fatal), "qthbbs: latitude \"x\" is not a number\n");
}

TEST(Program, MissingStationFile)
{
    const std::string dir = make_scratch_dir();
    write_text_file(dir + "/kepc.dat", "");
    const ProcessResult run = run_program_in(dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "\nqth file selected not found\n");
}

TEST(Program, MissingElementFile)
{
    const std::string dir = make_scratch_dir();
    write_text_file(dir + "/qthbbs", "HOME\n0 0 0 26 UTC0 out.txt\n");
    const ProcessResult run = run_program_in(dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "\nkepfile selected not found\n");
    EXPECT_FALSE(file_exists(dir + "/out.txt"));
}

// The command line: --help and --version answer and end, anything else is
// a usage error; none of them reads or writes a file.
TEST(Program, CommandLine)
{
    const struct {
        const char* arguments;
        int status;
        const char* output_start; // of standard output
        const char* errors;       // standard error
    } cases[] = {
        {"--help", 0, "usage: orbimond [--help | --version]\nRun in a station's directory", ""},
        {"-h", 0, "usage: orbimond [--help | --version]\n", ""},
        {"--version", 0, "orbimond 1.1\n", ""},
        {"-k other.dat", 2, "", "usage: orbimond [--help | --version]; it takes no other arguments\n"},
        {"--help --version", 2, "", "usage: orbimond [--help | --version]; it takes no other arguments\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const std::string dir = make_scratch_dir();
        write_text_file(dir + "/qthbbs", "HOME\n0 0 0 26 UTC0 out.txt\n");
        write_text_file(dir + "/kepc.dat", "");
        const std::string before = directory_listing(dir);
        const ProcessResult run = run_shell_in(dir, "\"$ORBIMOND\" " + std::string(c.arguments) + " 2>errors.txt </dev/null");
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.output.rfind(c.output_start, 0), 0u) << run.output;
        EXPECT_EQ(read_text_file(dir + "/errors.txt"), c.errors);
        std::remove((dir + "/errors.txt").c_str());
        EXPECT_EQ(directory_listing(dir), before);
    }
}

TEST(Program, ScheduleFileThatCannotBeCreated)
{
    const std::string dir = make_scratch_dir();
    write_text_file(dir + "/qthbbs", "HOME\n0 0 0 26 UTC0 no/such/dir/out.txt\n");
    write_text_file(dir + "/kepc.dat", ".SKIPPED\nX\n1 0 0 0 0 0 1 0 0 0 0 0 W 0 0\n");
    const ProcessResult run = run_program_in(dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output,
              "cannot create the schedule file \"no/such/dir/out.txt\": No such file or directory\n");
}
