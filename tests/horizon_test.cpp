// The station's horizon: its file read line by line, the elevation
// between its points, and the moments a pass clears it and goes behind it
// on the page, in the events file, the calendar and the tracker's plan.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "elements/satellites.h"
#include "passes/passes.h"
#include "crossing_support.h"
#include "schedule_support.h"
#include "sky/sky.h"
#include "station/station.h"
#include "test_support.h"
#include "track_support.h"
#include "timescale/timescale.h"

TEST(Horizon, FileAndElevationBetweenItsPoints)
{
    HorizonMask mask;
    const std::vector<std::string> problems = read_horizon("\xEF\xBB\xBF# the trees to the south\n"
                                                           "180 20   # highest due south\n"
                                                           "90 0\n"
                                                           "270 0\n"
                                                           "\n"
                                                           "45\n"
                                                           "400 3\n"
                                                           "10 95\n"
                                                           "90 5\n"
                                                           "x 1\n",
                                                           &mask);
    EXPECT_EQ(problems, (std::vector<std::string>{
                            "horizon: line 6: it is not a pair of azimuth and elevation",
                            "horizon: line 7: azimuth \"400\" is not a number from 0 to 360",
                            "horizon: line 8: elevation \"95\" is not a number from -5 to 90",
                            "horizon: line 9: azimuth \"90\" is given on an earlier line",
                            "horizon: line 10: azimuth \"x\" is not a number from 0 to 360",
                        }));
    // Linear in azimuth between the points, around the circle across north.
    const struct {
        double azimuth;
        double elevation;
    } cases[] = {{180, 20}, {135, 10}, {225, 10}, {90, 0}, {0, 0}, {300, 0}, {45, 0}, {179, 20 - 20.0 / 90}};
    for (const auto& c : cases) {
        EXPECT_NEAR(mask_elevation(mask, c.azimuth), c.elevation, 1e-9) << c.azimuth;
    }
    HorizonMask flat;
    EXPECT_EQ(read_horizon("0 7.5\n", &flat), std::vector<std::string>{});
    EXPECT_EQ(mask_elevation(flat, 123.0), 7.5);
    EXPECT_EQ(mask_elevation(HorizonMask{}, 123.0), 0.0);
    // Across north: 350 at 10, 10 at 0.
    HorizonMask north;
    read_horizon("350 10\n10 0\n", &north);
    EXPECT_NEAR(mask_elevation(north, 0.0), 5.0, 1e-9);
    EXPECT_NEAR(mask_elevation(north, 355.0), 7.5, 1e-9);
}

// A flat horizon at 10 degrees: each pass clears it and goes behind it at
// 10 degrees of elevation (a tenth of a second of the pass is some
// hundredths of a degree), the calendar's events run from clear to
// hidden, passes that stay below are hidden, and the tracker tunes the
// radio only while the satellite is above it.
TEST(Horizon, PassesClearAndHide)
{
    const std::string dir = track_station();
    write_text_file(dir + "/horizon", "0 10\n");
    write_text_file(dir + "/frequencies", "SO-50 down=436.795\n");
    const std::string clock = held_clock("2018-01-21 09:30:00");
    ASSERT_EQ(run_shell_in(dir, clock + "\"$ORBIMOND\" </dev/null 2>/dev/null").status, 0);
    const ProcessResult sky =
        run_shell_in(dir, clock + "'" ORBISKY_EXE "' --events events.txt --ics passes.ics 2>&1");
    ASSERT_EQ(sky.status, 0) << sky.output;
    std::istringstream events(read_text_file(dir + "/events.txt"));
    int clears = 0;
    int hides = 0;
    std::vector<std::string> clear_times;
    for (std::string line; std::getline(events, line);) {
        std::istringstream f(line);
        std::string utc, number, pass, event;
        double az = 0.0;
        double el = 0.0;
        f >> utc >> number >> pass >> event >> az >> el;
        if (event == "clear" || event == "hidden") {
            (event == "clear" ? clears : hides) += 1;
            EXPECT_NEAR(el, 10.0, 0.06) << line;
            if (event == "clear") {
                clear_times.push_back(utc);
            }
        }
    }
    EXPECT_GT(clears, 10);
    EXPECT_EQ(clears, hides);
    // The calendar's events begin when the passes clear the horizon.
    const std::string calendar = read_text_file(dir + "/passes.ics");
    for (const std::string& t : clear_times) {
        std::string stamp = t;
        stamp.erase(std::remove(stamp.begin(), stamp.end(), '-'), stamp.end());
        stamp.erase(std::remove(stamp.begin(), stamp.end(), ':'), stamp.end());
        EXPECT_NE(calendar.find("DTSTART:" + stamp), std::string::npos) << t;
    }
    const std::string page = read_text_file(dir + "/schedule.html");
    EXPECT_NE(page.find("class=\"mask\""), std::string::npos);
    EXPECT_NE(page.find("<br>hidden</b>") == std::string::npos ? page.find("hidden") : 0, std::string::npos);
    EXPECT_NE(page.find("clears "), std::string::npos);

    // The tracker: the first downlink of each pass comes at or after its clear.
    const ProcessResult plan = run_shell_in(dir, clock + "'" ORBITRACK_EXE "' --plan --hours 12 SO-50");
    ASSERT_EQ(plan.status, 0) << plan.output;
    std::istringstream lines(plan.output);
    bool first_of_pass = false;
    int checked = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("# ", 0) == 0) {
            first_of_pass = true;
            continue;
        }
        if (first_of_pass && line.find(" F ") != std::string::npos) {
            const std::string t = line.substr(0, 19);
            const auto clear = std::find_if(clear_times.begin(), clear_times.end(),
                                            [&](const std::string& c) { return c.substr(0, 16) == t.substr(0, 16); });
            EXPECT_NE(clear, clear_times.end()) << line;
            first_of_pass = false;
            ++checked;
        }
    }
    EXPECT_GT(checked, 2);

    // A horizon no pass clears: every pass hidden, none in the coming list.
    write_text_file(dir + "/horizon", "0 90\n");
    ASSERT_EQ(run_shell_in(dir, clock + "'" ORBISKY_EXE "' 2>/dev/null").status, 0);
    const std::string hidden = read_text_file(dir + "/schedule.html");
    EXPECT_NE(hidden.find("<b>hidden</b> behind the station's horizon all along"), std::string::npos);
    EXPECT_NE(hidden.find("No pass reaches 30&#176; in the next 24 hours"), std::string::npos);
}

// Every clear and hidden of the 14 bundled sets' passes over Munich, Sydney
// and Fairbanks for three days behind a horizon of trees and roofs
// (tests/data/reference/horizon_trees), against an outside computation of
// the look angles and the horizon on the same positions
// (tests/data/reference/mask_times.txt; its script and command are in
// tests/data/reference/mask_times.py): the same crossings, each within 1 s.
TEST(Horizon, CrossingsAgainstReference)
{
    constexpr double k_year_2018 = 118;
    const std::vector<Crossing> expected = reference_crossings("reference/mask_times.txt");
    ASSERT_GT(expected.size(), 1000u);
    HorizonMask mask;
    ASSERT_TRUE(read_horizon(read_text_file(data_path("reference/horizon_trees")), &mask).empty());
    std::vector<Crossing> found;
    for (int s = 0; s < 3; ++s) {
        SatelliteTables satellites = load_bundled_rows(k_year_2018);
        StationState station = place_station(k_reference_stations[s][0], k_reference_stations[s][1], 0.0, k_year_2018);
        SkySchedule sky;
        sky.mask = mask;
        find_sky_passes(station, satellites, day_number_of("21JAN18 093000", k_year_2018), &sky);
        for (const SkySatellite& sat : sky.satellites) {
            for (const SkyPass& pass : sat.passes) {
                for (const MaskChange& m : pass.mask_changes) {
                    found.push_back({s, sat.row, m.t, m.clear ? "clear" : "hidden"});
                }
            }
        }
    }
    const double largest = largest_crossing_difference(expected, found, 1.0);
    std::cout << "horizon crossings: " << expected.size() << ", largest difference " << largest << " s\n";
}
