// Nothing lost, nothing made up: the built programs in scratch directories,
// tried as a careless or hostile user would. Every refusal gives its
// message and status, every file that existed before is byte for byte the
// same after, and no temporary file is left behind.
#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <utility>

#include <string>
#include <vector>

#include "common/files.h"
#include "run/run.h"
#include "schedule/schedule.h"
#include "schedule_support.h"
#include "station/station.h"
#include "test_support.h"

namespace {

const char* const k_old_schedule = "an old schedule\n";

// A directory where orbimond would write a sound schedule: today's
// elements, a station file on their base year, an old schedule.
struct Station {
    std::string dir = make_scratch_dir();
    int year = 0; // the clock's
    int base = 0;

    Station()
    {
        write_text_file(dir + "/kepc.dat", element_file_for_today(&year, &base));
        station("schedule.txt");
        write_text_file(dir + "/schedule.txt", k_old_schedule);
    }

    void station(const std::string& schedule, const std::string& base = "")
    {
        write_text_file(dir + "/qthbbs", "HOME\n52.0 -5.0 20 " + (base.empty() ? std::to_string(this->base) : base) +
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

void PrintTo(const RefusalCase& c, std::ostream* out)
{
    *out << c.label;
}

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
     "cannot create the schedule file \"out\": not a regular file (a FIFO or pipe)\n"},
    {"element_file_is_a_directory", "mv kepc.dat elements && mkdir kepc.dat", "schedule.txt", "",
     "kepc.dat: not a regular file (a directory)\n"},
    {"station_file_is_a_fifo", "mv qthbbs station && mkfifo qthbbs", "schedule.txt", "",
     "qthbbs: not a regular file (a FIFO or pipe)\n"},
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
    {"base_year_1899_is_read_as_3799", "", "schedule.txt", "1899",
     "qthbbs: base year 1899 (read as 3799) lies after the clock's year {Y}\n"},
    {"base_year_two_digits_after_the_clock", "", "schedule.txt", "{YY+1}",
     "qthbbs: base year {YY+1} (read as {Y+1}) lies after the clock's year {Y}\n"},
    {"latitude_91", "printf 'HOME\\n91 -5 20 {B} UTC0 schedule.txt\\n' > qthbbs", "", "",
     "qthbbs: latitude \"91\" lies outside -90 to 90 degrees\n"},
    {"latitude_minus_180", "printf 'HOME\\n-180 -5 20 {B} UTC0 schedule.txt\\n' > qthbbs", "", "",
     "qthbbs: latitude \"-180\" lies outside -90 to 90 degrees\n"},
    {"latitude_1e308", "printf 'HOME\\n1e308 -5 20 {B} UTC0 schedule.txt\\n' > qthbbs", "", "",
     "qthbbs: latitude \"1e308\" lies outside -90 to 90 degrees\n"},
    {"longitude_1e6", "printf 'HOME\\n52 1e6 20 {B} UTC0 schedule.txt\\n' > qthbbs", "", "",
     "qthbbs: longitude \"1e6\" lies outside -360 to 360 degrees\n"},
    {"height_1e9", "printf 'HOME\\n52 -5 1e9 {B} UTC0 schedule.txt\\n' > qthbbs", "", "",
     "qthbbs: height \"1e9\" lies outside -1000 to 100000 metres\n"},
    {"height_minus_1e7", "printf 'HOME\\n52 -5 -1e7 {B} UTC0 schedule.txt\\n' > qthbbs", "", "",
     "qthbbs: height \"-1e7\" lies outside -1000 to 100000 metres\n"},
    {"element_file_empty", ": > kepc.dat", "schedule.txt", "",
     "kepc.dat: the file holds no entry (a failed conversion leaves such a file); write it again\n"},
    {"element_file_blank", "printf ' \\r\\n\\n\\t' > kepc.dat", "schedule.txt", "",
     "kepc.dat: the file holds no entry (a failed conversion leaves such a file); write it again\n"},
    {"schedule_is_the_element_file_through_its_directory", "ln -s . here", "here/kepc.dat", "",
     "the schedule file \"here/kepc.dat\" named in qthbbs is the input file kepc.dat; name another file\n"},
    {"schedule_on_standard_output_a_pipe", "", "/dev/stdout", "",
     "cannot create the schedule file \"/dev/stdout\": not a regular file (a FIFO or pipe)\n"},
    {"schedule_is_a_dangling_link", "ln -s nowhere/x out", "out", "",
     "cannot create the schedule file \"out\": a link to a file that does not exist\n"},
};

// The text with {Y}, {Y+1}, {Y-50} and {YY+1} (two digits) replaced by
// years around the clock's year of s, {B} by its base year.
std::string with_years(std::string text, const Station& s)
{
    const int year = s.year;
    for (const auto& [mark, value] : {std::pair{"{Y+1}", year + 1}, std::pair{"{Y-50}", year - 50},
                                      std::pair{"{YY+1}", (year + 1) % 100}, std::pair{"{Y}", year},
                                      std::pair{"{B}", s.base}}) {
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
    s.station(c.schedule, with_years(c.base, s));
    if (c.setup[0] != '\0') {
        ASSERT_EQ(run_shell_in(s.dir, with_years(c.setup, s)).status, 0);
    }
    const std::string before = directory_listing(s.dir);
    const ProcessResult run = run_shell_in(s.dir, "\"$ORBIMOND\" </dev/null");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, with_years(c.message, s));
    EXPECT_EQ(directory_listing(s.dir), before);
}

INSTANTIATE_TEST_SUITE_P(Orbimond, Refusals, ::testing::ValuesIn(k_refusals),
                         [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.label); });

// Inputs that are read with a word on standard error: the schedule is
// written as usual.
struct WarningCase {
    const char* label;
    const char* setup;   // shell commands run first in the directory
    const char* written; // the schedule file the run writes
    const char* message; // standard error; {Y} stands for the clock's year
};

void PrintTo(const WarningCase& c, std::ostream* out)
{
    *out << c.label;
}

const WarningCase k_warnings[] = {
    {"schedule_name_with_a_blank", "printf 'HOME\\n52 -5 20 {B} UTC0 my sched.txt\\n' > qthbbs", "my",
     "qthbbs: the schedule file name is \"my\"; \"sched.txt\" after it is ignored (a name holds no blanks)\n"},
    {"text_after_the_six_fields", "printf 'HOME\\n52 -5 20 {B}\\nUTC0 schedule.txt\\n\\nsee the manual\\n' > qthbbs",
     "schedule.txt", "qthbbs: \"see\" after the six fields is ignored\n"},
    {"entries_after_the_14th", "{ cat kepc.dat; head -n 10 kepc.dat; } > more && mv more kepc.dat", "schedule.txt",
     "kepc.dat: 2 entries after the 14th are not scheduled (the file holds at most 14)\n"},
    {"byte_order_marks", "for f in qthbbs kepc.dat; do printf '\\357\\273\\277' | cat - $f > more && mv more $f; done",
     "schedule.txt", ""},
};

class Warnings : public ::testing::TestWithParam<WarningCase> {};

TEST_P(Warnings, TheScheduleIsWrittenAsUsual)
{
    const WarningCase& c = GetParam();
    Station s;
    ASSERT_EQ(run_shell_in(s.dir, with_years(c.setup, s)).status, 0);
    const ProcessResult run = run_shell_in(s.dir, "\"$ORBIMOND\" </dev/null");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, with_years(c.message, s));
    EXPECT_EQ(read_text_file(s.dir + "/" + c.written).rfind("SCHEDULE FOR SATELLITE ISS (ZARYA) FROM EPOCH ", 0), 0u);
    EXPECT_EQ(run_shell_in(s.dir, "ls -A | grep -c orbimond-").output, "0\n");
}

INSTANTIATE_TEST_SUITE_P(Orbimond, Warnings, ::testing::ValuesIn(k_warnings),
                         [](const ::testing::TestParamInfo<WarningCase>& info) { return std::string(info.param.label); });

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
// the writes fail as a full disk does. The old schedule is kept; with none,
// none is said to be.
TEST(Faults, FullDiskKeepsTheOldSchedule)
{
    Station s;
    const std::string before = directory_listing(s.dir);
    const ProcessResult run = run_shell_in(s.dir, "ulimit -f 8; \"$ORBIMOND\" </dev/null");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "cannot write the schedule file \"schedule.txt\": File too large; the old file is kept\n");
    EXPECT_EQ(directory_listing(s.dir), before);

    ASSERT_EQ(run_shell_in(s.dir, "rm schedule.txt").status, 0);
    const ProcessResult first = run_shell_in(s.dir, "ulimit -f 8; \"$ORBIMOND\" </dev/null");
    EXPECT_EQ(first.output, "cannot write the schedule file \"schedule.txt\": File too large\n");
    EXPECT_EQ(run_shell_in(s.dir, "ls -A").output, "kepc.dat\nqthbbs\n");
}

// Any name the system allows works: the temporary has a short name of its
// own beside it.
TEST(Faults, LongestScheduleNameWorks)
{
    Station s;
    const std::string name(255, 's');
    s.station(name);
    const ProcessResult run = run_shell_in(s.dir, "\"$ORBIMOND\" </dev/null");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(read_text_file(s.dir + "/" + name).rfind("SCHEDULE FOR SATELLITE ", 0), 0u);
    EXPECT_EQ(run_shell_in(s.dir, "ls -A | grep -c orbimond-").output, "0\n");
}

// The element file of s with the first entry's eccentricity (its fourth
// number) made 1.5, so that the run pauses at its refusal.
void refuse_first_eccentricity(const Station& s)
{
    std::string elements = read_text_file(s.dir + "/kepc.dat");
    std::size_t at = elements.find('\n', elements.find('\n') + 1) + 1;
    for (int field = 0; field < 3; ++field) {
        at = elements.find(' ', at) + 1;
    }
    elements.replace(at, elements.find(' ', at) - at, "1.5");
    write_text_file(s.dir + "/kepc.dat", elements);
}

// A signal while the run waits after a refused element set: the run ends by
// the signal, the old schedule stays and the temporary goes. The run is a
// foreground command: a shell starts background ones with SIGINT and
// SIGQUIT ignored.
class SignalAtAPause : public ::testing::TestWithParam<std::pair<const char*, int>> {};

TEST_P(SignalAtAPause, EndsTheRunAndKeepsTheOldSchedule)
{
    const auto [name, number] = GetParam();
    Station s;
    refuse_first_eccentricity(s);
    const std::string before = directory_listing(s.dir);
    const ProcessResult run = run_shell_in(
        s.dir, std::string("mkfifo ../pause-$$ && { sleep 30 > ../pause-$$ 2>/dev/null & writer=$!; "
                           "{ sleep 1; kill -") +
                   name + " $(cat ../pid-$$); } & sh -c 'echo $$ > \"$1\"; exec \"$2\"' run ../pid-$$ \"$ORBIMOND\" < ../pause-$$; "
                          "echo \"status $?\"; kill $writer; rm ../pause-$$ ../pid-$$; }");
    EXPECT_NE(run.output.find("eccentricity is between 0 and 1 including 0"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("status " + std::to_string(128 + number)), std::string::npos) << run.output;
    EXPECT_EQ(directory_listing(s.dir), before);
}

INSTANTIATE_TEST_SUITE_P(Orbimond, SignalAtAPause,
                         ::testing::Values(std::pair{"INT", SIGINT}, std::pair{"QUIT", SIGQUIT},
                                           std::pair{"TERM", SIGTERM}, std::pair{"HUP", SIGHUP},
                                           std::pair{"USR1", SIGUSR1}, std::pair{"ALRM", SIGALRM}),
                         [](const auto& info) { return std::string(info.param.first); });

// A signal between the making of a temporary and its registration (the
// moment widened by a shim that slows mkstemp): each program ends by the
// signal and leaves no temporary and every file as it was.
class SignalBeforeTheTemporaryIsRegistered : public ::testing::TestWithParam<std::pair<const char*, const char*>> {};

TEST_P(SignalBeforeTheTemporaryIsRegistered, LeavesNoTemporary)
{
    const auto [label, command] = GetParam();
    Station s;
    write_text_file(s.dir + "/amateur.tle", read_text_file(data_path("amateur-2018.tle")));
    ASSERT_EQ(run_shell_in(s.dir, "\"$ORBIMOND\" </dev/null >/dev/null 2>&1").status, 0);
    const std::string before = directory_listing(s.dir);
    const ProcessResult run = run_shell_in(
        s.dir, std::string("ORBISKY='") + ORBISKY_EXE + "'; SLOW_MKSTEMP_MARK=../mark-$$ LD_PRELOAD='" +
                   SLOW_MKSTEMP_SHIM + "' ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:verify_asan_link_order=0\" " + command +
                   " </dev/null >/dev/null 2>&1 & pid=$!; n=0; until [ -e ../mark-$$ ] || [ $n -gt 200 ]; do "
                   "sleep 0.02; n=$((n+1)); done; kill -TERM $pid; wait $pid 2>/dev/null; echo \"status $?\"; rm -f ../mark-$$");
    EXPECT_EQ(run.output, "status " + std::to_string(128 + SIGTERM) + "\n");
    EXPECT_EQ(directory_listing(s.dir), before);
}

INSTANTIATE_TEST_SUITE_P(Programs, SignalBeforeTheTemporaryIsRegistered,
                         ::testing::Values(std::pair{"orbimond", "\"$ORBIMOND\""},
                                           std::pair{"orbisky", "\"$ORBISKY\" --ics passes.ics"},
                                           std::pair{"tle2kepc", "\"$TLE2KEPC\" -o kepc.dat amateur.tle ISS"}),
                         [](const auto& info) { return std::string(info.param.first); });

// Standard output a pipe without a reader while a refusal is reported: the
// message is lost, the run goes on and the schedule is replaced whole.
TEST(Faults, ClosedPipeOnStandardOutputDoesNotEndTheRun)
{
    Station s;
    refuse_first_eccentricity(s);
    const ProcessResult run = run_shell_in(s.dir, "mkfifo ../pipe-$$ && exec 5<>../pipe-$$ 6>../pipe-$$ 5<&- && "
                                                  "rm ../pipe-$$ && \"$ORBIMOND\" </dev/null >&6 2>/dev/null; "
                                                  "echo \"status $?\"");
    EXPECT_EQ(run.output, "status 0\n");
    EXPECT_EQ(read_text_file(s.dir + "/schedule.txt").rfind("SCHEDULE FOR SATELLITE ", 0), 0u);
    EXPECT_EQ(run_shell_in(s.dir, "ls -A").output, "kepc.dat\nqthbbs\nschedule.txt\n");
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
    StationState station{};
    for (const Case& c : cases) {
        station.base_year = c.base;
        station.base_year_written = 1900.0 + c.base;
        EXPECT_EQ(clock_year_problem(station, clock_2018), c.problem) << c.base;
    }
}

// The first hours of a base year: a pass in progress at the start may have
// risen in the year before, where no date can be written. The run is
// refused while the first rise search of a scheduled satellite can reach
// back before day 1.0, and nothing is written.
TEST(FirstHoursOfTheBaseYear, RefusedWhileARiseSearchCanReachTheYearBefore)
{
    struct Case {
        const char* satellite;
        std::time_t clock;
        double base;
        const char* message; // empty: the schedule is written
    } cases[] = {
        {"MOLNIYA 3-8", utc_instant(2018, 1, 1, 0, 5, 0), 118,
         "kepc.dat: entry 1 (MOLNIYA 3-8): a pass in progress at the start may have risen before 1 January 2018, "
         "where base year 2018 begins; make 2017 the base year, in qthbbs and for tle2kepc (--base-year 2017)\n"},
        {"ISS (ZARYA)", utc_instant(2018, 1, 2, 11, 0, 0), 118,
         "kepc.dat: entry 1 (ISS (ZARYA)): a pass in progress at the start may have risen before 1 January 2018, "
         "where base year 2018 begins; make 2017 the base year, in qthbbs and for tle2kepc (--base-year 2017)\n"},
        {"ISS (ZARYA)", utc_instant(2018, 1, 2, 12, 1, 0), 118, ""},
        {"MOLNIYA 3-8", utc_instant(2018, 1, 1, 0, 5, 0), 117, ""},
    };
    std::vector<ElementSet> sets = element_sets_from("amateur-2018.tle");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.satellite);
        std::vector<ElementSet> chosen;
        for (const ElementSet& set : sets) {
            if (set.name == c.satellite) {
                chosen.push_back(set);
            }
        }
        ASSERT_EQ(chosen.size(), 1u);
        const std::string dir = make_scratch_dir();
        const std::string out = dir + "/stdout.txt";
        const std::string schedule = dir + "/schedule.txt";
        const auto run = [&] {
            SatelliteTables satellites = load_rows(chosen, c.base);
            write_schedule_at(satellites, schedule, 52.0, -5.0, c.base, c.clock);
        };
        if (c.message[0] == '\0') {
            run();
            EXPECT_EQ(read_text_file(schedule).rfind(std::string("SCHEDULE FOR SATELLITE ") + c.satellite, 0), 0u);
            continue;
        }
        EXPECT_EXIT(
            {
                std::freopen(out.c_str(), "w", stdout);
                run();
            },
            ::testing::ExitedWithCode(1), "");
        EXPECT_EQ(read_text_file(out), c.message);
        EXPECT_EQ(run_shell_in(dir, "ls -A").output, "stdout.txt\n");
    }
}

// Paths that lead to one place, whether a file stands there or not.
TEST(Paths, SamePlaceThroughAnyDirectory)
{
    const std::string dir = make_scratch_dir();
    ASSERT_EQ(run_shell_in(dir, "mkdir sub && ln -s sub link && touch other sub/qthbbs && ln -s sub/qthbbs named").status, 0);
    struct Case {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"sub/kepc.dat", "sub/kepc.dat", true},
        {"sub/kepc.dat", "./sub/../sub/kepc.dat", true},
        {"sub/kepc.dat", "link/kepc.dat", true},
        {"sub/kepc.dat", "sub/qthbbs", false},
        {"named", "sub/qthbbs", true}, // a link, to the file it names
        {"other", "sub/other", false},
        {"no/such/kepc.dat", "no/such/kepc.dat", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(same_path(dir + "/" + c.a, dir + "/" + c.b), c.same) << c.a << " " << c.b;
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

void PrintTo(const ConverterCase& c, std::ostream* out)
{
    *out << c.label;
}

const ConverterCase k_converter_cases[] = {
    {"output_is_a_fifo", "mkfifo out", "-o out amateur.tle 25544", 1,
     "tle2kepc: cannot write \"out\": not a regular file (a FIFO or pipe)\n"},
    {"output_is_the_input", "", "-o amateur.tle amateur.tle 25544", 1,
     "tle2kepc: \"amateur.tle\" is the input; write the element file to another file\n"},
    {"output_is_a_link_to_the_input", "ln -s amateur.tle sets", "-o sets amateur.tle 25544", 1,
     "tle2kepc: \"sets\" is the input; write the element file to another file\n"},
    {"output_in_no_directory", "", "-o no/such/kepc.dat amateur.tle 25544", 1,
     "tle2kepc: cannot write \"no/such/kepc.dat\": No such file or directory\n"},
    {"output_is_the_station_file", "printf 'HOME\\n52 -5 20 2018 UTC0 s.txt\\n' > qthbbs", "-o qthbbs amateur.tle 25544", 1,
     "tle2kepc: \"qthbbs\" is the station file qthbbs; write the element file to another file (kepc.dat)\n"},
    {"output_is_the_station_file_by_its_path", "printf 'HOME\\n52 -5 20 2018 UTC0 s.txt\\n' > qthbbs",
     "-o ./qthbbs amateur.tle 25544", 1,
     "tle2kepc: \"./qthbbs\" is the station file qthbbs; write the element file to another file (kepc.dat)\n"},
    {"output_would_be_a_station_file", "", "-o qthbbs amateur.tle 25544", 1,
     "tle2kepc: \"qthbbs\" is the station file qthbbs; write the element file to another file (kepc.dat)\n"},
    // Another directory's station file: ../qthbbs from a station's subdirectory.
    {"output_is_another_station_file", "mkdir station && printf 'HOME\\n52 -5 20 2018 UTC0 s.txt\\n' > station/qthbbs",
     "-o station/qthbbs amateur.tle 25544", 1,
     "tle2kepc: \"station/qthbbs\" is named as a station file is; write the element file to another file (kepc.dat)\n"},
    {"output_is_the_file_on_standard_input", "ln amateur.tle same.tle", "-o same.tle - 25544 < amateur.tle", 1,
     "tle2kepc: \"same.tle\" is the input; write the element file to another file\n"},
    {"standard_input_without_end", "", "-o kepc.dat - < /dev/zero", 1,
     "tle2kepc: cannot read standard input: larger than 64 MiB\n"},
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
    const ProcessResult run = run_shell_in(dir, std::string("\"$TLE2KEPC\" </dev/null ") + c.arguments);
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
