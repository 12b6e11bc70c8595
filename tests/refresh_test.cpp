// orbimond-refresh end to end in station directories, run as cron runs it
// (standard input closed, everything it prints kept), with file:// URLs
// that curl reads without a network and a loopback server where the
// download must have no length: a missing satellite stops no other, a
// failed download or conversion leaves the schedule made again from the old
// kepc.dat, a later step that fails or a signal puts the old files back,
// and a run with nothing new prints nothing.
#include <gtest/gtest.h>

#include <string>

#include "test_support.h"

namespace {

std::string build_dir()
{
    return std::string(ORBIMOND_EXE).substr(0, std::string(ORBIMOND_EXE).rfind('/'));
}

std::string script()
{
    return ORBIMOND_SOURCE_DIR "/scripts/orbimond-refresh";
}

// A station directory with the bundled sets to download, the choices, and
// the files an earlier refresh left: FO-29's kepc.dat, its download, an old
// schedule.
struct RefreshStation {
    std::string dir = make_scratch_dir();
    std::string bin = make_scratch_dir(); // programs put first on the PATH
    std::string url = "file://" + data_path("amateur-2018.tle");
    std::string old_kepc;

    RefreshStation()
    {
        write_text_file(dir + "/qthbbs", "HOME\n52 -5 20 2018 UTC0 schedule.txt\n");
        write_text_file(dir + "/satellites", "\xEF\xBB\xBF# the low ones\nISS\n\n  SO50  \r\n");
        write_text_file(dir + "/downloaded-elements", "old sets\n");
        write_text_file(dir + "/schedule.txt", "old schedule\n");
        EXPECT_EQ(run_shell_in(dir, "\"$TLE2KEPC\" -o kepc.dat '" + data_path("amateur-2018.tle") + "' FO-29").status, 0);
        old_kepc = read_text_file(dir + "/kepc.dat");
    }

    // Run the script with the built programs on the PATH (after those in
    // bin), standard input closed: its status and all it printed. A command
    // that ends with & runs it in the background.
    ProcessResult refresh(const std::string& arguments, const std::string& then = "") const
    {
        return run_shell_in(dir, "PATH='" + bin + ":" + build_dir() + "':\"$PATH\" '" + script() + "' " + arguments +
                                     " </dev/null" + then);
    }
};

// What a run's output says without the warnings about old sets, which
// every run of the bundled 2018 sets gives at first.
std::string lines_of_the_script(const std::string& output)
{
    std::string kept;
    std::size_t at = 0;
    while (at < output.size()) {
        const std::size_t end = output.find('\n', at);
        const std::string line = output.substr(at, end - at + 1);
        if (line.rfind("orbimond-refresh: ", 0) == 0) {
            kept += line;
        }
        at = end == std::string::npos ? output.size() : end + 1;
    }
    return kept;
}

} // namespace

TEST(Refresh, DownloadsConvertsAndSchedulesAndThenSaysNothingNew)
{
    for (const bool from_file : {false, true}) {
        SCOPED_TRACE(from_file ? "URL from refresh.url" : "URL given");
        RefreshStation s;
        if (from_file) {
            write_text_file(s.dir + "/refresh.url",
                            "\xEF\xBB\xBF# CelesTrak's amateur group, here the bundled sets\n\n" + s.url + "\n");
        }
        const std::string arguments = from_file ? "" : "'" + s.url + "'";
        const ProcessResult first = s.refresh(arguments);
        EXPECT_EQ(first.status, 0);
        EXPECT_EQ(lines_of_the_script(first.output), "");
        // The warnings a conversion of old sets gives, once.
        EXPECT_NE(first.output.find("tle2kepc: warning: 25544 ISS (ZARYA): its elements are "), std::string::npos);
        EXPECT_NE(first.output.find("its name is written as its nickname \"SO-50\""), std::string::npos);
        EXPECT_EQ(read_text_file(s.dir + "/downloaded-elements"), read_text_file(data_path("amateur-2018.tle")));
        EXPECT_EQ(read_text_file(s.dir + "/kepc.dat").rfind("ISS (ZARYA)\n", 0), 0u);
        const std::string schedule = read_text_file(s.dir + "/schedule.txt");
        EXPECT_EQ(schedule.rfind("SCHEDULE FOR SATELLITE ISS (ZARYA) FROM EPOCH ", 0), 0u);
        EXPECT_NE(schedule.find("SCHEDULE FOR SATELLITE SO-50 FROM EPOCH "), std::string::npos);
        EXPECT_EQ(read_text_file(s.dir + "/schedule.html").rfind("<!DOCTYPE html>\n", 0), 0u);
        EXPECT_EQ(run_shell_in(s.dir, "ls -A").output,
                  std::string(".orbimond-refresh.lock\n.orbimond-refresh.said\ndownloaded-elements\nkepc.dat\nqthbbs\n") +
                      (from_file ? "refresh.url\n" : "") + "satellites\nschedule.html\nschedule.txt\n");
        // The files kept have the user's usual permissions.
        EXPECT_EQ(run_shell_in(s.dir, "umask 022; stat -c '%a %n' downloaded-elements kepc.dat schedule.txt").output,
                  "644 downloaded-elements\n644 kepc.dat\n644 schedule.txt\n");
        // The same warnings again, an age a few seconds older: nothing to mail.
        const ProcessResult again = s.refresh(arguments);
        EXPECT_EQ(again.status, 0);
        EXPECT_EQ(again.output, "");
    }
}

// A chosen satellite the download does not hold is named; the others are
// converted and scheduled, and the status says so.
TEST(Refresh, AMissingSatelliteStopsNoOther)
{
    RefreshStation s;
    write_text_file(s.dir + "/satellites", "ISS\nNEWSAT-1\nSO-50\n");
    const ProcessResult run = s.refresh("'" + s.url + "'");
    EXPECT_EQ(run.status, 3);
    EXPECT_NE(run.output.find("tle2kepc: warning: no satellite \"NEWSAT-1\" in downloaded-elements.new; the closest: "),
              std::string::npos)
        << run.output;
    const std::string schedule = read_text_file(s.dir + "/schedule.txt");
    EXPECT_EQ(schedule.rfind("SCHEDULE FOR SATELLITE ISS (ZARYA) FROM EPOCH ", 0), 0u);
    EXPECT_NE(schedule.find("SCHEDULE FOR SATELLITE SO-50 FROM EPOCH "), std::string::npos);
    EXPECT_EQ(read_text_file(s.dir + "/downloaded-elements"), read_text_file(data_path("amateur-2018.tle")));
    // None of the chosen in the download: nothing converted.
    write_text_file(s.dir + "/satellites", "NEWSAT-1\n");
    const ProcessResult none = s.refresh("'" + s.url + "'");
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.output.find("tle2kepc: none of the chosen satellites is in downloaded-elements.new\n"),
              std::string::npos);
}

// Each step that fails: its status, the step and the URL named, which files
// change, and no file of the run left behind.
TEST(Refresh, AFailedStepKeepsTheStationGoing)
{
    struct Case {
        const char* label;
        const char* setup;     // shell commands run first in the station directory
        const char* arguments; // {URL} is the bundled sets
        int status;
        const char* message;   // the script's own lines
        const char* replaced;  // the files that change
        const char* added;     // the files that appear, in ls order
    } cases[] = {
        {"download", "", "file:///no/such/sets.tle", 37,
         "orbimond-refresh: step 1, download: curl failed with status 37 for file:///no/such/sets.tle; nothing "
         "replaced\n"
         "orbimond-refresh: the schedule and its page are made again from the kepc.dat already there\n",
         "schedule.txt", "schedule.html"},
        {"convert", "echo '<!DOCTYPE html><p>Bad request' > ../page.html", "file://$PWD/../page.html", 1,
         "orbimond-refresh: step 2, convert: tle2kepc refused the download from file://$PWD/../page.html (status "
         "1), kept as downloaded-elements.refused; kepc.dat and downloaded-elements are as they were\n"
         "orbimond-refresh: the schedule and its page are made again from the kepc.dat already there\n",
         "schedule.txt", "downloaded-elements.refused schedule.html"},
        {"schedule", "printf 'HOME\\n91 -5 20 2018 UTC0 schedule.txt\\n' > qthbbs", "{URL}", 1,
         "orbimond-refresh: step 3, schedule: orbimond failed with status 1; kepc.dat, the schedule and the page are "
         "as they were\n",
         "", ""},
        {"page", "mkdir schedule.html", "{URL}", 1,
         "orbimond-refresh: step 4, page: orbisky failed with status 1; kepc.dat, the schedule and the page are as "
         "they were\n",
         "", ""},
        {"page_option_refused", "echo '--min-el 95' > orbisky.options", "{URL}", 1,
         "orbimond-refresh: step 4, page: orbisky failed with status 2; kepc.dat, the schedule and the page are as "
         "they were\n",
         "", ""},
        {"no_station_file", "rm qthbbs", "{URL}", 2,
         "orbimond-refresh: no qthbbs in . (the station file; see qthbbs(5)); see orbimond-refresh --help\n", "", ""},
        {"no_satellites_file", "rm satellites", "{URL}", 2,
         "orbimond-refresh: no file satellites in . (one choice a line, as tle2kepc takes them); see "
         "orbimond-refresh --help\n",
         "", ""},
        {"no_satellite_named", "echo '# none yet' > satellites", "{URL}", 2,
         "orbimond-refresh: the file satellites in . names no satellite; see orbimond-refresh --help\n", "", ""},
        {"no_url", "", "", 2, "orbimond-refresh: no URL given and no refresh.url in .; see orbimond-refresh --help\n",
         "", ""},
        {"no_station_directory", "", "-C no/such/dir {URL}", 2,
         "orbimond-refresh: no station directory \"no/such/dir\"; see orbimond-refresh --help\n", "", ""},
        {"unknown_option", "", "--frobnicate", 2,
         "orbimond-refresh: unknown option \"--frobnicate\"; see orbimond-refresh --help\n", "", ""},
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
        const std::string names_before = run_shell_in(s.dir, "ls").output;
        const ProcessResult run = s.refresh(arguments);
        EXPECT_EQ(run.status, c.status);
        std::string message = c.message;
        for (std::size_t at = message.find("$PWD"); at != std::string::npos; at = message.find("$PWD")) {
            message.replace(at, 4, s.dir);
        }
        EXPECT_EQ(lines_of_the_script(run.output), message);
        // The same files but those the case adds, and none of the run's own.
        std::string listing = run_shell_in(s.dir, "ls").output;
        for (const std::string& added : {std::string("downloaded-elements.refused\n"), std::string("schedule.html\n")}) {
            const bool expected = std::string(c.added).find(added.substr(0, added.size() - 1)) != std::string::npos;
            const std::size_t at = listing.find(added);
            EXPECT_EQ(at != std::string::npos, expected || names_before.find(added) != std::string::npos) << added;
            if (at != std::string::npos && names_before.find(added) == std::string::npos) {
                listing.erase(at, added.size());
            }
        }
        EXPECT_EQ(listing, names_before);
        EXPECT_EQ(run_shell_in(s.dir, "ls -A | grep -v -x -e .orbimond-refresh.lock -e .orbimond-refresh.said | "
                                      "grep '^\\.'").output,
                  "");
        EXPECT_TRUE(read_text_file(s.dir + "/kepc.dat") == s.old_kepc) << "kepc.dat";
        EXPECT_EQ(read_text_file(s.dir + "/downloaded-elements"), "old sets\n");
        const bool schedule_made = std::string(c.replaced).find("schedule.txt") != std::string::npos;
        if (file_exists(s.dir + "/schedule.txt")) {
            const std::string schedule = read_text_file(s.dir + "/schedule.txt");
            EXPECT_EQ(schedule != "old schedule\n", schedule_made);
            if (schedule_made) {
                EXPECT_EQ(schedule.rfind("SCHEDULE FOR SATELLITE JAS-2 (FO-29) FROM EPOCH ", 0), 0u);
            }
        }
    }
}

// The page's options come from orbisky.options, word by word, comments
// left out, nothing in them expanded by a shell.
TEST(Refresh, PageOptionsFromTheStationDirectory)
{
    RefreshStation s;
    write_text_file(s.dir + "/orbisky.options",
                    "# the page without the lowest passes\n--min-el 10   --ics passes.ics # and a calendar\n"
                    "--alarm 5\n\n");
    const ProcessResult run = s.refresh("'" + s.url + "'");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(read_text_file(s.dir + "/schedule.html").find("passes below 10&#176; left out"), std::string::npos);
    EXPECT_NE(read_text_file(s.dir + "/passes.ics").find("TRIGGER:-PT5M\r\n"), std::string::npos);

    // Words as they stand: a $( ) or a * reaches orbisky as written and is
    // refused there as an unknown argument; no file is made or globbed.
    RefreshStation t;
    write_text_file(t.dir + "/orbisky.options", "$(touch made) *\n");
    const ProcessResult odd = t.refresh("'" + t.url + "'");
    EXPECT_EQ(odd.status, 1);
    EXPECT_NE(odd.output.find("orbisky: unknown argument \"$(touch\""), std::string::npos) << odd.output;
    EXPECT_FALSE(file_exists(t.dir + "/made"));
}

// A signal in the middle of a step puts the old files back and leaves none
// of the run's own; a second run waits for the one that holds the station.
TEST(Refresh, SignalsAndASecondRun)
{
    RefreshStation s;
    // An orbisky that says it has begun and takes its time.
    write_text_file(s.bin + "/orbisky", "#!/bin/sh\n: > '" + s.dir + "/../page-begun-$$'\nsleep 2\n");
    ASSERT_EQ(run_shell_in(s.bin, "chmod +x orbisky").status, 0);
    const ProcessResult ended = s.refresh(
        "'" + s.url + "'", " & pid=$!; n=0; until ls ../page-begun-* >/dev/null 2>&1 || [ $n -gt 100 ]; do "
                           "sleep 0.1; n=$((n+1)); done; rm -f ../page-begun-*; kill -TERM $pid; wait $pid; "
                           "echo \"status $?\"");
    EXPECT_NE(ended.output.find("status 143\n"), std::string::npos) << ended.output;
    EXPECT_EQ(read_text_file(s.dir + "/kepc.dat"), s.old_kepc);
    EXPECT_EQ(read_text_file(s.dir + "/schedule.txt"), "old schedule\n");
    EXPECT_EQ(read_text_file(s.dir + "/downloaded-elements"), "old sets\n");
    EXPECT_EQ(run_shell_in(s.dir, "ls -A").output,
              ".orbimond-refresh.lock\ndownloaded-elements\nkepc.dat\nqthbbs\nsatellites\nschedule.txt\n");

    // One that holds the station for a second: the run waits, then works.
    ASSERT_EQ(run_shell_in(s.bin, "rm orbisky").status, 0);
    const ProcessResult second =
        run_shell_in(s.dir, "flock .orbimond-refresh.lock sh -c 'sleep 1; : > held' & sleep 0.3; PATH='" + build_dir() +
                                "':\"$PATH\" '" + script() + "' '" + s.url +
                                "' </dev/null >/dev/null 2>&1; echo \"status $?\"; "
                                "[ -f held ] && [ ! held -nt downloaded-elements ] && echo 'after the hold'");
    EXPECT_EQ(second.output, "status 0\nafter the hold\n");
}

// The download is bounded even when the server sends no length.
TEST(Refresh, ADownloadWithoutLengthIsBounded)
{
    RefreshStation s;
    const std::string server =
        "import socket,sys\n"
        "s=socket.socket(); s.bind(('127.0.0.1',0)); s.listen(1)\n"
        "open(sys.argv[1],'w').write(str(s.getsockname()[1]))\n"
        "c,_=s.accept(); c.recv(65536)\n"
        "try:\n"
        "    c.sendall(b'HTTP/1.0 200 OK\\r\\nContent-Type: text/plain\\r\\n\\r\\n')\n"
        "    for i in range(65): c.sendall(b'x'*1048576)\n"
        "except OSError: pass\n"
        "c.close()\n";
    write_text_file(s.bin + "/server.py", server);
    const ProcessResult bounded = run_shell_in(
        s.dir, "python3 '" + s.bin + "/server.py' '" + s.bin + "/port' & n=0; until [ -s '" + s.bin +
                   "/port' ] || [ $n -gt 100 ]; do sleep 0.1; n=$((n+1)); done; out=$(PATH='" + build_dir() +
                   "':\"$PATH\" '" + script() + "' \"http://127.0.0.1:$(cat '" + s.bin +
                   "/port')/gp.php\" </dev/null 2>&1); status=$?; printf '%s\\n' \"$out\" | "
                   "grep '^orbimond-refresh: step 1' | sed 's/:[0-9][0-9]*\\//:PORT\\//'; echo \"status $status\"; wait");
    EXPECT_EQ(bounded.output,
              "orbimond-refresh: step 1, download: http://127.0.0.1:PORT/gp.php sends more than 64 MiB; nothing "
              "replaced\nstatus 63\n");
    EXPECT_EQ(read_text_file(s.dir + "/kepc.dat"), s.old_kepc);
    EXPECT_EQ(read_text_file(s.dir + "/downloaded-elements"), "old sets\n");
    EXPECT_FALSE(file_exists(s.dir + "/downloaded-elements.new"));
}

// Installed as the programs are, the script finds them beside itself when
// started by a relative path or through a link, with -C and no programs on
// the PATH.
TEST(Refresh, FindsItsProgramsByARelativePathOrALink)
{
    RefreshStation s;
    const std::string top = make_scratch_dir();
    ASSERT_EQ(run_shell_in(top, "mkdir -p inst/bin link && cp '" + script() + "' inst/bin/ && for p in orbimond "
                                "tle2kepc orbisky; do ln -s '" + build_dir() + "/'$p inst/bin/; done && "
                                "ln -s ../inst/bin/orbimond-refresh link/refresh && ln -s '" + s.dir + "' station")
                  .status,
              0);
    for (const char* start : {"inst/bin/orbimond-refresh", "link/refresh"}) {
        SCOPED_TRACE(start);
        const ProcessResult run = run_shell_in(top, "PATH=/usr/bin:/bin " + std::string(start) + " -C station '" + s.url +
                                                        "' </dev/null >/dev/null 2>&1; echo \"status $?\"");
        EXPECT_EQ(run.output, "status 0\n");
        EXPECT_EQ(read_text_file(s.dir + "/schedule.txt").rfind("SCHEDULE FOR SATELLITE ISS (ZARYA) ", 0), 0u);
        EXPECT_TRUE(file_exists(s.dir + "/schedule.html"));
        write_text_file(s.dir + "/schedule.txt", "old schedule\n");
    }
}

// The download's URL is taken as it stands (no globbing) and the user's
// curl configuration is not read.
TEST(Refresh, CurlReadsTheURLAsItStandsAndNoConfiguration)
{
    RefreshStation s;
    ASSERT_EQ(run_shell_in(s.bin, "cp '" + data_path("amateur-2018.tle") + "' 'sets[1].tle' && "
                                  "printf 'range = 0-9\\n' > .curlrc").status,
              0);
    const ProcessResult run =
        run_shell_in(s.dir, "HOME='" + s.bin + "' PATH='" + build_dir() + "':\"$PATH\" '" + script() + "' 'file://" +
                                s.bin + "/sets[1].tle' </dev/null >/dev/null 2>&1; echo \"status $?\"");
    EXPECT_EQ(run.output, "status 0\n");
    EXPECT_EQ(read_text_file(s.dir + "/downloaded-elements"), read_text_file(data_path("amateur-2018.tle")));
}
