// Day numbers, sidereal time, the date text and the clock reading.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ctime>
#include <sstream>

#include "schedule/schedule.h"
#include "station/station.h"
#include "schedule_support.h"
#include "test_support.h"
#include "timescale/timescale.h"

namespace {

std::string text_of(double t, double year)
{
    char text[16];
    std::memset(text, '#', sizeof text);
    text[15] = '\0';
    day_number_to_text(t, year, text);
    EXPECT_EQ(text[14], '\0');
    return text;
}

} // namespace

// The angle at 00:00 UT of day 0 of the base year against ERFA's eraGmst82
// (IAU 1982) at the same instants: tests/data/reference/gmst82.txt, made by
// tests/data/reference/gmst82.c (the command is in its header). The model's
// rounded coefficients keep it within 5e-8 revolutions (4 ms of time) from
// 1900 to 2049, the Julian-calendar day count and the century rule included.
TEST(SiderealAngle, AtDayZeroOfBaseYear)
{
    std::istringstream reference(read_text_file(data_path("reference/gmst82.txt")));
    int year = 0;
    double revolutions = 0.0;
    int cases = 0;
    while (reference >> year >> revolutions) {
        double angle = -1.0;
        gmst_of_base_year(&angle, year - 1900);
        EXPECT_NEAR(angle, revolutions, 5e-8) << year;
        ++cases;
    }
    EXPECT_EQ(cases, 7);
    // One day on from day 0 of 2000: 6 h 39 min 52.27 s on 1 January 2000
    // (the Astronomical Almanac's GMST at 0h UT).
    double angle = 0.0;
    gmst_of_base_year(&angle, 100);
    double next = angle + 1.002737909;
    EXPECT_NEAR((next - std::floor(next)) * 86400.0, 6 * 3600 + 39 * 60 + 52.27, 0.005);
}

TEST(DateText, FormatsWithinAndBeyondBaseYear88)
{
    struct Case {
        double t;
        const char* text;
    } cases[] = {
        {1.0, "01JAN88 000000"},   {31.5, "31JAN88 120000"},  {32.0, "01FEB88 000000"},
        {59.0, "28FEB88 000000"},  {60.5, "29FEB88 120000"},  {61.0, "01MAR88 000000"},
        {366.0, "31DEC88 000000"}, {367.0, "01JAN89 000000"}, {370.5, "04JAN89 120000"},
        {1461.0, "31DEC91 000000"}, {1462.0, "01JAN92 000000"}, {5.25, "05JAN88 060000"},
        {5 + 13.0 / 24 + 27.0 / 1440 + 31.0 / 86400, "05JAN88 132731"},
        {5.9999994, "05JAN88 235959"}, {5.9999995, "05JAN88 240000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text_of(c.t, 88), c.text) << c.t;
    }
}

TEST(DateText, FormatsBaseYear89AndAfter2000)
{
    EXPECT_EQ(text_of(365.0, 89), "31DEC89 000000");
    EXPECT_EQ(text_of(366.0, 89), "01JAN90 000000");
    EXPECT_EQ(text_of(1461.0, 89), "31DEC92 000000");
    EXPECT_EQ(text_of(1462.0, 89), "01JAN93 000000");
    // 2000 is a leap year, 2100 is not; years print as two digits.
    EXPECT_EQ(text_of(60.0, 100), "29FEB00 000000");
    EXPECT_EQ(text_of(366.0, 100), "31DEC00 000000");
    EXPECT_EQ(text_of(355.5, 126), "21DEC26 120000");
    EXPECT_EQ(text_of(60.0, 200), "01MAR00 000000");
    EXPECT_EQ(text_of(4384.0, 88), "01JAN00 000000");
}

// A time before the base year has no date text: the formatter says so and
// does nothing else, neither does the schedule's date text (the schedule
// loop reports it).
TEST(DateText, BeforeBaseYearIsError4)
{
    set_standard_input("");
    char text[16] = "UNTOUCHED";
    testing::internal::CaptureStdout();
    EXPECT_FALSE(day_number_to_text(0.999, 88, text));
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_STREQ(text, "UNTOUCHED");
    EXPECT_FALSE(schedule_date_text(0.999, 88, text));
    EXPECT_STREQ(text, "UNTOUCHED");
}

TEST(DateText, ConvertsToDayNumber)
{
    struct Case {
        const char* text;
        double year;
        double t;
    } cases[] = {
        {"05JAN88 090507", 88, 5.378553240740740}, {"05jan88 090507", 88, 5.378553240740740},
        {"01JAN88 000000", 88, 1.0},  {"28FEB88 000000", 88, 59.0},  {"29FEB88 000000", 88, 60.0},
        {"01MAR88 000000", 88, 61.0}, {"01JAN89 000000", 88, 367.0}, {"01JAN89 000000", 89, 1.0},
        {"01MAR89 120000", 89, 60.5}, {"05JAN87 000000", 88, -360.0}, {"21DEC26 120000", 126, 355.5},
        {"01JAN00 000000", 88, 4384.0}, {"31DEC25 000000", 126, 0.0}, {"45JAN88 000000", 88, 45.0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(day_number_of(c.text, c.year), c.t) << c.text;
    }
    EXPECT_NEAR(day_number_of("31DEC88 235959", 88), 366.99998842592, 1e-10);
}

TEST(DateText, UpperCasesInPlace)
{
    char text[16] = "05jan88 090507";
    double t = 0.0;
    text_to_day_number(text, &t, 88);
    EXPECT_STREQ(text, "05JAN88 090507");
}

TEST(DateText, RejectedTextLeavesDayNumber)
{
    for (const char* text : {"05JUX88 090507", "05JAN8  090507", "0xJAN88 090507", "05JAN88 0905", "", "05JAN88",
                             "05JAN88 09050a"}) {
        EXPECT_EQ(day_number_of(text, 88), -1e9) << text;
    }
}

TEST(DateText, RoundTripsEveryDayAcrossCenturies)
{
    for (double year : {88.0, 99.0, 126.0}) {
        for (double t = 1.0; t < 40 * 366.0; t += 1.0) {
            const double day = t + 0.5 + 7.0 / 86400.0;
            const std::string text = text_of(day, year);
            EXPECT_NEAR(day_number_of(text, year), day, 1e-6) << text << " base " << year;
        }
    }
}

TEST(ClockText, BlankRepair)
{
    char text[16] = " 5JAN88  9 5 7";
    blank_to_zero(text);
    EXPECT_STREQ(text, "05JAN88 090507");
}

TEST(ClockText, ClockReadingsBecomeDayNumbers)
{
    struct Case {
        std::time_t instant;
        double year;
        const char* clock_text;
        double t;
    } cases[] = {
        {utc_instant(1988, 1, 5, 9, 5, 7), 88, " 5JAN88  9 5 7", 5.378553240740740},
        {utc_instant(2005, 3, 1, 12, 0, 0), 105, " 1MAR05 12 0 0", 60.5},
        {utc_instant(2005, 3, 1, 12, 0, 0), 88, " 1MAR05 12 0 0", 6270.5},
        {utc_instant(2026, 12, 21, 8, 49, 59), 126, "21DEC26  84959", 355.0 + (59 / 86400.0 + 49 / 1440.0 + 8 / 24.0)},
    };
    for (const Case& c : cases) {
        char text[16];
        format_clock_text(c.instant, text);
        EXPECT_STREQ(text, c.clock_text);
        blank_to_zero(text);
        double t = 1.0;
        text_to_day_number(text, &t, c.year);
        EXPECT_DOUBLE_EQ(t, c.t) << c.clock_text;
    }
}

// Day numbers and Unix time (seconds from 1970-01-01 UT; the Unix times
// from Python's calendar.timegm), and the second that a day number's date
// text names, cut as the text cuts it.
TEST(UnixTime, DayNumbersBothWays)
{
    struct Case {
        double unix_seconds;
        double year;
        double day;
    } cases[] = {
        {0.0, 70, 1.0},
        {1516527000.0, 118, 21.0 + 9.5 / 24.0},                           // 2018-01-21 09:30:00
        {951825600.0, 100, 60.5},                                          // 2000-02-29 12:00, a leap day
        {1799091930.0, 127, 4.0 + (19 * 3600 + 45 * 60 + 30) / 86400.0},   // 2027-01-04 19:45:30
        {1799091930.0, 126, 369.0 + (19 * 3600 + 45 * 60 + 30) / 86400.0}, // the same on the year before
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unix_seconds);
        EXPECT_NEAR(day_number_of_unix(c.unix_seconds, c.year), c.day, 1e-9);
        EXPECT_NEAR(unix_of_day_number(c.day, c.year), c.unix_seconds, 1e-4);
    }
    EXPECT_EQ(instant_of(4.0 + (19 * 3600 + 45 * 60 + 30.9) / 86400.0, 127), 1799091930);
    EXPECT_EQ(instant_of(5.0 - 0.3 / 86400.0, 127), 1799107199); // 23:59:59, cut
    EXPECT_EQ(instant_of(0.5, 127), 0);                          // before the base year
}
