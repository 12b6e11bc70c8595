// The page in a real browser: Debian's chromium, headless, lays out the
// page of 14 satellites over three days at a desktop's width (1400 px)
// and a phone's (390 px); a harness page checks it as laid out (nothing
// wider than the viewport, every bar within its axis and at least 4 px
// wide, every label at least 10 px and none overlapping another, every
// link resolving, nothing referring outside the file), the console stays
// empty, and screenshots in light and dark show that something is drawn.
#include <gtest/gtest.h>

#include <string>

#include "schedule_support.h"
#include "test_support.h"

namespace {

const char* const k_chromium = "chromium --headless --no-sandbox --disable-gpu --disable-dev-shm-usage "
                               "--hide-scrollbars --allow-file-access-from-files --virtual-time-budget=10000";

// A station directory with today's elements, its schedule and its page.
std::string station_with_page()
{
    const std::string dir = make_scratch_dir();
    int clock_year = 0;
    int base = 0;
    write_text_file(dir + "/kepc.dat", element_file_for_today(&clock_year, &base));
    write_text_file(dir + "/qthbbs",
                    "MUNICH\n48.1 -11.6 520 " + std::to_string(base) + " CET-1CEST,M3.5.0,M10.5.0/3 schedule.txt\n");
    // Radios for three of them: Doppler curves and channels on the page.
    write_text_file(dir + "/frequencies", "25544 down=437.800\n27607 down=436.795 up=145.850\n"
                                          "39444 down=145.950 up=435.150 inverting\n");
    const ProcessResult run = run_shell_in(dir, "\"$ORBIMOND\" </dev/null && '" + std::string(ORBISKY_EXE) + "'");
    EXPECT_EQ(run.status, 0) << run.output;
    return dir;
}

} // namespace

TEST(Browser, PageLaidOutWhole)
{
    ASSERT_EQ(run_shell_in(".", "command -v chromium").status, 0) << "Debian's chromium is needed: apt-get install chromium";
    const std::string dir = station_with_page();
    ASSERT_EQ(run_shell_in(dir, "cp '" + std::string(ORBIMOND_SOURCE_DIR) + "/tests/browser/harness.html' .").status, 0);
    const ProcessResult dom =
        run_shell_in(dir, std::string(k_chromium) + " --enable-logging=stderr --v=0 --dump-dom harness.html 2>console.log");
    ASSERT_EQ(dom.status, 0);
    // No message on the console: the page has no script, its policy
    // (allowing nothing but its inline style and images) refuses nothing it
    // uses, and the harness says nothing unless it fails.
    EXPECT_NE(read_text_file(dir + "/schedule.html")
                  .find("<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src "
                        "'unsafe-inline'; img-src data:\">"),
              std::string::npos);
    EXPECT_EQ(run_shell_in(dir, "grep ':CONSOLE' console.log").output, "");
    const std::size_t at = dom.output.find("<pre id=\"result\">");
    ASSERT_NE(at, std::string::npos) << dom.output.substr(0, 2000);
    const std::string result = dom.output.substr(at + 17, dom.output.find("</pre>", at) - at - 17);
    EXPECT_EQ(result.rfind("ALL OK bars=", 0), 0u) << result;
    // As many bars as the schedule has lines.
    const std::string schedule = read_text_file(dir + "/schedule.txt");
    std::size_t lines = 0;
    for (std::size_t p = 0; (p = schedule.find('\n', p)) != std::string::npos; ++p) {
        ++lines;
    }
    EXPECT_NE(result.find("bars=" + std::to_string(lines - 28) + " "), std::string::npos) << result;

    // Screenshots at a phone's and a desktop's width, light and dark, each
    // with something drawn (a blank page of this size packs into a few
    // kilobytes); kept in the build's screenshots/ to be looked at.
    const std::string kept = std::string(ORBIMOND_BINARY_DIR) + "/screenshots";
    ASSERT_EQ(run_shell_in(".", "mkdir -p '" + kept + "'").status, 0);
    for (const auto& [name, flags] : {std::pair{"phone-light", "--window-size=390,2400"},
                                      std::pair{"phone-dark", "--window-size=390,2400 --force-dark-mode"},
                                      std::pair{"desktop-light", "--window-size=1400,1800"},
                                      std::pair{"desktop-dark", "--window-size=1400,1800 --force-dark-mode"}}) {
        SCOPED_TRACE(name);
        const std::string png_name = std::string(name) + ".png";
        const ProcessResult shot = run_shell_in(dir, std::string(k_chromium) + " " + flags + " --screenshot=" +
                                                         png_name + " schedule.html 2>/dev/null && cp " + png_name +
                                                         " '" + kept + "/'");
        ASSERT_EQ(shot.status, 0);
        const std::string png = read_text_file(dir + "/" + png_name);
        ASSERT_GT(png.size(), 24u);
        EXPECT_EQ(png.substr(1, 3), "PNG");
        EXPECT_GT(png.size(), 40000u);
    }
}
