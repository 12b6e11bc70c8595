// The schedule: pass lines checked against an independent scan of the
// model's elevation, the MAX cases, the edges of the pass loop, and the
// program as a process.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>

#include "convert/element_sets.h"
#include "elements/satellites.h"
#include "station/station.h"
#include "schedule/schedule.h"
#include "schedule_support.h"
#include "search/pass_search.h"
#include "test_support.h"
#include "timescale/timescale.h"

namespace {

constexpr double k_year_2018 = 118;

// 21 January 2018, 00:00 UT: day number 21.0 of 2018, shortly after the
// epochs of the bundled sets.
std::time_t start_instant()
{
    return utc_instant(2018, 1, 21, 0, 0, 0);
}

std::time_t instant_of_day_number(double t)
{
    return utc_instant(2018, 1, 1, 0, 0, 0) + static_cast<std::time_t>(std::llround((t - 1.0) * 86400.0));
}

std::vector<ElementSet> amateur_sets()
{
    return element_sets_from("amateur-2018.tle");
}

// The sets whose names are given, in that order.
std::vector<ElementSet> sets_named(const std::vector<std::string>& names)
{
    std::vector<ElementSet> chosen;
    for (const ElementSet& set : amateur_sets()) {
        for (const std::string& name : names) {
            if (set.name == name) {
                chosen.push_back(set);
            }
        }
    }
    return chosen;
}

std::string format_value(double v)
{
    char text[16];
    std::snprintf(text, sizeof text, "%6.0lf", v);
    return text;
}

} // namespace

struct StationCase {
    const char* name;
    double lat;
    double lon;
};

void PrintTo(const StationCase& c, std::ostream* out)
{
    *out << c.name << " (" << c.lat << ", " << c.lon << ")";
}

class ScheduleAgainstScan : public ::testing::TestWithParam<StationCase> {};

// Every line is a real pass, listed once and in time order, with AOS and
// LOS within half a degree of the scan's crossings.
TEST_P(ScheduleAgainstScan, FourteenLowSatellites)
{
    const StationCase c = GetParam();
    std::vector<ElementSet> sets = amateur_sets();
    sets.resize(14);
    SatelliteTables satellites = load_rows(sets, k_year_2018);
    const std::string text = schedule_for(satellites, c.lat, c.lon, k_year_2018, start_instant());
    const StationState station = place_station(c.lat, c.lon, 0.0, k_year_2018);
    const std::vector<ListedSatellite> listed = parse_schedule(text, k_year_2018);
    ASSERT_EQ(listed.size(), 14u);

    int lines = 0;
    int missed_above_1 = 0;
    int missed_below_1 = 0;
    for (int row = 0; row < 14; ++row) {
        SCOPED_TRACE(listed[static_cast<std::size_t>(row)].name);
        const Agreement a = compare_with_scan({station, satellites}, row, listed[static_cast<std::size_t>(row)].passes, 21.0, 2.0 / 86400.0);
        EXPECT_EQ(a.invented, 0);
        EXPECT_EQ(a.listed_twice, 0);
        EXPECT_EQ(a.out_of_order, 0);
        EXPECT_EQ(a.bad_times, 0);
        EXPECT_EQ(a.missed_above_1, 0);
        for (const std::string& note : a.notes) {
            std::cout << c.name << " " << listed[static_cast<std::size_t>(row)].name << ": " << note << "\n";
        }
        lines += a.listed;
        missed_above_1 += a.missed_above_1;
        missed_below_1 += a.missed_below_1;
    }
    std::cout << c.name << ": " << lines << " lines, missed above 1 degree " << missed_above_1
              << ", below " << missed_below_1 << "\n";
    EXPECT_GT(lines, 14 * 3);
}

INSTANTIATE_TEST_SUITE_P(Stations, ScheduleAgainstScan,
                         ::testing::Values(StationCase{"south60", -60.0, 70.0}, StationCase{"sydney", -33.9, -151.2},
                                           StationCase{"equator", 0.0, -30.0}, StationCase{"tokyo", 35.7, -139.7},
                                           StationCase{"north52", 52.0, -5.0}, StationCase{"fairbanks", 64.8, 147.7},
                                           StationCase{"svalbard", 78.2, -15.6}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MaxCases, DxDistances)
{
    EXPECT_EQ(format_value(coverage_width(12756.32)), " 13358");
    EXPECT_NEAR(coverage_width(12756.32), 12756.32 * M_PI / 3.0, 1e-9);
    EXPECT_EQ(format_value(far_edge_distance(90.0, 20000.0 - 6378.16, 20000.0)), "  7949");
    EXPECT_EQ(format_value(far_edge_distance(0.0, std::sqrt(20000.0 * 20000.0 - 6378.16 * 6378.16), 20000.0)),
              " 15897");
    EXPECT_EQ(format_value(coverage_width(20000.0)), " 15897");
}

TEST(MaxCases, LowSatelliteShowsElevationAtMiddle)
{
    SatelliteTables satellites = load_rows(sets_named({"ISS (ZARYA)"}), k_year_2018);
    const auto listed = parse_schedule(schedule_for(satellites, 52.0, -5.0, k_year_2018, start_instant()), k_year_2018);
    const StationState station = place_station(52.0, -5.0, 0.0, k_year_2018);
    ASSERT_EQ(listed.size(), 1u);
    ASSERT_FALSE(listed[0].passes.empty());
    for (const ListedPass& pass : listed[0].passes) {
        SCOPED_TRACE(pass.line);
        EXPECT_EQ(pass.line.size(), 73u);
        EXPECT_EQ(pass.marker, " EL");
        EXPECT_LT(pass.aos, pass.max);
        EXPECT_LT(pass.max, pass.los);
        EXPECT_NEAR(pass.max, (pass.aos + pass.los) / 2.0, 1.5 / 86400.0);
        EXPECT_GE(pass.value, 0.0);
        EXPECT_NEAR(model_elevation({station, satellites}, 0, pass.max), pass.value, 1.0);
    }
}

TEST(MaxCases, EccentricOrbitShowsApogeeOrCoverage)
{
    SatelliteTables satellites = load_rows(sets_named({"MOLNIYA 3-8"}), k_year_2018);
    int apogee_lines = 0;
    int coverage_lines = 0;
    for (double lat : {64.8, 52.0, 35.7, -33.9}) {
        const auto listed = parse_schedule(schedule_for(satellites, lat, -40.0, k_year_2018, start_instant()), k_year_2018);
        ASSERT_EQ(listed.size(), 1u);
        for (const ListedPass& pass : listed[0].passes) {
            SCOPED_TRACE(pass.line);
            EXPECT_EQ(pass.line.size(), 73u);
            if (pass.marker == "   ") {
                ++apogee_lines;
                EXPECT_LE(pass.aos, pass.max);
                EXPECT_LE(pass.max, pass.los);
                EXPECT_GT(pass.value, 0.0);
            } else {
                ASSERT_EQ(pass.marker, " * ");
                ++coverage_lines;
                const double sec = 1.0 / 86400.0;
                EXPECT_TRUE(std::fabs(pass.max - pass.aos) < 1.5 * sec || std::fabs(pass.max - pass.los) < 1.5 * sec);
            }
        }
    }
    EXPECT_GT(apogee_lines, 0);
    EXPECT_GT(coverage_lines + apogee_lines, 4);
}

TEST(PassLoop, PassAcrossMidnightShowsBothDates)
{
    std::vector<ElementSet> sets = amateur_sets();
    sets.resize(14);
    SatelliteTables satellites = load_rows(sets, k_year_2018);
    int across = 0;
    for (double lat : {52.0, 78.2}) {
        const auto listed = parse_schedule(schedule_for(satellites, lat, -5.0, k_year_2018, start_instant()), k_year_2018);
        for (const ListedSatellite& sat : listed) {
            for (const ListedPass& pass : sat.passes) {
                const bool two_days = pass.line.substr(0, 7) != pass.line.substr(37, 7);
                EXPECT_EQ(two_days, std::floor(pass.aos) != std::floor(pass.los)) << pass.line;
                across += two_days ? 1 : 0;
            }
        }
    }
    EXPECT_GT(across, 0);
}

TEST(PassLoop, PassInProgressIsListedFirst)
{
    SatelliteTables satellites = load_rows(sets_named({"ISS (ZARYA)"}), k_year_2018);
    StationState station = place_station(52.0, -5.0, 0.0, k_year_2018);
    const std::vector<ScanPass> scan = scan_passes({station, satellites}, 0, 21.0, 22.0, 5.0 / 86400.0);
    ASSERT_FALSE(scan.empty());
    const double inside = std::floor((scan[0].rise + (scan[0].set - scan[0].rise) / 2.0) * 86400.0) / 86400.0;
    const std::string text = schedule_for(satellites, 52.0, -5.0, k_year_2018, instant_of_day_number(inside));
    const auto listed = parse_schedule(text, k_year_2018);
    ASSERT_FALSE(listed[0].passes.empty());
    EXPECT_LT(listed[0].passes[0].aos, inside);
    EXPECT_NEAR(listed[0].passes[0].aos, scan[0].rise, 20.0 / 86400.0);
    EXPECT_GT(listed[0].passes[0].los, inside);
    char start_text[16];
    day_number_to_text(inside, k_year_2018, start_text);
    EXPECT_EQ(listed[0].heading, std::string("SCHEDULE FOR SATELLITE ISS (ZARYA) FROM EPOCH ") + start_text);
}

// The lines a sink receives.
class LineSink : public PassSink {
public:
    void pass(const SatElements&, const OrbitState&, const SchedulePass&, std::string_view line) override
    {
        lines.emplace_back(line);
    }
    std::vector<std::string> lines;
};

// A pass in progress at the first seconds of the base year rose before
// it, where no date can be written: error 4 for that time, its place in
// the line shows the text before (the heading's), and the satellite ends
// after that line. The program refuses such a start up front; the loop
// itself still ends soundly.
TEST(PassLoop, RiseBeforeTheBaseYearIsError4)
{
    SatelliteTables satellites = load_rows(sets_named({"ISS (ZARYA)"}), k_year_2018);
    // A station that sees the satellite from before the year's first
    // minute to after its second.
    bool found = false;
    StationState station{};
    for (double lat = -50.0; lat <= 50.0 && !found; lat += 10.0) {
        for (double lon = -180.0; lon < 180.0 && !found; lon += 2.0) {
            station = place_station(lat, lon, 0.0, k_year_2018);
            const std::vector<ScanPass> scan = scan_passes({station, satellites}, 0, 0.98, 1.02, 2.0 / 86400.0);
            found = !scan.empty() && scan[0].rise > 0.98 && scan[0].rise < 1.0 - 60.0 / 86400.0 &&
                    scan[0].set > 1.0 + 90.0 / 86400.0;
        }
    }
    ASSERT_TRUE(found);
    const double start = 1.0 + 30.0 / 86400.0;
    set_standard_input("");
    LineSink sink;
    char time_text[16] = {};
    testing::internal::CaptureStdout();
    write_satellite_schedules(sink, station, satellites, start, time_text);
    std::fflush(stdout);
    const std::string console = testing::internal::GetCapturedStdout();
    ASSERT_EQ(sink.lines.size(), 1u) << console;
    EXPECT_EQ(sink.lines[0].substr(0, 14), "01JAN18 000030") << sink.lines[0];
    EXPECT_EQ(sink.lines[0].size(), 74u); // with its line end
    EXPECT_EQ(console.rfind("year must be greater than cy, see function D\n", 0), 0u) << console;
    EXPECT_EQ(console.size() % std::strlen("year must be greater than cy, see function D\n"), 0u) << console;
}

TEST(PassLoop, MarkedRowsAreSkipped)
{
    std::vector<ElementSet> sets = sets_named({"ISS (ZARYA)", "JAS-2 (FO-29)"});
    sets[0].name = ".ISS";
    SatelliteTables satellites = load_rows(sets, k_year_2018);
    const auto listed = parse_schedule(schedule_for(satellites, 52.0, -5.0, k_year_2018, start_instant()), k_year_2018);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].name, "JAS-2 (FO-29)");

    sets[1].name = ".FO-29";
    satellites = load_rows(sets, k_year_2018);
    EXPECT_EQ(schedule_for(satellites, 52.0, -5.0, k_year_2018, start_instant()), "");
}

TEST(PassLoop, HeadingsExactly)
{
    SatelliteTables satellites = load_rows(sets_named({"ISS (ZARYA)"}), k_year_2018);
    const std::string text = schedule_for(satellites, 52.0, -5.0, k_year_2018, utc_instant(2018, 1, 21, 7, 5, 9));
    EXPECT_EQ(text.substr(0, text.find('\n', text.find('\n') + 1) + 1),
              "SCHEDULE FOR SATELLITE ISS (ZARYA) FROM EPOCH 21JAN18 070509\n"
              "  DATE     AOS       MAX         LOS EPOCH       DX/EL        AZ    ORBIT   \n");
}

// Elements the model cannot carry get their headings, a message and no
// pass line; the satellites after them are scheduled as usual.
TEST(PassLoop, ElementsOutsideTheModelAreRefused)
{
    const std::string eccentricity = "\n\neccentricity is between 0 and 1 including 0\n";
    const std::string mean_motion = "\n\nmean motion or drag is incosistent\n";
    const std::string entry = "kepc.dat: entry 1 (ISS (ZARYA)): ";
    struct Case {
        const char* what;
        void (*change)(ElementSet*);
        std::string message;
        std::string reason; // the line on standard error before the pause
    } cases[] = {
        {"eccentricity 1", [](ElementSet* s) { s->eccentricity = 1.0; }, eccentricity,
         "its eccentricity 1 lies outside [0, 1)"},
        {"eccentricity below 0", [](ElementSet* s) { s->eccentricity = -0.01; }, eccentricity,
         "its eccentricity -0.01 lies outside [0, 1)"},
        // A decay that large puts the perigee inside the earth a day before.
        {"mean motion falls to 0", [](ElementSet* s) { s->first_derivative = -2.0; }, mean_motion,
         "its perigee falls below the earth's surface"},
        {"mean motion 0", [](ElementSet* s) { s->mean_motion = 0.0; }, mean_motion,
         "its mean motion falls to zero or below within the span of the schedule"},
        // Found by fuzzing: an orbit inside the earth made the revolution
        // scan creep through millisecond revolutions for minutes.
        {"orbit inside the earth", [](ElementSet* s) { s->mean_motion = 20113.493; }, mean_motion,
         "its perigee falls below the earth's surface"},
        {"beyond the sphere of influence",
         [](ElementSet* s) {
             s->mean_motion = 0.001;
             s->first_derivative = 0.0;
         },
         mean_motion, "its orbit reaches beyond the earth's sphere of influence"},
        // Three periods of a slow orbit back, the decay has taken the mean
        // motion through zero.
        {"slow with decay", [](ElementSet* s) { s->mean_motion = 0.001; }, mean_motion,
         "its mean motion falls to zero or below within the span of the schedule"},
        // Found by fuzzing: a perigee at the earth's centre and a phase of
        // 1e96 revolutions held the coarse steps to 15 microseconds.
        {"perigee below the surface", [](ElementSet* s) { s->eccentricity = 0.1; }, mean_motion,
         "its perigee falls below the earth's surface"},
        {"phase of no fraction", [](ElementSet* s) { s->mean_anomaly = 9e98; }, mean_motion,
         "its orbit number grows beyond a billion revolutions"},
        // Found by fuzzing: a slow orbit whose searches, reaching back 1.5
        // periods, met a mean motion below 0.
        {"mean motion through 0 within the reach",
         [](ElementSet* s) {
             s->mean_motion = 0.01;
             s->first_derivative = 0.001;
         },
         mean_motion, "its mean motion falls to zero or below within the span of the schedule"},
        {"mean motion halved within the reach",
         [](ElementSet* s) {
             s->mean_motion = 2.0;
             s->first_derivative = -0.1;
         },
         mean_motion, "its mean motion falls below half its value within the span of the schedule"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<ElementSet> sets = sets_named({"ISS (ZARYA)", "AO-71"});
        c.change(&sets[0]);
        SatelliteTables satellites = load_rows(sets, k_year_2018);
        set_standard_input("");
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const auto listed = parse_schedule(schedule_for(satellites, 52.0, -5.0, k_year_2018, start_instant()), k_year_2018);
        std::fflush(stdout);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), entry + c.reason + "\n");
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.message);
        ASSERT_EQ(listed.size(), 2u);
        EXPECT_TRUE(listed[0].passes.empty());
        EXPECT_FALSE(listed[1].passes.empty());
    }
}

struct HardOrbit {
    const char* name;
    double lat;
    double lon;
    bool has_passes;
};

void PrintTo(const HardOrbit& c, std::ostream* out)
{
    *out << c.name << " from " << c.lat << ", " << c.lon;
}

class HardOrbits : public ::testing::TestWithParam<HardOrbit> {};

std::string hard_orbit_name(const ::testing::TestParamInfo<HardOrbit>& info)
{
    static const char* const names[] = {"geostationary_in_view", "geostationary_out_of_view", "molniya_fairbanks",
                                        "equatorial_from_the_pole"};
    return names[info.index];
}

// Orbits that never rise, never set or rise once a half day end without
// an invented line.
TEST_P(HardOrbits, EndWithRealPassesOnly)
{
    const HardOrbit c = GetParam();
    std::vector<ElementSet> sets = amateur_sets();
    ElementSet equatorial = sets[0];
    equatorial.name = "EQUATORIAL";
    equatorial.inclination = 0.0;
    sets.push_back(equatorial);
    SatelliteTables satellites = load_rows(sets_named({c.name}).empty() ? std::vector<ElementSet>{equatorial} : sets_named({c.name}), k_year_2018);
    const auto listed = parse_schedule(schedule_for(satellites, c.lat, c.lon, k_year_2018, start_instant()), k_year_2018);
    const StationState station = place_station(c.lat, c.lon, 0.0, k_year_2018);
    ASSERT_EQ(listed.size(), 1u);
    const Agreement a = compare_with_scan({station, satellites}, 0, listed[0].passes, 21.0, 10.0 / 86400.0);
    for (const std::string& note : a.notes) {
        std::cout << c.name << ": " << note << "\n";
    }
    EXPECT_EQ(a.invented, 0);
    EXPECT_EQ(a.listed_twice, 0);
    EXPECT_EQ(a.out_of_order, 0);
    EXPECT_EQ(a.missed_above_1, 0);
    EXPECT_EQ(!listed[0].passes.empty(), c.has_passes);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, HardOrbits,
    ::testing::Values(HardOrbit{"METEOSAT-10 (MSG-3)", 0.0, 0.0, false}, HardOrbit{"METEOSAT-10 (MSG-3)", 0.0, 180.0, false},
                      HardOrbit{"MOLNIYA 3-8", 64.8, -40.0, true}, HardOrbit{"EQUATORIAL", 89.0, 0.0, false}),
    hard_orbit_name);

// Passes the rise predictor skips are found in the gaps between the passes
// it finds: the 15-degree pass of FO-29 over Fairbanks on 23 January 2018
// near 11:04 UT lies between two passes it lists.
TEST(SkippedPasses, PassBetweenTwoListedPassesIsFound)
{
    SatelliteTables satellites = load_rows(sets_named({"JAS-2 (FO-29)"}), k_year_2018);
    auto pass_near_1104 = [](const std::vector<ListedPass>& passes) {
        for (const ListedPass& pass : passes) {
            if (pass.aos > 23.0 + 10.9 / 24 && pass.aos < 23.0 + 11.2 / 24) {
                return &pass;
            }
        }
        return static_cast<const ListedPass*>(nullptr);
    };

    const auto described =
        parse_schedule(schedule_for(satellites, 64.8, 147.7, k_year_2018, start_instant(), 0.0, nullptr), k_year_2018);
    const auto checked = parse_schedule(schedule_for(satellites, 64.8, 147.7, k_year_2018, start_instant()), k_year_2018);

    EXPECT_EQ(pass_near_1104(described[0].passes), nullptr);
    const ListedPass* found = pass_near_1104(checked[0].passes);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->marker, " EL");
    EXPECT_NEAR(found->value, 15.0, 1.0);
    EXPECT_GT(checked[0].passes.size(), described[0].passes.size());
    // Every pass of the described search is still listed, its times within
    // the precision of the search.
    for (const ListedPass& pass : described[0].passes) {
        int same = 0;
        for (const ListedPass& other : checked[0].passes) {
            same += std::fabs(other.aos - pass.aos) < 20.0 / 86400.0 && std::fabs(other.los - pass.los) < 20.0 / 86400.0;
        }
        EXPECT_EQ(same, 1) << pass.line;
    }
}

// Where nothing is skipped the check changes no byte of the schedule.
TEST(SkippedPasses, NothingSkippedNothingChanged)
{
    std::vector<ElementSet> sets = amateur_sets();
    sets.resize(14);
    sets.erase(sets.begin() + 13);
    SatelliteTables satellites = load_rows(sets, k_year_2018);
    const std::string described = schedule_for(satellites, 0.0, -30.0, k_year_2018, start_instant(), 0.0, nullptr);
    const std::string checked = schedule_for(satellites, 0.0, -30.0, k_year_2018, start_instant());
    EXPECT_GT(described.size(), 5000u);
    EXPECT_EQ(checked, described);
}

struct CatalogueSlice {
    int first;
    double lat;
    double lon;
};

void PrintTo(const CatalogueSlice& c, std::ostream* out)
{
    *out << "catalogue sets " << c.first << " on from " << c.lat << ", " << c.lon;
}

class CatalogueAgainstScan : public ::testing::TestWithParam<CatalogueSlice> {};

// Real sets of every kind, 14 at a time, a day after their epochs: every
// pass peaking above 1 degree is listed, once, in order, and is real.
TEST_P(CatalogueAgainstScan, EveryPassAboveOneDegree)
{
    const CatalogueSlice c = GetParam();
    std::vector<ElementSet> all = element_sets_from("catalogue-2018.tle");
    ASSERT_GE(all.size(), static_cast<std::size_t>(c.first + 14));
    const std::vector<ElementSet> sets(all.begin() + c.first, all.begin() + c.first + 14);
    SatelliteTables satellites = load_rows(sets, k_year_2018);
    const double start = 22.0;
    const auto listed =
        parse_schedule(schedule_for(satellites, c.lat, c.lon, k_year_2018, utc_instant(2018, 1, 22, 0, 0, 0)), k_year_2018);
        const StationState station = place_station(c.lat, c.lon, 0.0, k_year_2018);
    ASSERT_EQ(listed.size(), 14u);
    for (int row = 0; row < 14; ++row) {
        SCOPED_TRACE(listed[static_cast<std::size_t>(row)].name);
        const double period = 1.0 / satellites.sat_elements[row].mean_motion;
        const double step = std::min(std::max(period / 3000.0, 2.0 / 86400.0), 30.0 / 86400.0);
        const Agreement a = compare_with_scan({station, satellites}, row, listed[static_cast<std::size_t>(row)].passes, start, step);
        for (const std::string& note : a.notes) {
            std::cout << listed[static_cast<std::size_t>(row)].name << ": " << note << "\n";
        }
        EXPECT_EQ(a.invented, 0);
        EXPECT_EQ(a.listed_twice, 0);
        EXPECT_EQ(a.out_of_order, 0);
        EXPECT_EQ(a.bad_times, 0);
        EXPECT_EQ(a.missed_above_1, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Slices, CatalogueAgainstScan,
                         ::testing::Values(CatalogueSlice{0, -45.0, -170.0}, CatalogueSlice{14, 0.0, 60.0},
                                           CatalogueSlice{28, 45.0, 100.0}, CatalogueSlice{42, 80.0, -20.0}),
                         [](const auto& info) { return "sets_" + std::to_string(info.param.first); });

// The built program on CR LF input files, with the elements moved to today.
TEST(Program, WritesScheduleSilently)
{
    const std::string dir = make_scratch_dir();
    int clock_year = 0;
    int year = 0;
    const std::string entries = element_file_for_today(&clock_year, &year);
    auto crlf = [](const std::string& text) {
        std::string out;
        for (char c : text) {
            out += c == '\n' ? "\r\n" : std::string(1, c);
        }
        return out;
    };
    write_text_file(dir + "/kepc.dat", crlf(entries));
    write_text_file(dir + "/qthbbs", crlf("HOME\n52.0\n-5.0\n100\n" + std::to_string(year) + "\nutc0\nschedule.txt\n"));
    const ProcessResult run = run_program_in(dir);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, "");
    const std::string text = read_text_file(dir + "/schedule.txt");
    EXPECT_EQ(parse_schedule(text, year - 1900).size(), 14u);
    EXPECT_GT(std::count(text.begin(), text.end(), '\n'), 14 * 2 + 30);
}

// The gap check only adds passes: every line of the described search has a
// line for the same pass (AOS to LOS overlapping) with the check, the last
// pass beyond the span included.
struct GapCheckCase {
    const char* name;
    const char* file;
    int first; // the first of 14 sets of the file
    double lat;
    double lon;
    int hour; // of the clock on the day after the epochs
};

void PrintTo(const GapCheckCase& c, std::ostream* out)
{
    *out << c.name;
}

class GapCheckKeepsDescribedPasses : public ::testing::TestWithParam<GapCheckCase> {};

TEST_P(GapCheckKeepsDescribedPasses, EveryDescribedLineHasALine)
{
    const GapCheckCase c = GetParam();
    std::vector<ElementSet> all = element_sets_from(c.file);
    const std::vector<ElementSet> sets(all.begin() + c.first, all.begin() + c.first + 14);
    const std::time_t clock = utc_instant(2018, 1, 21, c.hour, 0, 0);
    auto schedule = [&](bool checked) {
        SatelliteTables satellites = load_rows(sets, k_year_2018);
        return parse_schedule(
            schedule_for(satellites, c.lat, c.lon, k_year_2018, clock, 0.0, checked ? find_skipped_pass : nullptr), k_year_2018);
    };
    const auto described = schedule(false);
    const auto checked = schedule(true);
    ASSERT_EQ(described.size(), checked.size());
    for (std::size_t row = 0; row < described.size(); ++row) {
        for (const ListedPass& pass : described[row].passes) {
            const bool kept = std::any_of(checked[row].passes.begin(), checked[row].passes.end(),
                                          [&](const ListedPass& p) { return p.aos <= pass.los && pass.aos <= p.los; });
            EXPECT_TRUE(kept) << described[row].name << ": " << pass.line;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Stations, GapCheckKeepsDescribedPasses,
    ::testing::Values(GapCheckCase{"bundled_48n_noon", "amateur-2018.tle", 0, 48.0, -11.0, 12},
                      GapCheckCase{"bundled_48n_west_noon", "amateur-2018.tle", 0, 48.0, 100.0, 12},
                      GapCheckCase{"bundled_fairbanks", "amateur-2018.tle", 0, 64.8, 147.7, 0},
                      GapCheckCase{"bundled_equator", "amateur-2018.tle", 0, 0.0, -30.0, 0},
                      GapCheckCase{"bundled_south60", "amateur-2018.tle", 0, -60.0, 70.0, 12},
                      GapCheckCase{"catalogue_0", "catalogue-2018.tle", 0, -45.0, -170.0, 0},
                      GapCheckCase{"catalogue_14", "catalogue-2018.tle", 14, 0.0, 60.0, 12},
                      GapCheckCase{"catalogue_28", "catalogue-2018.tle", 28, 45.0, 100.0, 0},
                      GapCheckCase{"catalogue_42", "catalogue-2018.tle", 42, 80.0, -20.0, 12}),
    [](const auto& info) { return std::string(info.param.name); });

// Old, future and shifted elements are warned about on standard error, one
// line per satellite; the schedule is written as usual.
TEST(ElementAge, WarningsNameTheEntryAndTheAge)
{
    const std::vector<ElementSet> iss = sets_named({"ISS (ZARYA)"});
    const double epoch = iss[0].epoch_day; // in January 2018
    auto days = [](double d) {
        char text[32];
        std::snprintf(text, sizeof text, "%.1f", d);
        return std::string(text);
    };
    const std::string entry = "kepc.dat: entry 1 (ISS (ZARYA)): ";
    struct Case {
        const char* what;
        double converted_on; // base year the sets were converted on
        std::time_t clock;
        std::string warning;
    } cases[] = {
        {"recent", k_year_2018, start_instant(), ""},
        {"old", k_year_2018, utc_instant(2018, 2, 20, 0, 0, 0),
         entry + "its elements are " + days(51.0 - epoch) + " days old; use current element sets\n"},
        {"ahead", k_year_2018, utc_instant(2018, 1, 10, 0, 0, 0),
         entry + "its epoch lies " + days(epoch - 10.0) + " days ahead; is the computer's clock right?\n"},
        {"converted on the year before", 117, start_instant(),
         entry + "its epoch lies " + days(epoch + 365.0 - 21.0) +
             " days ahead, about 1 year: were the element sets converted on another base year than qthbbs's?\n"},
        {"converted on the year after", 119, start_instant(),
         entry + "its elements are " + days(21.0 + 365.0 - epoch) +
             " days old, about 1 year: were the element sets converted on another base year than qthbbs's?\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SatelliteTables satellites = load_rows(iss, c.converted_on);
        set_standard_input("");
        testing::internal::CaptureStderr();
        const auto listed = parse_schedule(schedule_for(satellites, 52.0, -5.0, k_year_2018, c.clock), k_year_2018);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.warning);
        ASSERT_EQ(listed.size(), 1u);
        EXPECT_FALSE(listed[0].passes.empty());
    }
}

// The pass line's numbers are written as integers: the bytes are those of
// the formatter's "%6.0lf" and "%5.0lf", halves to even, a negative zero
// and values too large for the fast way included.
TEST(PassLine, RoundedNumbersAreTheFormattersBytes)
{
    const double values[] = {0.5,     1.5,       2.5,        12.5,  -0.0,    -0.3,     0.49999999999999994,
                             359.5,   360.49,    18250.5,    65535.5, -35666.0, 99999.5, 123456789.5,
                             1e15,    -1e15,     4.5e15,     1e300,   -2.5,    7.0};
    for (double v : values) {
        for (int width : {5, 6}) {
            char expected[400];
            std::snprintf(expected, sizeof expected, "%*.0lf", width, v);
            char written[400];
            *put_rounded(written, v, width) = '\0';
            EXPECT_STREQ(written, expected) << v;
        }
    }
}

// The schedule against an outside model once: the passes of the ISS,
// FO-29, SO-50 and AO-73 over Munich for three days from 21 January 2018
// 00:00 UT as SGP4 finds them (tests/data/reference/sgp4_passes.txt, made
// by tests/data/reference/sgp4_passes.py with Debian's python3-sgp4; the
// command is in its header). The model is a Kepler ellipse with secular
// J2 rates where SGP4 carries the periodic terms and drag too, and its
// search stops within half a degree of the horizon: the rise and set
// differ from SGP4's by the model's known difference, within 30 s (14 s at
// most on these 79 passes).
// Every pass that climbs above 3 degrees is listed; none is invented.
TEST(ScheduleAgainstSgp4, EveryPassWithinTheModelsDifference)
{
    const std::vector<std::string> names = {"ISS (ZARYA)", "JAS-2 (FO-29)", "SAUDISAT 1C (SO-50)", "FUNCUBE-1 (AO-73)"};
    const std::vector<long> numbers = {25544, 24278, 27607, 39444};
    std::vector<ElementSet> sets;
    for (long number : numbers) {
        for (const ElementSet& set : amateur_sets()) {
            if (set.catalogue == number) {
                sets.push_back(set);
            }
        }
    }
    ASSERT_EQ(sets.size(), 4u);
    SatelliteTables satellites = load_rows(sets, k_year_2018);
    const double start = 21.0; // 21 January 2018 00:00 UT
    const auto listed = parse_schedule(
        schedule_for(satellites, 48.1, -11.6, k_year_2018, utc_instant(2018, 1, 21, 0, 0, 0), 520.0), k_year_2018);
    ASSERT_EQ(listed.size(), 4u);

    std::istringstream reference(read_text_file(data_path("reference/sgp4_passes.txt")));
    long number = 0;
    double aos = 0.0;
    double los = 0.0;
    double highest = 0.0;
    std::vector<int> matched(4, 0);
    double largest_difference = 0.0;
    int compared = 0;
    while (reference >> number >> aos >> los >> highest) {
        const std::size_t row = static_cast<std::size_t>(std::find(numbers.begin(), numbers.end(), number) - numbers.begin());
        ASSERT_LT(row, 4u);
        const double ref_aos = start + aos / 86400.0;
        const double ref_los = start + los / 86400.0;
        const ListedPass* found = nullptr;
        for (const ListedPass& pass : listed[row].passes) {
            if (pass.aos < ref_los && pass.los > ref_aos) {
                found = &pass;
            }
        }
        if (highest < 3.0 || ref_aos >= start + 3.0) {
            continue; // a grazing pass (either model may see it or not), or one after the three days
        }
        ++compared;
        ASSERT_NE(found, nullptr) << names[row] << " at " << aos << " s, up to " << highest << " degrees";
        ++matched[row];
        const double difference = std::max(std::fabs(found->aos - ref_aos), std::fabs(found->los - ref_los)) * 86400.0;
        largest_difference = std::max(largest_difference, difference);
        EXPECT_LT(difference, 30.0) << names[row] << " " << found->line;
    }
    EXPECT_GT(compared, 40);
    std::cout << "passes compared with SGP4: " << compared << ", largest AOS/LOS difference " << largest_difference
              << " s\n";
    // Nothing invented: every listed pass overlaps one of SGP4's.
    reference.clear();
    reference.str(read_text_file(data_path("reference/sgp4_passes.txt")));
    std::vector<std::vector<std::pair<double, double>>> spans(4);
    while (reference >> number >> aos >> los >> highest) {
        const auto row = std::find(numbers.begin(), numbers.end(), number) - numbers.begin();
        spans[static_cast<std::size_t>(row)].emplace_back(start + aos / 86400.0, start + los / 86400.0);
    }
    for (std::size_t row = 0; row < 4; ++row) {
        for (const ListedPass& pass : listed[row].passes) {
            const bool real = std::any_of(spans[row].begin(), spans[row].end(),
                                          [&](const auto& s) { return pass.aos < s.second && pass.los > s.first; });
            EXPECT_TRUE(real) << names[row] << " " << pass.line;
        }
    }
}
