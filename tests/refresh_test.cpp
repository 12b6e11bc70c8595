// orbimond-refresh end to end in station directories, run as cron runs it
// (standard input closed, everything it prints kept): file:// URLs, and a
// stand-in for the element service on a loopback port (refresh_server.py)
// that replies 200, 304, 403, 404 and 500, stalls, cuts a transfer short
// or redirects. A missing satellite keeps its entry, a failed step keeps
// the station going, outputs never land on the station's own files, a
// refused reply holds the URL back, and a run with nothing new prints
// nothing.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "refresh/refresh.h"
#include "test_support.h"

namespace {

std::string refresh_program()
{
    return REFRESH_EXE;
}

// A station directory with the bundled sets to download, the choices, and
// the files an earlier refresh left: FO-29's kepc.dat, its download, an old
// schedule.
struct RefreshStation {
    std::string dir = make_scratch_dir();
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

    // The bundled sets without FO-29's, beside the station: a download
    // that no longer holds a satellite of kepc.dat.
    std::string sets_without_fo29() const
    {
        const std::string path = dir + "-without-fo29.tle";
        EXPECT_EQ(run_shell_in(dir, "awk '/^JAS-2/ { skip = 3 } skip > 0 { skip--; next } { print }' '" +
                                        data_path("amateur-2018.tle") + "' > '" + path + "'")
                      .status,
                  0);
        return path;
    }

    // Run the refresh with standard input closed: its status and all it
    // printed. A command that ends with & runs it in the background.
    ProcessResult refresh(const std::string& arguments, const std::string& then = "") const
    {
        return run_shell_in(dir, "'" + refresh_program() + "' " + arguments + " </dev/null" + then);
    }
};

// What a run says without its warnings.
std::string lines_without_warnings(const std::string& output)
{
    std::string kept;
    std::size_t at = 0;
    while (at < output.size()) {
        const std::size_t end = output.find('\n', at);
        const std::string line = output.substr(at, end - at + 1);
        if (line.rfind("orbimond-refresh: warning: ", 0) != 0) {
            kept += line;
        }
        at = end == std::string::npos ? output.size() : end + 1;
    }
    return kept;
}

std::string without_port(std::string text, const Service& service)
{
    for (std::size_t at = text.find(service.base); at != std::string::npos; at = text.find(service.base)) {
        text.replace(at, service.base.size(), "http://SERVICE");
    }
    return text;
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
        EXPECT_EQ(lines_without_warnings(first.output), "");
        // The warnings a conversion of old sets gives, once.
        EXPECT_NE(first.output.find("orbimond-refresh: warning: kepc.dat: entry 1 (ISS (ZARYA)): its elements are "
                                    "more than 30 days old ("),
                  std::string::npos)
            << first.output;
        EXPECT_NE(first.output.find("its name is written as its nickname \"SO-50\""), std::string::npos);
        EXPECT_EQ(read_text_file(s.dir + "/downloaded-elements"), read_text_file(data_path("amateur-2018.tle")));
        EXPECT_EQ(read_text_file(s.dir + "/kepc.dat").rfind("ISS (ZARYA)\n", 0), 0u);
        const std::string schedule = read_text_file(s.dir + "/schedule.txt");
        EXPECT_EQ(schedule.rfind("SCHEDULE FOR SATELLITE ISS (ZARYA) FROM EPOCH ", 0), 0u);
        EXPECT_NE(schedule.find("SCHEDULE FOR SATELLITE SO-50 FROM EPOCH "), std::string::npos);
        EXPECT_EQ(read_text_file(s.dir + "/schedule.html").rfind("<!DOCTYPE html>\n", 0), 0u);
        EXPECT_EQ(run_shell_in(s.dir, "ls -A").output,
                  std::string(".orbimond-refresh.lock\n.orbimond-refresh.state\ndownloaded-elements\nkepc.dat\nqthbbs\n") +
                      (from_file ? "refresh.url\n" : "") + "satellites\nschedule.html\nschedule.txt\n");
        // The files kept have the user's usual permissions.
        EXPECT_EQ(run_shell_in(s.dir, "umask 022; stat -c '%a %n' downloaded-elements kepc.dat schedule.txt").output,
                  "644 downloaded-elements\n644 kepc.dat\n644 schedule.txt\n");
        // The schedule and the page are those orbimond and orbisky write
        // from the same files at the same moment (a clock held still).
        const std::string moment = held_clock("2026-12-31 01:17:00");
        ASSERT_EQ(run_shell_in(s.dir, moment + "'" + refresh_program() + "' " + arguments + " </dev/null").status, 0);
        const std::string schedule_by_refresh = read_text_file(s.dir + "/schedule.txt");
        const std::string page_by_refresh = read_text_file(s.dir + "/schedule.html");
        ASSERT_EQ(run_shell_in(s.dir, moment + "\"$ORBIMOND\" </dev/null 2>/dev/null && " + moment + "'" ORBISKY_EXE
                                      "' 2>/dev/null")
                      .status,
                  0);
        EXPECT_TRUE(read_text_file(s.dir + "/schedule.txt") == schedule_by_refresh);
        EXPECT_TRUE(read_text_file(s.dir + "/schedule.html") == page_by_refresh);
        // The same warnings again, an age a few seconds older: nothing to mail.
        const ProcessResult again = s.refresh(arguments);
        EXPECT_EQ(again.status, 0);
        EXPECT_EQ(again.output, "");
    }
}

// A chosen satellite the download does not hold keeps its entry of the
// kepc.dat there, named once with the URL; one never converted is left
// out; the status says so.
TEST(Refresh, AMissingSatelliteKeepsItsEntry)
{
    RefreshStation s;
    write_text_file(s.dir + "/satellites", "ISS\nFO-29\nNEWSAT-1\nSO-50\n");
    const std::string without_fo29 = s.sets_without_fo29();
    ASSERT_EQ(run_shell_in(s.dir, "grep -c FO-29 '" + without_fo29 + "'").output, "0\n");
    const ProcessResult run = s.refresh("'file://" + without_fo29 + "'");
    EXPECT_EQ(run.status, 3);
    EXPECT_NE(run.output.find("orbimond-refresh: warning: no satellite \"FO-29\" in file://" + without_fo29 +
                              "; the closest: "),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("; its entry in kepc.dat is kept\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("orbimond-refresh: warning: no satellite \"NEWSAT-1\" in file://"), std::string::npos);
    const std::string kepc = read_text_file(s.dir + "/kepc.dat");
    EXPECT_EQ(kepc.rfind("ISS (ZARYA)\n", 0), 0u);
    EXPECT_NE(kepc.find(s.old_kepc), std::string::npos) << "FO-29's entry as it was, second";
    EXPECT_LT(kepc.find(s.old_kepc), kepc.find("SO-50\n"));
    const std::string schedule = read_text_file(s.dir + "/schedule.txt");
    EXPECT_NE(schedule.find("SCHEDULE FOR SATELLITE JAS-2 (FO-29) FROM EPOCH "), std::string::npos);
    EXPECT_NE(schedule.find("SCHEDULE FOR SATELLITE SO-50 FROM EPOCH "), std::string::npos);
    // The next run says nothing it said, and keeps the status.
    const ProcessResult again = s.refresh("'file://" + without_fo29 + "'");
    EXPECT_EQ(again.status, 3);
    EXPECT_EQ(again.output, "");

    // None of the chosen in the download nor in kepc.dat: nothing converted.
    write_text_file(s.dir + "/satellites", "NEWSAT-1\n");
    const ProcessResult none = s.refresh("'" + s.url + "'");
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.output.find("orbimond-refresh: step 2, convert: none of the chosen satellites is in " + s.url +
                               "; the download is kept as downloaded-elements.refused"),
              std::string::npos)
        << none.output;
}

// Each step that fails: its status, the step and the URL named, which files
// change, and no file of the run left behind.
TEST(Refresh, AFailedStepKeepsTheStationGoing)
{
    const std::string remade = "the schedule and its page are made again from the kepc.dat already there\n";
    struct Case {
        const char* label;
        const char* setup;     // shell commands run first in the station directory
        const char* arguments; // {URL} is the bundled sets
        int status;
        std::string message;   // the run's own lines
        const char* replaced;  // the files that change
        const char* added;     // the files that appear
    } cases[] = {
        {"download", "", "file:///no/such/sets.tle", 4,
         "orbimond-refresh: step 1, download: file:///no/such/sets.tle: cannot read \"/no/such/sets.tle\": No such "
         "file or directory; nothing replaced; " + remade,
         "schedule.txt", "schedule.html"},
        {"fifo", "mkfifo \"$PWD.fifo\"", "file://$PWD.fifo", 4,
         "orbimond-refresh: step 1, download: file://$PWD.fifo: cannot read \"$PWD.fifo\": not a "
         "regular file (a FIFO or pipe); nothing replaced; " + remade,
         "schedule.txt", "schedule.html"},
        {"convert", "echo '<!DOCTYPE html><p>Bad request' > \"$PWD-page.html\"", "file://$PWD-page.html", 1,
         "orbimond-refresh: step 2, convert: file://$PWD-page.html: it is a web page, not element sets (what "
         "a server sends for a failed request); the download is kept as downloaded-elements.refused, kepc.dat "
         "and downloaded-elements are as they were; " + remade,
         "schedule.txt", "downloaded-elements.refused schedule.html"},
        {"station_file", "printf 'HOME\\n91 -5 20 2018 UTC0 schedule.txt\\n' > qthbbs", "{URL}", 1,
         "orbimond-refresh: qthbbs: latitude \"91\" lies outside -90 to 90 degrees; nothing downloaded, nothing "
         "replaced\n",
         "", ""},
        {"page", "mkdir schedule.html", "{URL}", 1,
         "orbimond-refresh: cannot write \"schedule.html\": not a regular file; nothing replaced\n", "", ""},
        {"page_option_refused", "echo '--min-el 95' > orbisky.options", "{URL}", 2,
         "orbimond-refresh: orbisky.options: --min-el \"95\" is not an elevation from -90 to 90 degrees; see "
         "orbimond-refresh --help\n",
         "", ""},
        {"no_station_file", "rm qthbbs", "{URL}", 2,
         "orbimond-refresh: no qthbbs in . (the station file; see qthbbs(5)); see orbimond-refresh --help\n", "", ""},
        {"no_satellites_file", "rm satellites", "{URL}", 2,
         "orbimond-refresh: no file satellites in . (one choice a line, as tle2kepc takes them); see "
         "orbimond-refresh --help\n",
         "", ""},
        {"no_satellite_named", "echo '# none yet' > satellites", "{URL}", 2,
         "orbimond-refresh: the file satellites in . names no satellite; see orbimond-refresh --help\n", "", ""},
        {"too_many_satellites", "seq 1 15 > satellites", "{URL}", 2,
         "orbimond-refresh: the file satellites in . names 15 satellites; the element file holds at most 14; see "
         "orbimond-refresh --help\n",
         "", ""},
        {"no_url", "", "", 2, "orbimond-refresh: no URL given and no refresh.url in .; see orbimond-refresh --help\n",
         "", ""},
        {"url_with_a_blank", "echo 'https://celestrak.org/NORAD/elements/gp.php?GROUP=amateur radio' > refresh.url", "",
         2,
         "orbimond-refresh: the URL \"https://celestrak.org/NORAD/elements/gp.php?GROUP=amateur radio\" of "
         "refresh.url holds a blank (write it as %20); see orbimond-refresh --help\n",
         "", ""},
        {"url_of_no_kind", "", "htp://celestrak.org/gp.php", 2,
         "orbimond-refresh: the URL \"htp://celestrak.org/gp.php\" is not an http, https or file URL; see "
         "orbimond-refresh --help\n",
         "", ""},
        {"no_station_directory", "", "-C no/such/dir {URL}", 2,
         "orbimond-refresh: no station directory \"no/such/dir\"; see orbimond-refresh --help\n", "", ""},
        {"unknown_option", "", "--frobnicate", 2,
         "orbimond-refresh: unknown option \"--frobnicate\"; see orbimond-refresh --help\n", "", ""},
        {"two_urls", "", "{URL} {URL}", 2, "orbimond-refresh: one URL at most; see orbimond-refresh --help\n", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        RefreshStation s;
        if (c.setup[0] != '\0') {
            ASSERT_EQ(run_shell_in(s.dir, c.setup).status, 0);
        }
        std::string arguments = c.arguments;
        for (std::size_t at = arguments.find("{URL}"); at != std::string::npos; at = arguments.find("{URL}")) {
            arguments.replace(at, 5, "'" + s.url + "'");
        }
        for (std::size_t at = arguments.find("$PWD"); at != std::string::npos; at = arguments.find("$PWD")) {
            arguments.replace(at, 4, s.dir);
        }
        const std::string names_before = run_shell_in(s.dir, "ls").output;
        const ProcessResult run = s.refresh(arguments);
        EXPECT_EQ(run.status, c.status);
        std::string message = c.message;
        for (std::size_t at = message.find("$PWD"); at != std::string::npos; at = message.find("$PWD")) {
            message.replace(at, 4, s.dir);
        }
        EXPECT_EQ(lines_without_warnings(run.output), message);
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
        EXPECT_EQ(run_shell_in(s.dir, "ls -A | grep '^\\.' | grep -v -x -e .orbimond-refresh.lock -e "
                                      ".orbimond-refresh.state")
                      .output,
                  "");
        EXPECT_TRUE(read_text_file(s.dir + "/kepc.dat") == s.old_kepc) << "kepc.dat";
        EXPECT_EQ(read_text_file(s.dir + "/downloaded-elements"), "old sets\n");
        const bool schedule_made = std::string(c.replaced).find("schedule.txt") != std::string::npos;
        const std::string schedule = read_text_file(s.dir + "/schedule.txt");
        EXPECT_EQ(schedule != "old schedule\n", schedule_made);
        if (schedule_made) {
            EXPECT_EQ(schedule.rfind("SCHEDULE FOR SATELLITE JAS-2 (FO-29) FROM EPOCH ", 0), 0u);
        }
    }
}

// The page's options come from orbisky.options, word by word, comments
// left out, nothing in them expanded by a shell; the outputs they name
// never land on the station's own files.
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

    // Words as they stand: a $( ) or a * reaches the options as written and
    // is refused there as an unknown argument; no file is made or globbed.
    RefreshStation t;
    write_text_file(t.dir + "/orbisky.options", "$(touch made) *\n");
    const ProcessResult odd = t.refresh("'" + t.url + "'");
    EXPECT_EQ(odd.status, 2);
    EXPECT_NE(odd.output.find("orbimond-refresh: orbisky.options: unknown argument \"$(touch\""), std::string::npos)
        << odd.output;
    EXPECT_FALSE(file_exists(t.dir + "/made"));

    // Outputs onto the station's files: refused before any download.
    const struct {
        const char* options;
        const char* file;
    } onto[] = {{"--ics satellites", "satellites"},
                {"--events refresh.url", "refresh.url"},
                {"--doppler orbisky.options", "orbisky.options"},
                {"-o ./qthbbs", "qthbbs"},
                {"--ics kepc.dat", "kepc.dat"},
                {"--events downloaded-elements", "downloaded-elements"},
                {"--ics frequencies", "frequencies"},
                {"-o schedule.txt", "the schedule schedule.txt"},
                {"--ics link-to-satellites", "satellites"}};
    for (const auto& o : onto) {
        SCOPED_TRACE(o.options);
        RefreshStation u;
        write_text_file(u.dir + "/refresh.url", u.url + "\n");
        write_text_file(u.dir + "/orbisky.options", std::string(o.options) + "\n");
        write_text_file(u.dir + "/frequencies", "ISS down=437.8\n");
        ASSERT_EQ(run_shell_in(u.dir, "ln -s satellites link-to-satellites").status, 0);
        const std::string before = directory_listing(u.dir);
        const ProcessResult refused = u.refresh("");
        EXPECT_EQ(refused.status, 2);
        EXPECT_NE(refused.output.find("is the station's file " + std::string(o.file) + "; write "), std::string::npos)
            << refused.output;
        EXPECT_EQ(directory_listing(u.dir), before);
    }
}

// qthbbs as an editor on another system writes it, CR line ends and all:
// refreshed like any other, the schedule where it names it.
TEST(Refresh, StationFileWithCarriageReturns)
{
    RefreshStation s;
    write_text_file(s.dir + "/qthbbs", "HOME\r52 -5 20 2018 UTC0 sched.txt\r");
    const ProcessResult run = s.refresh("'" + s.url + "'");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(read_text_file(s.dir + "/sched.txt").rfind("SCHEDULE FOR SATELLITE ISS (ZARYA) FROM EPOCH ", 0), 0u);
    EXPECT_EQ(read_text_file(s.dir + "/schedule.txt"), "old schedule\n");
    EXPECT_TRUE(file_exists(s.dir + "/schedule.html"));
}

// The service's replies: the sets with the refresh's User-Agent; 304 and
// 403 "not updated" are nothing new; any other reply is quoted, holds the
// URL back for an hour (not asked again until then, unless --force), and
// keeps the station going from its kepc.dat.
TEST(Refresh, RepliesOfTheService)
{
    Service service;
    RefreshStation s;
    const ProcessResult first = s.refresh("'" + service.base + "/sets-or-304'");
    EXPECT_EQ(first.status, 0) << first.output;
    EXPECT_EQ(service.requests(), "/sets-or-304||orbimond-refresh/" ORBIMOND_VERSION "\n");
    const std::string kept = directory_listing(s.dir);

    // Not modified since that download: If-Modified-Since sent, nothing
    // replaced, nothing said.
    const ProcessResult same = s.refresh("'" + service.base + "/sets-or-304'");
    EXPECT_EQ(same.status, 0);
    EXPECT_EQ(same.output, "");
    const std::string second = service.requests().substr(service.requests().find('\n') + 1);
    EXPECT_NE(second.find("/sets-or-304|"), std::string::npos);
    EXPECT_NE(second.find(" GMT|orbimond-refresh/"), std::string::npos) << second;
    EXPECT_EQ(directory_listing(s.dir), kept);
    // The service's own word for it.
    const ProcessResult not_updated = s.refresh("'" + service.base + "/403'");
    EXPECT_EQ(not_updated.status, 0);
    EXPECT_EQ(not_updated.output, "");
    EXPECT_EQ(directory_listing(s.dir), kept);
    // The choices changed: the kept download serves them, no new one.
    write_text_file(s.dir + "/satellites", "ISS\nAO-73\n");
    const std::size_t asked = service.requests().size();
    const ProcessResult chosen = s.refresh("'" + service.base + "/403'");
    EXPECT_EQ(chosen.status, 0) << chosen.output;
    EXPECT_NE(read_text_file(s.dir + "/kepc.dat").find("\nAO-73\n"), std::string::npos);
    EXPECT_GT(service.requests().size(), asked);

    struct Case {
        const char* path;
        int status;
        const char* message; // after "orbimond-refresh: step 1, download: http://SERVICE"
    } cases[] = {
        {"/404", 4,
         "/404 replied \"HTTP/1.1 404 Not Found\" (\"Invalid query: GROUP=amatuer\"); nothing replaced; no download "
         "from it until "},
        {"/500", 4, "/500 replied \"HTTP/1.1 500 Internal Server Error\" (\"<html><body>Internal Server "
                    "Error</body></html>\"); nothing replaced; no download from it until "},
        {"/403-other", 4,
         "/403-other replied \"HTTP/1.1 403 Forbidden\" (\"Forbidden: this address is blocked\"); nothing replaced; "
         "no download from it until "},
        {"/cut", 4, "/cut: transfer closed with 99000 bytes remaining to read; nothing replaced; the schedule and its "
                    "page are made again from the kepc.dat already there"},
        {"/cut-no-length", 4, "/cut-no-length: the reply is cut short: its last line has no line end; nothing replaced; the schedule "
                              "and its page are made again from the kepc.dat already there"},
        {"/huge-header", 4, "/huge-header: the reply could not be taken: a header line longer than 100 KiB, or no "
                            "memory left; nothing replaced; the schedule and its page are made again from the kepc.dat "
                            "already there"},
        {"/to-file", 4, "/to-file: Protocol \"file\" not supported or disabled in libcurl; nothing replaced; the "
                        "schedule and its page are made again from the kepc.dat already there"},
        {"/huge", 4, "/huge sends more than 64 MiB; nothing replaced; the schedule and its page are made again from "
                     "the kepc.dat already there"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        RefreshStation t;
        const std::string url = "'" + service.base + c.path + "'";
        const ProcessResult run = t.refresh(url);
        EXPECT_EQ(run.status, c.status);
        const std::string said = without_port(lines_without_warnings(run.output), service);
        EXPECT_EQ(said.rfind("orbimond-refresh: step 1, download: http://SERVICE" + std::string(c.message), 0), 0u)
            << said;
        EXPECT_EQ(read_text_file(t.dir + "/kepc.dat"), t.old_kepc);
        EXPECT_EQ(read_text_file(t.dir + "/downloaded-elements"), "old sets\n");
        EXPECT_EQ(read_text_file(t.dir + "/schedule.txt").rfind("SCHEDULE FOR SATELLITE JAS-2 (FO-29) ", 0), 0u);
        const bool held = std::string(c.message).find("no download from it until") != std::string::npos;
        EXPECT_EQ(file_exists(t.dir + "/refresh.hold"), held);
        if (!held) {
            continue;
        }
        EXPECT_NE(said.find(" UTC (see refresh.hold; --force downloads sooner); the schedule and its page are made "
                            "again from the kepc.dat already there\n"),
                  std::string::npos)
            << said;
        EXPECT_NE(read_text_file(t.dir + "/refresh.hold").find(service.base + c.path + "\nuntil "), std::string::npos);
        // Within the hour the URL is not asked again.
        const std::size_t asked = service.requests().size();
        const ProcessResult again = t.refresh(url);
        EXPECT_EQ(again.status, 4);
        EXPECT_EQ(service.requests().size(), asked);
        EXPECT_NE(without_port(again.output, service)
                      .find("orbimond-refresh: step 1, download: no download from http://SERVICE" + std::string(c.path) +
                            " until "),
                  std::string::npos)
            << again.output;
        // --force asks; a URL that replies with the sets ends the hold.
        EXPECT_EQ(t.refresh("--force " + url).status, 4);
        EXPECT_GT(service.requests().size(), asked);
        EXPECT_EQ(t.refresh("'" + service.base + "/sets'").status, 0);
        EXPECT_FALSE(file_exists(t.dir + "/refresh.hold"));
        EXPECT_EQ(read_text_file(t.dir + "/kepc.dat").rfind("ISS (ZARYA)\n", 0), 0u);
    }
}

// A download identical to the kept one, from any scheme, replaces nothing
// while the schedule lasts: the station's files keep their inodes and
// nothing is said.
TEST(Refresh, TheSameSetsAgainReplaceNothing)
{
    RefreshStation s;
    const std::string url = "'file://" + data_path("amateur-2018.tle") + "'";
    ASSERT_EQ(s.refresh(url).status, 0);
    const std::string before = run_shell_in(s.dir, "stat -c '%n %i' kepc.dat downloaded-elements schedule.txt").output;
    const ProcessResult again = s.refresh(url);
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(lines_without_warnings(again.output), "");
    EXPECT_EQ(run_shell_in(s.dir, "stat -c '%n %i' kepc.dat downloaded-elements schedule.txt").output, before);
}

// A new station whose first reply is the service's "not updated" (it keys
// that by address: another station here downloaded it) has no download
// yet: said, with what to do, status 4, and no kepc.dat made up.
// A password in the URL is never printed nor written to any file but
// refresh.url, shown as ***; refresh.url with one is refused unless only
// its owner can read it.
TEST(Refresh, APasswordInTheUrlKept)
{
    Service service;
    const std::string with_password = "http://user:s3cret@" + service.base.substr(7);
    RefreshStation s;
    const ProcessResult held = s.refresh("'" + with_password + "/404'");
    EXPECT_EQ(held.status, 4) << held.output;
    EXPECT_NE(held.output.find("http://user:***@"), std::string::npos) << held.output;
    EXPECT_EQ(held.output.find("s3cret"), std::string::npos) << held.output;
    write_text_file(s.dir + "/refresh.url", with_password + "/sets\n");
    ASSERT_EQ(run_shell_in(s.dir, "chmod 644 refresh.url").status, 0);
    const ProcessResult readable = s.refresh("");
    EXPECT_EQ(readable.status, 2) << readable.output;
    EXPECT_NE(readable.output.find(" holds a password that others can read: chmod 600 refresh.url, or keep the "
                                   "password in ~/.netrc"),
              std::string::npos)
        << readable.output;
    ASSERT_EQ(run_shell_in(s.dir, "chmod 600 refresh.url").status, 0);
    const ProcessResult run = s.refresh("");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("s3cret"), std::string::npos) << run.output;
    // Only refresh.url holds it.
    EXPECT_EQ(run_shell_in(s.dir, "grep -l -r s3cret . | sort").output, "./refresh.url\n");
}

TEST(Refresh, AFirstRunThatGetsNotUpdated)
{
    Service service;
    RefreshStation s;
    run_shell_in(s.dir, "rm -f kepc.dat downloaded-elements schedule.txt");
    const ProcessResult run = s.refresh("'" + service.base + "/403'");
    EXPECT_EQ(run.status, 4) << run.output;
    EXPECT_EQ(without_port(lines_without_warnings(run.output), service),
              "orbimond-refresh: step 1, download: http://SERVICE/403 has nothing new for this address, and this "
              "station has no download yet (another station here may have had it: copy its downloaded-elements "
              "here, or wait for the service's next update); nothing replaced; there is no kepc.dat, so no schedule "
              "can be made until a download succeeds\n");
    EXPECT_FALSE(file_exists(s.dir + "/kepc.dat"));
    EXPECT_FALSE(file_exists(s.dir + "/refresh.hold"));
    // No If-Modified-Since is sent without a kept download.
    EXPECT_EQ(service.requests(), "/403||orbimond-refresh/" ORBIMOND_VERSION "\n");
}

// A download cut short is refused whatever brought it: a file whose last
// line has no line end, JSON that does not close; nothing replaced, no
// hold, so that the next run tries again.
TEST(Refresh, ADownloadCutShortIsRefused)
{
    const struct {
        const char* text;
        const char* why;
    } cases[] = {{"ISS (ZARYA)\n1 25544U 98067A   18020.9", "its last line has no line end"},
                 {"[{\"OBJECT_NAME\":\"ISS (ZARYA)\",\"NORAD_CAT_ID\":255", "its JSON does not close"},
                 {"<?xml version=\"1.0\"?>\n<ndm><omm><header>", "its XML does not close"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        RefreshStation s;
        write_text_file(s.dir + "-cut", c.text);
        const ProcessResult run = s.refresh("'file://" + s.dir + "-cut'");
        EXPECT_EQ(run.status, 4) << run.output;
        EXPECT_NE(run.output.find("\" is cut short: " + std::string(c.why) + "; nothing replaced; "), std::string::npos)
            << run.output;
        EXPECT_EQ(read_text_file(s.dir + "/kepc.dat"), s.old_kepc);
        EXPECT_EQ(read_text_file(s.dir + "/downloaded-elements"), "old sets\n");
        EXPECT_FALSE(file_exists(s.dir + "/refresh.hold"));
    }
}

// A disk that takes nothing (a file-size limit of 0 here) fails the run
// with a message and leaves no file of the refresh's own but its lock.
TEST(Refresh, AFullDiskLeavesNothingBehind)
{
    const std::string dir = make_scratch_dir();
    write_text_file(dir + "/qthbbs", "HOME\n52 -5 20 2018 UTC0 schedule.txt\n");
    write_text_file(dir + "/satellites", "ISS\n");
    const ProcessResult run = run_shell_in(dir, "ulimit -f 0; '" + refresh_program() + "' 'file://" +
                                                    data_path("amateur-2018.tle") + "' </dev/null; echo \"status $?\"; ls -A");
    EXPECT_NE(run.output.find("orbimond-refresh: "), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("status 0\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("\n.orbimond-refresh.lock\nqthbbs\nsatellites\n"), std::string::npos) << run.output;
}

// A redirect to http is followed; the download of a file URL and of http
// bounded in size even when the server sends no length.
TEST(Refresh, RedirectToHttpIsFollowed)
{
    Service service;
    RefreshStation s;
    const ProcessResult run = s.refresh("'" + service.base + "/to-sets'");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(read_text_file(s.dir + "/downloaded-elements"), read_text_file(data_path("amateur-2018.tle")));
}

// A signal ends a stalled download at once and changes nothing; so does a
// signal in the middle of the work, and a second run waits for the one
// that holds the station.
TEST(Refresh, SignalsAndASecondRun)
{
    Service service;
    RefreshStation s;
    write_text_file(s.dir + "/.orbimond-refresh.lock", "");
    const std::string before = directory_listing(s.dir);
    // The server stalls after a few bytes: the run is killed once it asked.
    const ProcessResult ended = s.refresh(
        "'" + service.base + "/stall'",
        " & pid=$!; n=0; until [ -s '" + service.dir + "/requests' ] || [ $n -gt 100 ]; do sleep 0.1; n=$((n+1)); "
        "done; sleep 0.3; kill -TERM $pid; t=0; while kill -0 $pid 2>/dev/null && [ $t -lt 100 ]; do sleep 0.1; "
        "t=$((t+1)); done; wait $pid; echo \"status $? after $t tenths\"");
    EXPECT_NE(ended.output.find("status 143 after "), std::string::npos) << ended.output;
    const int tenths = std::stoi(ended.output.substr(ended.output.find(" after ") + 7));
    EXPECT_LE(tenths, 20) << "the transfer's check comes every second";
    EXPECT_EQ(directory_listing(s.dir), before);

    // One that holds the station for a second: the run waits, then works.
    const ProcessResult second = run_shell_in(
        s.dir, "flock .orbimond-refresh.lock sh -c 'sleep 1; : > held' & sleep 0.3; '" + refresh_program() + "' '" +
                   s.url + "' </dev/null >/dev/null 2>&1; echo \"status $?\"; "
                           "[ -f held ] && [ ! held -nt downloaded-elements ] && echo 'after the hold'");
    EXPECT_EQ(second.output, "status 0\nafter the hold\n");
}

// The URL is taken as it stands: a file name with brackets is no pattern.
TEST(Refresh, TheURLAsItStands)
{
    RefreshStation s;
    const std::string dir = make_scratch_dir();
    ASSERT_EQ(run_shell_in(dir, "cp '" + data_path("amateur-2018.tle") + "' 'sets[1].tle'").status, 0);
    const ProcessResult run = s.refresh("'file://" + dir + "/sets[1].tle'");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(read_text_file(s.dir + "/downloaded-elements"), read_text_file(data_path("amateur-2018.tle")));
    const ProcessResult escaped = s.refresh("'file://" + dir + "/sets%5B1%5D.tle'");
    EXPECT_EQ(escaped.status, 0) << escaped.output;
}

// A download of a million bad rows is said in a few lines: twenty of a
// kind, then how many more.
TEST(Refresh, WarningsOfAKindAreCapped)
{
    RefreshStation s;
    const std::string sets = s.dir + "-junk.csv";
    const std::string csv = read_text_file(data_path("omm/celestrak-2025-07-19.csv"));
    std::string text = csv.substr(0, csv.find('\n', csv.find('\n') + 1) + 1);
    text.reserve(text.size() + 18 * 100000);
    for (int i = 0; i < 100000; ++i) {
        text += ",,,,,x,,,,,,,,,,,\n";
    }
    write_text_file(sets, text);
    write_text_file(s.dir + "/satellites", "ORBCOMM FM05\n");
    write_text_file(s.dir + "/qthbbs", "HOME\n52 -5 20 2025 UTC0 schedule.txt\n");
    const ProcessResult run = s.refresh("'file://" + sets + "'");
    EXPECT_EQ(run.status, 0) << run.output.substr(0, 2000);
    EXPECT_LT(run.output.size(), 8000u);
    EXPECT_NE(run.output.find("row 22: the keyword NORAD_CAT_ID is missing; the set is skipped\n"
                              "orbimond-refresh: warning: and 99980 more like it ("),
              std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("row 23:"), std::string::npos);
}

// A set's age is said when it passes 7, 14 and 30 days, once each, at
// whatever run that happens; a kept entry's warning says it is kept; a new
// set begins again. The clock is moved with libfaketime.
TEST(Refresh, AgeWarningsOnceAtEachStep)
{
    RefreshStation s;
    write_text_file(s.dir + "/satellites", "ISS\nFO-29\n");
    const std::string without_fo29 = s.sets_without_fo29();
    // ISS's epoch: 20 January 2018 21:33 UT; FO-29's 20:35, kept from kepc.dat.
    const auto run_at = [&](const std::string& when, const std::string& url) {
        return run_shell_in(s.dir, held_clock(when) + "'" + refresh_program() + "' '" + url + "' </dev/null");
    };
    const std::string file = "file://" + without_fo29;
    struct Step {
        const char* when;
        std::vector<std::string> said; // the steps said, "ISS 7" for ISS's 7 days
    } steps[] = {
        {"2018-01-25 00:00:00", {}},
        {"2018-01-28 00:00:00", {"ISS 7", "FO-29 7"}},
        {"2018-01-29 00:00:00", {}},
        {"2018-02-04 00:00:00", {"ISS 14", "FO-29 14"}},
        {"2018-03-01 00:00:00", {"ISS 30", "FO-29 30"}},
        {"2018-04-01 00:00:00", {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.when);
        const ProcessResult run = run_at(step.when, file);
        EXPECT_EQ(run.status, 3);
        std::vector<std::string> said;
        for (const char* name : {"ISS", "FO-29"}) {
            for (const char* days : {"7", "14", "30"}) {
                const std::string title = std::string(name) == "ISS" ? "entry 1 (ISS (ZARYA))" : "entry 2 (JAS-2 (FO-29))";
                const std::size_t found =
                    run.output.find(title + ": its elements are more than " + std::string(days) + " days old (");
                if (found != std::string::npos) {
                    said.push_back(std::string(name) + " " + days);
                    const std::size_t end = run.output.find('\n', found);
                    EXPECT_EQ(run.output.substr(found, end - found).find("so the kept one is scheduled") !=
                                  std::string::npos,
                              std::string(name) == "FO-29")
                        << run.output;
                }
            }
        }
        EXPECT_EQ(said, step.said) << run.output;
    }
    // A newer set of the ISS begins its count again.
    std::string newer = read_text_file(data_path("amateur-2018.tle"));
    newer.replace(newer.find("18020.89808844  .00002078  00000-0  38550-4 0  9992"), 51,
                  "18050.89808844  .00002078  00000-0  38550-4 0  9995");
    write_text_file(s.dir + "-newer-iss.tle", newer);
    // Its epoch: 19 February 2018 21:33 UT.
    const ProcessResult fresh = run_at("2018-02-22 00:00:00", "file://" + s.dir + "-newer-iss.tle");
    EXPECT_EQ(fresh.status, 0) << fresh.output;
    EXPECT_EQ(fresh.output.find("entry 1 (ISS (ZARYA)): its elements are more than"), std::string::npos);
    const ProcessResult week = run_at("2018-02-27 00:00:00", "file://" + s.dir + "-newer-iss.tle");
    EXPECT_NE(week.output.find("entry 1 (ISS (ZARYA)): its elements are more than 7 days old (7.1 days)"),
              std::string::npos)
        << week.output;
}

// The check that keeps the refresh's outputs off the station's files
// serves the programs too.
TEST(Refresh, ProgramsKeepOffTheStationsFiles)
{
    RefreshStation s;
    ASSERT_EQ(s.refresh("'" + s.url + "'").status, 0);
    const std::string before = directory_listing(s.dir);
    const ProcessResult sky = run_shell_in(s.dir, "'" ORBISKY_EXE "' --ics satellites");
    EXPECT_EQ(sky.status, 1);
    EXPECT_NE(sky.output.find("orbisky: \"satellites\" is the station's file satellites; write the calendar to another "
                              "file"),
              std::string::npos)
        << sky.output;
    const ProcessResult convert =
        run_shell_in(s.dir, "\"$TLE2KEPC\" -o downloaded-elements '" + data_path("amateur-2018.tle") + "' ISS");
    EXPECT_EQ(convert.status, 1);
    EXPECT_NE(convert.output.find("tle2kepc: \"downloaded-elements\" is the station's file downloaded-elements; write "
                                  "the element file to another file (kepc.dat)"),
              std::string::npos)
        << convert.output;
    write_text_file(s.dir + "/qthbbs", "HOME\n52 -5 20 2018 UTC0 refresh.url\n");
    const ProcessResult schedule = run_shell_in(s.dir, "\"$ORBIMOND\" </dev/null");
    EXPECT_EQ(schedule.status, 1);
    EXPECT_NE(schedule.output.find("the schedule file \"refresh.url\" named in qthbbs is the station's file "
                                   "refresh.url; name another file"),
              std::string::npos)
        << schedule.output;
    write_text_file(s.dir + "/qthbbs", "HOME\n52 -5 20 2018 UTC0 schedule.txt\n");
    EXPECT_EQ(directory_listing(s.dir), before);
}

// The refresh as a routine leaves its process as it found it: no handler
// taken, standard input and the working directory unchanged, and the
// directory's lock released also where a refusal ends the run after the
// lock (a state file that cannot be read).
TEST(Refresh, TheRoutineLeavesTheProcessAlone)
{
    RefreshStation s;
    ASSERT_EQ(mkdir((s.dir + "/.orbimond-refresh.state").c_str(), 0755), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        freopen("/dev/null", "w", stderr);
        if (chdir(s.dir.c_str()) != 0) {
            _exit(10);
        }
        const auto open_files = [] {
            return std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                 std::filesystem::directory_iterator{});
        };
        struct stat input_before {};
        fstat(0, &input_before);
        const auto files_before = open_files();
        RefreshOptions options;
        options.url = s.url;
        const int status = refresh_station(options, std::time(nullptr));
        struct sigaction term {};
        sigaction(SIGTERM, nullptr, &term);
        struct stat input_after {};
        fstat(0, &input_after);
        char here[4096] = {};
        const bool same_place = getcwd(here, sizeof here) != nullptr && s.dir == here;
        _exit(status != 2 ? 11 : open_files() != files_before ? 12 : term.sa_handler != SIG_DFL ? 13
              : input_after.st_ino != input_before.st_ino ? 14 : !same_place ? 15 : 0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0); // 11: not refused as asked, 12: a descriptor left open, 13: a handler taken
}
