// The install: every manual page renders without a warning, and the
// programs and the pages land under a DESTDIR and run
// from there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"

namespace {

const char* const k_pages[] = {"man1/orbimond.1", "man1/tle2kepc.1", "man1/orbimond-refresh.1", "man1/orbisky.1",
                               "man1/orbitrack.1",
                               "man5/qthbbs.5", "man5/kepc.dat.5"};

std::string page_source(const std::string& page)
{
    return std::string(ORBIMOND_SOURCE_DIR) + "/man/" + page.substr(page.find('/') + 1);
}

} // namespace

TEST(Install, ManualPagesRenderWithoutWarnings)
{
    for (const char* page : k_pages) {
        SCOPED_TRACE(page);
        const ProcessResult run = run_shell_in(".", "groff -man -ww -z '" + page_source(page) + "'");
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.output, "");
    }
}

// What a reader sees: the URL to give unbroken at a narrow and a wide
// terminal, and quoted message parts with their words.
TEST(Install, ManualPagesReadWhole)
{
    const std::string url = "https://celestrak.org/NORAD/elements/gp.php?GROUP=amateur&FORMAT=csv";
    struct Case {
        const char* page;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    } cases[] = {
        {"man1/orbimond-refresh.1",
         {url, "in one process", "17 */6 * * * cd \"$HOME/station\" && /usr/local/bin/orbimond-refresh",
          "four times a day is plenty", "\"GP data has not updated since your last successful download\"",
          "4 The download failed"},
         {"curl(1)", "flock"}},
        {"man1/tle2kepc.1", {"\"; the set is skipped\"", "\"its name is cut to ...\"", "--skip-missing"},
         {"with ; the set", "cut to and"}},
    };
    for (const Case& c : cases) {
        for (const char* width : {"60", "80"}) {
            SCOPED_TRACE(std::string(c.page) + " at " + width);
            const ProcessResult run = run_shell_in(".", "groff -man -Tascii -P-cbou -rLL=" + std::string(width) + "n '" +
                                                            page_source(c.page) + "' | tr -s ' \\n' '  '");
            for (const std::string& text : c.present) {
                EXPECT_NE(run.output.find(text), std::string::npos) << text;
            }
            for (const std::string& text : c.absent) {
                EXPECT_EQ(run.output.find(text), std::string::npos) << text;
            }
        }
    }
}

TEST(Install, IntoADestdirAndRunFromThere)
{
    const std::string root = make_scratch_dir();
    // The build's lock of installs, which install-tree takes too: cmake
    // writes its list of the files into the build.
    const ProcessResult install =
        run_shell_in(root, "DESTDIR='" + root + "' flock '" + std::string(ORBIMOND_BINARY_DIR) +
                               "/.install-tree.lock' '" + std::string(CMAKE_COMMAND_PATH) + "' --install '" +
                               ORBIMOND_BINARY_DIR + "' --prefix /usr/local >/dev/null");
    ASSERT_EQ(install.status, 0) << install.output;
    EXPECT_EQ(run_shell_in(root, "find . -type f | sort").output,
              "./usr/local/bin/orbimond\n./usr/local/bin/orbimond-refresh\n./usr/local/bin/orbisky\n"
              "./usr/local/bin/orbitrack\n./usr/local/bin/tle2kepc\n"
              "./usr/local/share/man/man1/orbimond-refresh.1\n./usr/local/share/man/man1/orbimond.1\n"
              "./usr/local/share/man/man1/orbisky.1\n./usr/local/share/man/man1/orbitrack.1\n"
              "./usr/local/share/man/man1/tle2kepc.1\n./usr/local/share/man/man5/kepc.dat.5\n"
              "./usr/local/share/man/man5/qthbbs.5\n");
    for (const char* page : k_pages) {
        EXPECT_EQ(read_text_file(root + "/usr/local/share/man/" + page), read_text_file(page_source(page))) << page;
    }

    const std::string bin = root + "/usr/local/bin/";
    EXPECT_EQ(run_shell_in(root, "'" + bin + "orbimond' --version").output, "orbimond 1.1\n");
    EXPECT_EQ(run_shell_in(root, "'" + bin + "tle2kepc' --version").output, "tle2kepc (orbimond) 1.1\n");
    EXPECT_EQ(run_shell_in(root, "'" + bin + "orbimond-refresh' --version").output,
              "orbimond-refresh (orbimond) 1.1\n");
    EXPECT_EQ(run_shell_in(root, "'" + bin + "orbisky' --version").output, "orbisky (orbimond) 1.1\n");

    // The installed refresh needs no other program, and no PATH to the
    // build.
    const std::string station = make_scratch_dir();
    write_text_file(station + "/qthbbs", "HOME\n52 -5 20 2018 UTC0 schedule.txt\n");
    write_text_file(station + "/satellites", "ISS\n");
    const ProcessResult refresh =
        run_shell_in(station, "PATH=/usr/bin:/bin '" + bin + "orbimond-refresh' 'file://" + data_path("amateur-2018.tle") +
                                  "' 2>/dev/null; echo \"status $?\"");
    EXPECT_EQ(refresh.output, "status 0\n");
    EXPECT_EQ(read_text_file(station + "/schedule.txt").rfind("SCHEDULE FOR SATELLITE ISS (ZARYA) FROM EPOCH ", 0), 0u);
    EXPECT_EQ(run_shell_in(station, "'" + bin + "orbisky' && head -c 15 schedule.html").output, "<!DOCTYPE html>");
}

// make install and make uninstall through scripts/install-tree: the
// manifest lives in the destination, an uninstall removes only what the
// install put there and is still as installed, with the folders it made,
// and refuses a destination it did not install; paths with & and | pass
// through as they are.
TEST(Install, UninstallRemovesOnlyWhatItInstalled)
{
    const std::string top = make_scratch_dir();
    const std::string stage = top + "/a&b|c";
    const std::string prefix = make_scratch_dir();
    write_text_file(prefix + "/mine", "");
    ASSERT_EQ(run_shell_in(prefix, "mkdir bin && echo mine > bin/orbimond").status, 0);
    const std::string tree = "'" + std::string(ORBIMOND_SOURCE_DIR) + "/scripts/install-tree'";
    const auto run = [&](const std::string& destdir, const std::string& command) {
        return run_shell_in(top, "CMAKE='" + std::string(CMAKE_COMMAND_PATH) + "' DESTDIR='" + destdir + "' PREFIX='" +
                                     prefix + "' sh " + tree + " " + command + " 2>&1; echo \"status $?\"");
    };
    const std::string root = stage + prefix;
    EXPECT_EQ(run(stage, "install '" + std::string(ORBIMOND_BINARY_DIR) + "'").output,
              "install-tree: installed under " + root + " (the list is " + root +
                  "/share/orbimond/install-manifest)\nstatus 0\n");
    EXPECT_TRUE(file_exists(root + "/bin/orbisky"));
    const std::string staged = run_shell_in(stage, "find . | sort").output;

    // Without the DESTDIR of the install, or with another: refused, and
    // nothing removed, the prefix's own orbimond least of all.
    for (const std::string& destdir : {std::string(), top + "/elsewhere"}) {
        SCOPED_TRACE(destdir);
        EXPECT_EQ(run(destdir, "uninstall").output,
                  "install-tree: nothing of orbimond is installed under " + destdir + prefix +
                      " (no share/orbimond/install-manifest there); give the DESTDIR and PREFIX of the install\n"
                      "status 1\n");
        EXPECT_EQ(read_text_file(prefix + "/bin/orbimond"), "mine\n");
        EXPECT_EQ(run_shell_in(stage, "find . | sort").output, staged);
    }
    // make passes DESTDIR and PREFIX on as they are.
    const ProcessResult by_make = run_shell_in(
        ORBIMOND_SOURCE_DIR, "make -s uninstall DESTDIR='" + top + "/elsewhere' PREFIX='" + prefix + "' 2>&1");
    EXPECT_NE(by_make.status, 0);
    EXPECT_NE(by_make.output.find("nothing of orbimond is installed under " + top + "/elsewhere" + prefix),
              std::string::npos)
        << by_make.output;

    // A file changed since the install is kept, and so is the list.
    write_text_file(root + "/bin/orbisky", "changed\n");
    EXPECT_EQ(run(stage, "uninstall").output,
              "install-tree: kept " + root + "/bin/orbisky: it is not the file installed\n"
              "install-tree: the list stays at " + root + "/share/orbimond/install-manifest\nstatus 1\n");
    EXPECT_EQ(read_text_file(root + "/bin/orbisky"), "changed\n");
    EXPECT_FALSE(file_exists(root + "/bin/orbimond"));

    // Once it is gone, the rest goes, with every folder the install made.
    ASSERT_EQ(run_shell_in(root, "rm bin/orbisky").status, 0);
    EXPECT_EQ(run(stage, "uninstall").output, "install-tree: removed what was installed under " + root + "\nstatus 0\n");
    EXPECT_EQ(run_shell_in(top, "ls -A").output, "");
    EXPECT_EQ(run_shell_in(prefix, "find . | sort").output, ".\n./bin\n./bin/orbimond\n./mine\n");
}
