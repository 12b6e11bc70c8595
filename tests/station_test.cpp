// The station file and the station's geometry.
#include <gtest/gtest.h>

#include <utility>

#include <cmath>
#include <cstdlib>

#include "common/input_text.h"
#include "station/station.h"
#include "test_support.h"

namespace {

constexpr double k_rad = 180.0 / M_PI;

std::string read_station(const std::string& text)
{
    std::string problem;
    read_station_text(text, &problem);
    return problem;
}

// The station's values read from text and the problem, if any.
ReadBack<StationState> read_values(const std::string& text)
{
    ReadBack<StationState> read;
    read.value = read_station_text(text, &read.problem);
    return read;
}

} // namespace

// The station's position on the flattened earth at longitude 0: earth-fixed
// x and z, km; the geocentric latitude and the distance from the centre; the
// radius the rise predictor uses. A tolerance of 0 asks for the exact value.
struct GeometryCase {
    double lat;
    double x, x_tol;
    double z, z_tol;
    double radius, radius_tol;
    double geocentric, distance, centre_tol;
};

TEST(StationGeometry, PositionFromEquatorToPole)
{
    const GeometryCase cases[] = {
        {0.0, 6378.16, 0.0, 0.0, 0.0, 6378.15, 0.0, 0.0, 6378.16, 0.0},
        {45.0, 4517.5755, 5e-5, 4487.3324, 5e-5, 6378.14101, 5e-6, 44.80757, 6367.46736, 5e-6},
        // At the pole z is the polar radius 6378.16 (1 - 0.0033528919) and
        // x is left a rounding above 0.
        {90.0, 5e-10, 5e-10, 6378.16 * (1.0 - 0.0033528919), 1e-9, 6378.15, 1e-9, 90.0, 6356.77472, 5e-6},
    };
    for (const GeometryCase& c : cases) {
        SCOPED_TRACE(c.lat);
        StationState station = place_station(c.lat, 0.0, 0.0, 126);
        EXPECT_NEAR(station.station_pos_x, c.x, c.x_tol);
        EXPECT_GT(station.station_pos_x, 0.0);
        EXPECT_EQ(station.station_pos_y, 0.0);
        EXPECT_TRUE(std::signbit(station.station_pos_y));
        EXPECT_NEAR(station.station_pos_z, c.z, c.z_tol);
        EXPECT_NEAR(station.station_radius, c.radius, c.radius_tol);
        EXPECT_NEAR(std::atan2(station.station_pos_z, station.station_pos_x) * k_rad, c.geocentric, c.centre_tol);
        EXPECT_NEAR(std::hypot(station.station_pos_x, station.station_pos_z), c.distance, c.centre_tol);
        EXPECT_NEAR(station.station_sin_lat, std::sin(c.lat / k_rad), 1e-15);
    }
}

TEST(StationGeometry, LongitudeCountsWest)
{
    StationState station = place_station(0.0, 90.0, 0.0, 126);
    EXPECT_NEAR(station.station_pos_y, -6378.16, 1e-9);
    EXPECT_NEAR(station.station_pos_x, 0.0, 1e-9);
    station = place_station(0.0, -90.0, 0.0, 126);
    EXPECT_NEAR(station.station_pos_y, 6378.16, 1e-9);
}

TEST(StationGeometry, HeightAddsKilometres)
{
    StationState station = place_station(30.0, 10.0, 0.0, 126);
    const double radius = station.station_radius;
    const double r = std::sqrt(station.station_pos_x * station.station_pos_x + station.station_pos_y * station.station_pos_y +
                               station.station_pos_z * station.station_pos_z);
    station = place_station(30.0, 10.0, 1000.0, 126);
    EXPECT_NEAR(station.station_radius - radius, 1.0, 1e-9);
    EXPECT_NEAR(std::sqrt(station.station_pos_x * station.station_pos_x + station.station_pos_y * station.station_pos_y +
                          station.station_pos_z * station.station_pos_z) -
                    r,
                1.0, 1e-9);
}

TEST(StationSetup, ZoneUpperCasedIntoEnvironment)
{
    const char* kept = std::getenv("TZ");
    const std::string before = kept != nullptr ? kept : "";
    StationState station{};
    station.station_tz = "est5edt";
    station = setup_station(station);
    EXPECT_EQ(station.station_tz, "EST5EDT");
    EXPECT_EQ(std::getenv("TZ") != nullptr ? std::string(std::getenv("TZ")) : "", before); // the geometry sets no zone
    set_station_zone(station);
    EXPECT_STREQ(std::getenv("TZ"), "EST5EDT");
    // The other tests' child processes read the zone.
    if (kept != nullptr) {
        setenv("TZ", before.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

TEST(StationFile, FieldsOnOneLineOnSixAndWithCarriageReturns)
{
    const char* texts[] = {
        "HOME\n52.5 -13.25 40 2026 utc0 out.txt\n",
        "HOME\n52.5\n-13.25\n40\n2026\nutc0\nout.txt\n",
        "HOME\r\n52.5\r\n-13.25\r\n40\r\n2026\r\nutc0\r\nout.txt\r\n",
        "HOME\r52.5\r-13.25\r40\r2026\rutc0\rout.txt\r",
        "HOME\n\t52.5   -13.25\n\n 40 2026 utc0 out.txt",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const auto [problem, station] = read_values(text);
        EXPECT_EQ(problem, "");
        EXPECT_STREQ(station.station_name, "HOME");
        EXPECT_EQ(station.station_lat, 52.5);
        EXPECT_EQ(station.station_lon, -13.25);
        EXPECT_EQ(station.station_height, 40.0);
        EXPECT_EQ(station.base_year, 126.0);
        EXPECT_EQ(station.station_tz, "utc0");
        EXPECT_EQ(station.schedule_file_name, "out.txt");
    }
}

TEST(StationFile, NameLine)
{
    struct Case {
        const char* text;
        const char* name;
    } cases[] = {
        {"ABCDE\n1 2 3 26 UTC0 out\n", "ABCDE"},
        {"\n1 2 3 26 UTC0 out\n", ""},
        {"ABCDEFGHIJ\n1 2 3 26 UTC0 out\n", "ABCDEFGHI"},
        {"ABCDEFGHIJKLMN 7 8\n1 2 3 26 UTC0 out\n", "ABCDEFGHI"},
        {"ABCDEFGHI\r\n1 2 3 26 UTC0 out\n", "ABCDEFGHI"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto [problem, station] = read_values(c.text);
        EXPECT_EQ(problem, "");
        EXPECT_STREQ(station.station_name, c.name);
        EXPECT_EQ(station.station_lat, 1.0);
    }
}

TEST(StationFile, Utf16IsToldForWhatItIs)
{
    for (const std::string mark : {"\xFF\xFE", ""}) {
        std::string utf16 = mark;
        for (char c : std::string("HOME\n52 -5 20 2026 UTC0 schedule.txt\n")) {
            utf16 += c;
            utf16 += '\0';
        }
        EXPECT_EQ(read_station(utf16), "qthbbs: looks like UTF-16; save it as ASCII or UTF-8");
    }
}

TEST(StationFile, BaseYearForms)
{
    struct Case {
        const char* written;
        double years_since_1900;
    } cases[] = {{"0", 100}, {"26", 126}, {"56", 156}, {"57", 57}, {"88", 88}, {"126", 126},
                 {"1899", 1899}, {"1900", 0}, {"1988", 88}, {"2026", 126}, {"26.0", 126}, {"2.6e1", 126}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        const auto [problem, station] = read_values(std::string("HOME\n0 0 0 ") + c.written + " UTC0 out\n");
        EXPECT_EQ(problem, "");
        EXPECT_EQ(station.base_year, c.years_since_1900);
    }
}

// Values any place has are read, the edges included; beyond them the
// field, its value and its range are named.
TEST(StationFile, ValuesWithinReachOfTheEarth)
{
    struct Case {
        const char* fields; // latitude, longitude, height
        const char* problem;
    } cases[] = {
        {"90 360 100000", ""},
        {"-90 -360 -1000", ""},
        {"90.000001 0 0", "qthbbs: latitude \"90.000001\" lies outside -90 to 90 degrees"},
        {"0 -360.5 0", "qthbbs: longitude \"-360.5\" lies outside -360 to 360 degrees"},
        {"0 0 -1000.1", "qthbbs: height \"-1000.1\" lies outside -1000 to 100000 metres"},
        {"0 0 1e5", ""},
        {"0 0 100001", "qthbbs: height \"100001\" lies outside -1000 to 100000 metres"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        EXPECT_EQ(read_station(std::string("HOME\n") + c.fields + " 26 UTC0 out\n"), c.problem);
    }
}

// A byte-order mark is not part of the name; text after the sixth field is
// not read but named in a warning.
TEST(StationFile, ByteOrderMarkAndTextAfterTheFields)
{
    struct Case {
        const char* text;
        const char* name;
        const char* schedule;
        const char* warning;
    } cases[] = {
        {"\xEF\xBB\xBFHOME\n0 0 0 26 UTC0 out\n", "HOME", "out", ""},
        {"\xEF\xBB\xBF\n0 0 0 26 UTC0 out", "", "out", ""},
        {"HOME\n0 0 0 26 UTC0 my sched.txt\n", "HOME", "my",
         "qthbbs: the schedule file name is \"my\"; \"sched.txt\" after it is ignored (a name holds no blanks)"},
        {"HOME\n0 0 0 26 UTC0 out \t\r\n\n# comment\n", "HOME", "out",
         "qthbbs: \"#\" after the six fields is ignored"},
        {"HOME\n0 0 0 26 UTC0 out \t\r\n \n", "HOME", "out", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto [problem, station] = read_values(c.text);
        EXPECT_EQ(problem, "");
        EXPECT_STREQ(station.station_name, c.name);
        EXPECT_EQ(station.schedule_file_name, c.schedule);
        EXPECT_EQ(station.station_file_warning, c.warning);
    }
}

// The base year in messages: as written, with the year it is read as when
// that differs.
TEST(StationFile, BaseYearAsGiven)
{
    for (const auto& [written, given] : {std::pair{"2026", "base year 2026"}, std::pair{"26", "base year 26 (read as 2026)"},
                                         std::pair{"126", "base year 126 (read as 2026)"},
                                         std::pair{"1899", "base year 1899 (read as 3799)"}}) {
        const auto [problem, station] = read_values(std::string("HOME\n0 0 0 ") + written + " UTC0 out\n");
        EXPECT_EQ(problem, "");
        EXPECT_EQ(base_year_as_given(station), given);
    }
}

// Control characters of any kind are shown as '?' so that no file can drive
// the terminal; other UTF-8 stays whole.
TEST(MaskedText, ControlCharactersOfEveryKind)
{
    struct Case {
        const char* text;
        const char* shown;
    } cases[] = {
        {"AO-7", "AO-7"},
        {"\x1B[2JX", "?[2JX"},
        {"A\x7F", "A?"},
        {"A\x9B" "2J", "A?2J"},          // C1 CSI as a raw byte
        {"A\xC2\x9B" "2J", "A?2J"},     // and as U+009B in UTF-8
        {"\xC2\x80\xC2\x9F\xC2\xA0", "??\xC2\xA0"}, // U+0080, U+009F; U+00A0 is no control
        {"M\xC3\x84NCHEN", "M\xC3\x84NCHEN"},   // the 0x84 inside an umlaut is no control
        {"\xE2\x80\x94 \xF0\x9F\x9B\xB0", "\xE2\x80\x94 \xF0\x9F\x9B\xB0"},
        // What is not well-formed UTF-8 is shown a '?' a byte: a lone lead
        // byte, a Latin-1 letter, an overlong form, a surrogate, a value
        // above U+10FFFF.
        {"\xC3", "?"},
        {"M\xC4NCHEN", "M?NCHEN"},
        {"\xC0\xBC", "??"},
        {"\xE0\x80\xBC", "???"},
        {"\xED\xA0\x80", "???"},
        {"\xF4\x90\x80\x80", "????"},
        {"\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"}, // U+10FFFF itself is a character
        // Bidirectional embeddings, overrides and isolates, and a
        // byte-order mark inside a text.
        {"\xE2\x80\xAA\xE2\x80\xAE\xE2\x81\xA6\xE2\x81\xA9\xE2\x80\xA9", "????\xE2\x80\xA9"},
        {"A\xEF\xBB\xBF" "B", "A?B"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(masked_text(c.text), c.shown) << c.text;
    }
    EXPECT_EQ(masked_text(std::string("A\0B", 3)), "A?B"); // a NUL cuts nothing
}

TEST(StationFile, LongWordsAreKeptWhole)
{
    const std::string zone = "CET-1CEST,M3.5.0,M10.5.0/3";
    const std::string name = std::string(120, 'a') + ".txt";
    const auto [problem, station] = read_values("HOME\n0 0 0 26 " + zone + " " + name + "\n");
    EXPECT_EQ(problem, "");
    EXPECT_EQ(station.station_tz, zone);
    EXPECT_EQ(station.schedule_file_name, name);
}

TEST(StationFile, FieldsThatDoNotParse)
{
    struct Case {
        const char* text;
        const char* problem;
    } cases[] = {
        {"", "qthbbs: the file ends before the latitude"},
        {"HOME\n", "qthbbs: the file ends before the latitude"},
        {"HOME\n52.5 -13", "qthbbs: the file ends before the height"},
        {"HOME\n52.5 -13 40 26 UTC0", "qthbbs: the file ends before the schedule file name"},
        {"HOME\n52,5 -13 40 26 UTC0 out", "qthbbs: latitude \"52,5\" is not a number"},
        {"HOME\n52.5 west 40 26 UTC0 out", "qthbbs: longitude \"west\" is not a number"},
        {"HOME\n52.5 -13 40m 26 UTC0 out", "qthbbs: height \"40m\" is not a number"},
        {"HOME\n52.5 -13 inf 26 UTC0 out", "qthbbs: height \"inf\" is not a number"},
        {"HOME\n52.5 -13 nan 26 UTC0 out", "qthbbs: height \"nan\" is not a number"},
        {"HOME\n52.5 -13 0x10 26 UTC0 out", "qthbbs: height \"0x10\" is not a number"},
        {"HOME\n52.5 -13 1e999 26 UTC0 out", "qthbbs: height \"1e999\" is not a number"},
        {"HOME\n52.5 -13 1e 26 UTC0 out", "qthbbs: height \"1e\" is not a number"},
        {"HOME\n52.5 -13 . 26 UTC0 out", "qthbbs: height \".\" is not a number"},
        {"HOME\n52.5 -13 40 -1 UTC0 out",
         "qthbbs: base year \"-1\" is not a year (write 26, 126 or 2026 for 2026)"},
        {"HOME\n52.5 -13 40 26.5 UTC0 out",
         "qthbbs: base year \"26.5\" is not a year (write 26, 126 or 2026 for 2026)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(read_station(c.text), c.problem);
    }
}

// A station file that does not parse ends the run before any schedule is
// written, and an old schedule stays as it was.
TEST(StationFile, BadFieldEndsRunAndKeepsOldSchedule)
{
    const std::string dir = make_scratch_dir();
    write_text_file(dir + "/qthbbs", "HOME\r\n52.5 -13 forty 26 UTC0 out.txt\r\n");
    write_text_file(dir + "/kepc.dat", "");
    write_text_file(dir + "/out.txt", "old schedule\n");
    const ProcessResult run = run_program_in(dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "qthbbs: height \"forty\" is not a number\n");
    EXPECT_EQ(read_text_file(dir + "/out.txt"), "old schedule\n");
}
