// orbimond-refresh end to end in station directories, with file:// URLs
// that curl reads without a network: each step that fails replaces
// nothing, and the script ends with that step's status.
#include <gtest/gtest.h>

#include <string>

#include "test_support.h"

namespace {

// A station directory with the bundled sets to download, a choice, and the
// files an earlier refresh left.
struct RefreshStation {
    std::string dir = make_scratch_dir();
    std::string url = "file://" + data_path("amateur-2018.tle");

    RefreshStation()
    {
        write_text_file(dir + "/qthbbs", "HOME\n52 -5 20 2018 UTC0 schedule.txt\n");
        write_text_file(dir + "/satellites", "# the low ones\nISS\n\n  SO50  \r\n");
        write_text_file(dir + "/kepc.dat", "old elements\n");
        write_text_file(dir + "/elements.tle", "old sets\n");
        write_text_file(dir + "/schedule.txt", "old schedule\n");
    }

    // Run the script with the built programs on the PATH: its status, and
    // its own lines of standard error.
    ProcessResult refresh(const std::string& arguments) const
    {
        const std::string build = std::string(ORBIMOND_EXE).substr(0, std::string(ORBIMOND_EXE).rfind('/'));
        return run_shell_in(dir, "PATH='" + build + "':$PATH '" + ORBIMOND_SOURCE_DIR + "/scripts/orbimond-refresh' " +
                                     arguments + " >/dev/null 2>../errors-$$; status=$?; "
                                     "grep '^orbimond-refresh: ' ../errors-$$; rm ../errors-$$; exit $status");
    }
};

} // namespace

TEST(Refresh, DownloadsConvertsAndSchedules)
{
    for (const bool from_file : {false, true}) {
        SCOPED_TRACE(from_file ? "URL from refresh.url" : "URL given");
        RefreshStation s;
        if (from_file) {
            write_text_file(s.dir + "/refresh.url", "# CelesTrak's amateur group, here the bundled sets\n\n" + s.url + "\n");
        }
        const ProcessResult run = s.refresh(from_file ? "" : "'" + s.url + "'");
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.output, "");
        EXPECT_EQ(read_text_file(s.dir + "/elements.tle"), read_text_file(data_path("amateur-2018.tle")));
        EXPECT_EQ(read_text_file(s.dir + "/kepc.dat").rfind("ISS (ZARYA)\n", 0), 0u);
        const std::string schedule = read_text_file(s.dir + "/schedule.txt");
        EXPECT_EQ(schedule.rfind("SCHEDULE FOR SATELLITE ISS (ZARYA) FROM EPOCH ", 0), 0u);
        EXPECT_NE(schedule.find("SCHEDULE FOR SATELLITE SO-50 FROM EPOCH "), std::string::npos);
        EXPECT_EQ(run_shell_in(s.dir, "ls -A").output,
                  std::string("elements.tle\nkepc.dat\nqthbbs\n") + (from_file ? "refresh.url\n" : "") +
                      "satellites\nschedule.html\nschedule.txt\n");
        EXPECT_EQ(read_text_file(s.dir + "/schedule.html").rfind("<!DOCTYPE html>\n", 0), 0u);
    }
}

// Each step that fails: its status, the step named, and nothing of that
// step or after it replaced.
TEST(Refresh, AFailedStepReplacesNothing)
{
    struct Case {
        const char* label;
        const char* setup;     // shell commands run first in the station directory
        const char* arguments; // {URL} is the bundled sets
        int status;
        const char* message;   // the script's lines on standard error
        const char* replaced;  // the files that change, in ls order
    } cases[] = {
        {"download", "", "file:///no/such/sets.tle", 37,
         "orbimond-refresh: step 1, download: curl failed with status 37 for file:///no/such/sets.tle; nothing "
         "replaced\n",
         ""},
        {"convert", "echo NOSUCH > satellites", "{URL}", 1,
         "orbimond-refresh: step 2, convert: tle2kepc failed with status 1; kepc.dat and elements.tle are as they "
         "were\n",
         ""},
        {"schedule", "printf 'HOME\\n91 -5 20 2018 UTC0 schedule.txt\\n' > qthbbs", "{URL}", 1,
         "orbimond-refresh: step 3, schedule: orbimond failed with status 1; the old schedule is kept\n",
         "elements.tle kepc.dat"},
        {"no_satellites_file", "rm satellites", "{URL}", 2,
         "orbimond-refresh: no file satellites in . (one choice a line, as tle2kepc takes them); see "
         "orbimond-refresh --help\n",
         ""},
        {"no_satellite_named", "echo '# none yet' > satellites", "{URL}", 2,
         "orbimond-refresh: the file satellites in . names no satellite; see orbimond-refresh --help\n", ""},
        {"no_url", "", "", 2,
         "orbimond-refresh: no URL given and no refresh.url in .; see orbimond-refresh --help\n", ""},
        {"no_station_directory", "", "-C no/such/dir {URL}", 2,
         "orbimond-refresh: no station directory \"no/such/dir\"; see orbimond-refresh --help\n", ""},
        {"unknown_option", "", "--frobnicate", 2,
         "orbimond-refresh: unknown option \"--frobnicate\"; see orbimond-refresh --help\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        RefreshStation s;
        if (c.setup[0] != '\0') {
            ASSERT_EQ(run_shell_in(s.dir, c.setup).status, 0);
        }
        std::string arguments = c.arguments;
        if (const std::size_t at = arguments.find("{URL}"); at != std::string::npos) {
            arguments.replace(at, 5, "'" + s.url + "'");
        }
        const std::string names_before = run_shell_in(s.dir, "ls -A").output;
        const ProcessResult run = s.refresh(arguments);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.output, c.message);
        // The same files, each old one as it was unless its step succeeded.
        EXPECT_EQ(run_shell_in(s.dir, "ls -A").output, names_before);
        for (const char* name : {"elements.tle", "kepc.dat", "schedule.txt"}) {
            const bool replaced = std::string(c.replaced).find(name) != std::string::npos;
            EXPECT_EQ(read_text_file(s.dir + "/" + name).rfind("old ", 0) != 0, replaced) << name;
        }
    }
}
