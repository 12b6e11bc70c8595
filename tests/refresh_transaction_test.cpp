// The refresh's files as one transaction: TERM and SIGKILL at random
// moments over many runs that alternate two downloads, a power cut between
// the journal and the renames, and the programs that find a journal and
// keep off. Each download carries a marker in a satellite's name, which
// every file made from it shows.
#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "refresh/transaction.h"
#include "refresh/refresh.h"
#include "test_support.h"

namespace {

// The files of a station that must come from one download.
const char* const k_station_files[] = {"downloaded-elements", "kepc.dat", "schedule.txt", "schedule.html",
                                       "passes.ics", "events.txt"};

// A station with two downloads, A and B, that differ in the ISS's name.
struct TwoDownloads {
    std::string dir = make_scratch_dir();
    std::string sets[2];

    TwoDownloads()
    {
        const std::string bundled = read_text_file(data_path("amateur-2018.tle"));
        for (int i = 0; i < 2; ++i) {
            std::string text = bundled;
            text.replace(text.find("ISS (ZARYA)"), 11, i == 0 ? "ISS MARK-A" : "ISS MARK-B");
            sets[i] = dir + "/../sets-" + std::to_string(getpid()) + "-" + std::to_string(i) + "-" +
                      dir.substr(dir.rfind('/') + 1) + ".tle";
            write_text_file(sets[i], text);
        }
        write_text_file(dir + "/qthbbs", "HOME\n52 -5 20 2018 UTC0 schedule.txt\n");
        write_text_file(dir + "/satellites", "25544\nSO-50\nAO-73\n");
        write_text_file(dir + "/orbisky.options", "--ics passes.ics --events events.txt\n");
    }

    std::string url(int i) const { return "file://" + sets[i]; }

    // The marker each station file shows: "A", "B", "none" (no marker),
    // "both", or "missing".
    std::vector<std::string> markers() const
    {
        std::vector<std::string> found;
        for (const char* name : k_station_files) {
            if (!file_exists(dir + "/" + name)) {
                found.push_back(std::string(name) + " missing");
                continue;
            }
            const std::string text = read_text_file(dir + "/" + name);
            const bool a = text.find("MARK-A") != std::string::npos;
            const bool b = text.find("MARK-B") != std::string::npos;
            found.push_back(a && b ? "both" : a ? "A" : b ? "B" : std::string(name) + " without a marker");
        }
        return found;
    }

    // What a run leaves only while it works: temporaries, the list of
    // them, the journal.
    std::vector<std::string> leftovers() const
    {
        std::vector<std::string> left;
        if (DIR* d = opendir(dir.c_str())) {
            while (dirent* e = readdir(d)) {
                const std::string name = e->d_name;
                if (name.rfind(".orbimond-", 0) == 0 && name != ".orbimond-refresh.lock" &&
                    name != ".orbimond-refresh.state") {
                    left.push_back(name);
                }
            }
            closedir(d);
        }
        return left;
    }
};

// Start the refresh of a station in the background: its process.
pid_t start_refresh(const std::string& dir, const std::string& url)
{
    const pid_t pid = fork();
    if (pid == 0) {
        freopen("/dev/null", "r", stdin);
        freopen("/dev/null", "w", stdout);
        freopen("/dev/null", "w", stderr);
        execl(REFRESH_EXE, "orbimond-refresh", "-C", dir.c_str(), url.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

int wait_for(pid_t pid)
{
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

void consistent_after_kills(int signal_number, int runs)
{
    TwoDownloads s;
    ASSERT_EQ(wait_for(start_refresh(s.dir, s.url(0))), 0);
    ASSERT_EQ(s.markers(), std::vector<std::string>(6, "A"));
    // How long a whole run takes, the longest of three: the kills fall
    // anywhere in it.
    std::chrono::microseconds whole{0};
    for (int i = 0; i < 3; ++i) {
        const auto began = std::chrono::steady_clock::now();
        ASSERT_EQ(wait_for(start_refresh(s.dir, s.url(1 - i % 2))), 0);
        whole = std::max(whole, std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                                      began));
    }
    std::mt19937 random(20261231u + static_cast<unsigned>(signal_number));
    // The span the kills fall in follows how fast the runs go on this
    // machine now: shorter after a run that finished first, longer after
    // one ended, so that about half are ended wherever they are.
    double span = static_cast<double>(whole.count()) * 1.25;
    std::uniform_real_distribution<double> share(0.0, 1.0);
    int ended_by_signal = 0;
    int completed = 0;
    int rolled_forward = 0;
    for (int run = 0; run < runs; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const pid_t pid = start_refresh(s.dir, s.url(run % 2));
        usleep(static_cast<useconds_t>(share(random) * span));
        kill(pid, signal_number);
        const int status = wait_for(pid);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
            ++completed;
            span *= 0.85;
        } else {
            span *= 1.1;
            ++ended_by_signal;
            const bool by_term = WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGTERM;
            const bool by_kill = WIFSIGNALED(status) && WTERMSIG(status) == signal_number;
            EXPECT_TRUE(by_term || by_kill || (WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM))
                << "status " << status;
        }
        // What the next run does first.
        std::string problem;
        if (recover_transaction(s.dir, &problem) == Recovery::completed) {
            ++rolled_forward;
        }
        EXPECT_EQ(problem, "");
        const std::vector<std::string> markers = s.markers();
        EXPECT_TRUE(markers == std::vector<std::string>(6, "A") || markers == std::vector<std::string>(6, "B"))
            << testing::PrintToString(markers);
        EXPECT_EQ(s.leftovers(), std::vector<std::string>{});
        if (testing::Test::HasFailure()) {
            return;
        }
    }
    testing::Test::RecordProperty("completed", completed);
    testing::Test::RecordProperty("ended", ended_by_signal);
    testing::Test::RecordProperty("rolled_forward", rolled_forward);
    std::printf("%d runs: %d ended by the signal, %d done before it, %d rolled forward\n", runs, ended_by_signal, completed, rolled_forward);
    // Kills land in the middle of runs, however busy the machine.
    EXPECT_GT(ended_by_signal, runs / 4);
}

// Runs a kill test makes: 120, or ORBIMOND_KILL_RUNS for a longer look.
int kill_runs()
{
    const char* runs = std::getenv("ORBIMOND_KILL_RUNS");
    return runs != nullptr && std::atoi(runs) > 0 ? std::atoi(runs) : 120;
}

} // namespace

TEST(RefreshTransaction, TermAtRandomMomentsLeavesOneDownload)
{
    consistent_after_kills(SIGTERM, kill_runs());
}

TEST(RefreshTransaction, KillAtRandomMomentsLeavesOneDownloadOnceTheNextRunBegins)
{
    consistent_after_kills(SIGKILL, kill_runs());
}

// A power cut between the journal and the renames: every file is still the
// old one, the programs refuse to write beside the journal, and the next
// run puts every new file in place and says so.
TEST(RefreshTransaction, PowerCutAfterTheJournal)
{
    TwoDownloads s;
    ASSERT_EQ(wait_for(start_refresh(s.dir, s.url(0))), 0);
    for (const bool by_the_next_run : {false, true}) {
        SCOPED_TRACE(by_the_next_run ? "the next refresh" : "recovery alone");
        const pid_t pid = fork();
        if (pid == 0) {
            freopen("/dev/null", "w", stderr);
            if (chdir(s.dir.c_str()) != 0) {
                _exit(71);
            }
            RefreshOptions options;
            options.directory = s.dir;
            options.url = s.url(1);
            refresh_station(options, std::time(nullptr), [] { _exit(70); });
            _exit(0);
        }
        const int status = wait_for(pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 70) << status;
        EXPECT_TRUE(file_exists(s.dir + "/.orbimond-refresh.journal"));
        EXPECT_EQ(s.markers(), std::vector<std::string>(6, "A"));

        // The programs keep off while the journal is there.
        const std::string refused = "a refresh has not yet put all its files in place in \".\" (its journal "
                                    ".orbimond-refresh.journal is there); run orbimond-refresh there to finish it, "
                                    "then run again; nothing written";
        const ProcessResult orbimond = run_shell_in(s.dir, "\"$ORBIMOND\" </dev/null 2>/dev/null");
        EXPECT_EQ(orbimond.status, 1);
        EXPECT_NE(orbimond.output.find(refused), std::string::npos) << orbimond.output;
        const ProcessResult tle2kepc = run_shell_in(s.dir, "\"$TLE2KEPC\" -o kepc.dat '" + s.sets[1] + "' 25544");
        EXPECT_EQ(tle2kepc.status, 1);
        EXPECT_NE(tle2kepc.output.find("tle2kepc: " + refused), std::string::npos) << tle2kepc.output;
        const ProcessResult orbisky = run_shell_in(s.dir, "'" ORBISKY_EXE "'");
        EXPECT_EQ(orbisky.status, 1);
        EXPECT_NE(orbisky.output.find("orbisky: " + refused), std::string::npos) << orbisky.output;
        EXPECT_EQ(s.markers(), std::vector<std::string>(6, "A"));

        if (by_the_next_run) {
            const ProcessResult next = run_shell_in(s.dir, "'" REFRESH_EXE "' '" + s.url(1) + "' </dev/null");
            EXPECT_EQ(next.status, 0);
            EXPECT_NE(next.output.find("orbimond-refresh: the files of a refresh that was ended while it put them in "
                                       "place are now all in place\n"),
                      std::string::npos)
                << next.output;
        } else {
            std::string problem;
            EXPECT_EQ(recover_transaction(s.dir, &problem), Recovery::completed);
            EXPECT_EQ(problem, "");
        }
        EXPECT_EQ(s.markers(), std::vector<std::string>(6, "B"));
        EXPECT_EQ(s.leftovers(), std::vector<std::string>{});
        // Back to A for the second round.
        ASSERT_EQ(wait_for(start_refresh(s.dir, s.url(0))), 0);
    }
}

// Temporaries of a run that ended before its journal are removed by the
// next, the station's files left as they were.
TEST(RefreshTransaction, TemporariesWithoutAJournalGo)
{
    const std::string dir = make_scratch_dir();
    write_text_file(dir + "/kepc.dat", "old\n");
    Staging staging{dir, {}};
    std::string problem;
    ASSERT_TRUE(stage_file(&staging, dir + "/kepc.dat", "new\n", &problem)) << problem;
    ASSERT_TRUE(stage_file(&staging, dir + "/schedule.txt", "new\n", &problem)) << problem;
    EXPECT_TRUE(file_exists(staging.files[0].temporary));
    EXPECT_EQ(recover_transaction(dir, &problem), Recovery::removed);
    EXPECT_FALSE(file_exists(staging.files[0].temporary));
    EXPECT_FALSE(file_exists(staging.files[1].temporary));
    EXPECT_EQ(directory_listing(dir), "kepc.dat = old\n\n");
    EXPECT_EQ(recover_transaction(dir, &problem), Recovery::nothing);

    // A commit puts both in place with the old file's permissions.
    ASSERT_EQ(run_shell_in(dir, "chmod 600 kepc.dat").status, 0);
    Staging again{dir, {}};
    ASSERT_TRUE(stage_file(&again, dir + "/kepc.dat", "new\n", &problem));
    ASSERT_TRUE(stage_file(&again, dir + "/schedule.txt", "new\n", &problem));
    ASSERT_TRUE(commit_staging(&again, &problem)) << problem;
    EXPECT_EQ(directory_listing(dir), "kepc.dat = new\n\nschedule.txt = new\n\n");
    EXPECT_EQ(run_shell_in(dir, "stat -c %a kepc.dat").output, "600\n");
}

// A journal or a staging list is obeyed only when it reads and names
// nothing but the transaction's own files of its directory: one forged to
// name a file elsewhere, one that does not read (random bytes, another
// version, cut short, a FIFO, a directory, too large) is said, left where
// it is, and nothing is renamed or removed.
TEST(RefreshTransaction, AJournalConfinedToItsDirectory)
{
    const std::string elsewhere = make_scratch_dir();
    const std::string header = "orbimond-refresh journal 1\n";
    const std::string nul(1, '\0');
    struct Case {
        const char* label;
        const char* file; // the journal or the staging list
        std::string text; // its bytes; "FIFO", "DIR" or "HUGE" for those
        const char* said;
    } cases[] = {
        {"a journal naming a file elsewhere", ".orbimond-refresh.journal",
         header + "DIR/.orbimond-refresh-abcdefghij" + nul + elsewhere + "/precious" + nul,
         "not the refresh's own files of "},
        {"a journal naming a temporary elsewhere", ".orbimond-refresh.journal",
         header + elsewhere + "/.orbimond-refresh-abcdefghij" + nul + "DIR/kepc.dat" + nul,
         "not the refresh's own files of "},
        {"a journal removing a file elsewhere", ".orbimond-refresh.journal", header + nul + elsewhere + "/precious" + nul,
         "not the refresh's own files of "},
        {"a staging entry out through ..", ".orbimond-refresh.staging",
         elsewhere + "/.orbimond-refresh-dir/../precious" + nul, "which is not a temporary of the refresh in "},
        {"random bytes", ".orbimond-refresh.journal", "\x89\x13\xfe\x00\x7f garbage", "is not a journal of this version"},
        {"another version", ".orbimond-refresh.journal", "orbimond-refresh journal 2\n", "is not a journal of this version"},
        {"cut short", ".orbimond-refresh.journal", header + "DIR/.orbimond-refresh-abcdefghij" + nul + "DIR/kep",
         "is cut short"},
        {"a FIFO journal", ".orbimond-refresh.journal", "FIFO", "cannot be read as the refresh's journal (not a regular file"},
        {"a directory journal", ".orbimond-refresh.journal", "DIR", "cannot be read as the refresh's journal (not a regular file"},
        {"a FIFO staging list", ".orbimond-refresh.staging", "FIFO", "cannot be read as the refresh's staging list (not a regular file"},
        {"a 1.9 MB journal", ".orbimond-refresh.journal", "HUGE", "cannot be read as the refresh's journal (larger than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string dir = make_scratch_dir();
        write_text_file(elsewhere + "/precious", "precious\n");
        write_text_file(dir + "/kepc.dat", "old\n");
        write_text_file(dir + "/.orbimond-refresh-abcdefghij", "new\n");
        const std::string path = dir + "/" + c.file;
        if (c.text == "FIFO") {
            ASSERT_EQ(run_shell_in(dir, std::string("mkfifo ") + c.file).status, 0);
        } else if (c.text == "DIR") {
            ASSERT_EQ(run_shell_in(dir, std::string("mkdir ") + c.file).status, 0);
        } else if (c.text == "HUGE") {
            ASSERT_EQ(run_shell_in(dir, std::string("head -c 1900000 /dev/zero > ") + c.file).status, 0);
        } else {
            std::string text = c.text;
            for (std::size_t at; (at = text.find("DIR/")) != std::string::npos;) {
                text.replace(at, 3, dir);
            }
            write_text_file(path, text);
        }
        std::string problem;
        EXPECT_EQ(recover_transaction(dir, &problem), Recovery::nothing);
        EXPECT_NE(problem.find(c.said), std::string::npos) << problem;
        EXPECT_NE(problem.find("; nothing was renamed or removed"), std::string::npos) << problem;
        EXPECT_EQ(read_text_file(elsewhere + "/precious"), "precious\n");
        EXPECT_EQ(read_text_file(dir + "/kepc.dat"), "old\n");
        EXPECT_TRUE(file_exists(dir + "/.orbimond-refresh-abcdefghij"));
        EXPECT_EQ(run_shell_in(dir, std::string("test -e ") + c.file).status, 0); // left where it is
    }
    // A staging target elsewhere is refused when it is written, too.
    Staging staging{make_scratch_dir(), {}};
    std::string problem;
    EXPECT_FALSE(stage_file(&staging, elsewhere + "/precious", "new\n", &problem));
    EXPECT_NE(problem.find("a transaction writes only there"), std::string::npos) << problem;
}
