// orbisky: the passes found again one for one with the schedule, the sky
// plot's geometry, the text of names, the local-time axis, satellites
// without passes, the calendar file, and the program's answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <map>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "elements/satellites.h"
#include "orbit/orbit.h"
#include "schedule/schedule.h"
#include "crossing_support.h"
#include "schedule_support.h"
#include "sky/page/page_parts.h"
#include "sky/sky.h"
#include "station/station.h"
#include "timescale/timescale.h"
#include "test_support.h"

namespace {

constexpr double k_year_2018 = 118;

// The schedule of the loaded rows from a station, and the same passes
// found again from the schedule's own heading.
SkySchedule sky_for(const SatelliteTables& satellites, double lat, double lon, std::time_t clock, std::string* schedule)
{
    *schedule = schedule_for(satellites, lat, lon, k_year_2018, clock);
    const StationState station = place_station(lat, lon, 0.0, k_year_2018);
    SkySchedule sky;
    double start = 0.0;
    EXPECT_TRUE(schedule_start(*schedule, k_year_2018, &start, &sky.start_text));
    find_sky_passes(station, satellites, start, &sky);
    return sky;
}

// The values of an attribute, in page order, entities undone.
std::vector<std::string> attribute_values(const std::string& page, const std::string& name)
{
    std::vector<std::string> values;
    const std::string mark = " " + name + "=\"";
    for (std::size_t at = page.find(mark); at != std::string::npos; at = page.find(mark, at + 1)) {
        const std::size_t from = at + mark.size();
        std::string v = page.substr(from, page.find('"', from) - from);
        for (const auto& [entity, c] : {std::pair{"&quot;", "\""}, std::pair{"&lt;", "<"}, std::pair{"&gt;", ">"},
                                        std::pair{"&#39;", "'"}, std::pair{"&amp;", "&"}}) {
            for (std::size_t e; (e = v.find(entity)) != std::string::npos;) {
                v.replace(e, std::string(entity).size(), c);
            }
        }
        values.push_back(v);
    }
    return values;
}

std::vector<std::string> pass_lines(const std::string& schedule)
{
    std::vector<std::string> lines;
    std::istringstream in(schedule);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("SCHEDULE FOR", 0) != 0 && line.rfind("  DATE", 0) != 0) {
            lines.push_back(line);
        }
    }
    return lines;
}

} // namespace

// From several stations: the search finds the schedule again to the byte,
// and the page has one bar per line, each carrying its line.
TEST(Sky, PassesOneForOneWithTheSchedule)
{
    struct Station {
        double lat;
        double lon;
    } stations[] = {{52.0, -5.0}, {-33.9, -151.2}, {64.8, 147.7}, {0.0, 0.0}, {78.2, -15.6}};
    for (const Station& st : stations) {
        SCOPED_TRACE(st.lat);
        SatelliteTables satellites = load_bundled_rows(k_year_2018);
        std::string schedule;
        const SkySchedule sky = sky_for(satellites, st.lat, st.lon, utc_instant(2018, 1, 21, 9, 30, 0), &schedule);
        EXPECT_EQ(sky.text, schedule);
        std::vector<std::string> lines = pass_lines(schedule);
        ASSERT_GT(lines.size(), 100u);
        const std::string page = sky_page(sky, PageOptions{});
        std::vector<std::string> bars = attribute_values(page, "data-aos");
        std::vector<std::string> rises;
        for (const SkySatellite& sat : sky.satellites) {
            for (const SkyPass& pass : sat.passes) {
                char text[32];
                std::snprintf(text, sizeof text, "%.6f", pass.listed.aos_time);
                rises.push_back(text);
            }
        }
        EXPECT_EQ(bars.size(), lines.size());
        std::sort(rises.begin(), rises.end());
        std::sort(bars.begin(), bars.end());
        EXPECT_EQ(bars, rises);
        std::cout << "page at " << st.lat << ": " << page.size() << " bytes, " << lines.size() << " passes\n";
        // About a megabyte with a pointing table every 30 s for every
        // pass (0.81 MB at 52 degrees, 1.03 MB at 65); at 78 degrees
        // north, where these sets give half as many passes again as at 52,
        // 1.25 MB.
        EXPECT_LT(page.size(), st.lat < 70.0 ? 1100000u : 1300000u);
        // --min-el leaves out whole passes that stay lower, nothing else.
        PageOptions high;
        high.min_elevation = 30.0;
        std::size_t high_passes = 0;
        for (const SkySatellite& sat : sky.satellites) {
            for (const SkyPass& pass : sat.passes) {
                high_passes += pass.highest >= 30.0;
            }
        }
        const std::string high_page = sky_page(sky, high);
        EXPECT_EQ(attribute_values(high_page, "data-aos").size(), high_passes);
        EXPECT_LT(high_passes, lines.size());
        // The satellites' table counts the passes the page shows.
        const std::string heading = high_page.substr(high_page.find("<section id=\"satellites\""));
        std::size_t counted = 0;
        const std::regex count_cell("<td class=\"num\">([0-9]+)</td><td>");
        for (std::sregex_iterator m(heading.begin(), heading.end(), count_cell), end; m != end; ++m) {
            counted += std::stoul((*m)[1].str());
        }
        EXPECT_EQ(counted, high_passes);
        // Every track runs from AOS to LOS through MAX, above the horizon
        // within the search's half degree.
        for (const SkySatellite& sat : sky.satellites) {
            for (const SkyPass& pass : sat.passes) {
                EXPECT_EQ(pass.track.front().t, pass.listed.aos_time);
                EXPECT_EQ(pass.track.back().t, pass.listed.los_time);
                EXPECT_LT(pass.listed.aos_time, pass.listed.los_time);
                EXPECT_GE(pass.highest, pass.at_max.elevation);
                for (const TrackPoint& p : pass.track) {
                    EXPECT_GT(p.elevation, -0.6) << sat.name << " " << pass.line;
                }
            }
        }
    }
}

// The highest point of every pass, found by stepping the same prepared
// orbit second by second.
class DensePeaks : public PassSink {
public:
    void pass(const SatElements& sat, const OrbitState& prepared, const SchedulePass& p, std::string_view) override
    {
        TrackPoint best{p.aos_time, 0.0, -90.0};
        for (double t = p.aos_time; t <= p.los_time; t += 1.0 / 86400.0) {
            const LookAngles look = look_from(sat, prepared, t, gmst, place);
            if (look.elevation > best.elevation) {
                best = {t, look.azimuth, look.elevation};
            }
        }
        peaks.push_back(best);
    }
    std::vector<TrackPoint> peaks; // in the schedule's order
};

// The page's MAX is the highest point of the pass, to the second, where
// the schedule's MAX (the middle of the pass) may be well below it.
TEST(Sky, PeakIsTheHighestPoint)
{
    int far_below = 0;
    int passes = 0;
    for (const auto& [lat, lon] : {std::pair{48.1, -11.6}, std::pair{-33.9, -151.2}, std::pair{78.2, -15.6}}) {
        SCOPED_TRACE(lat);
        SatelliteTables satellites = load_bundled_rows(k_year_2018);
        std::string schedule;
        const SkySchedule sky = sky_for(satellites, lat, lon, utc_instant(2018, 1, 21, 9, 30, 0), &schedule);
        DensePeaks dense;
        char time_text[16] = {};
        write_satellite_schedules(dense, sky.station, satellites, sky.start_time, time_text);
        std::size_t n = 0;
        for (const SkySatellite& sat : sky.satellites) {
            for (const SkyPass& pass : sat.passes) {
                ASSERT_LT(n, dense.peaks.size());
                const TrackPoint& truth = dense.peaks[n++];
                EXPECT_NEAR(pass.peak.t, truth.t, 1.5 / 86400.0) << pass.line;
                // No second of the pass is higher (near the zenith the
                // seconds themselves miss the top by up to a fifth of a
                // degree, so this bound is one-sided).
                EXPECT_GE(pass.peak.elevation, truth.elevation - 1e-4) << pass.line;
                EXPECT_EQ(pass.highest, pass.peak.elevation);
                // Drawn where it is: on the track, in time order.
                EXPECT_TRUE(std::any_of(pass.track.begin(), pass.track.end(),
                                        [&](const TrackPoint& p) { return p.t == pass.peak.t; }));
                EXPECT_TRUE(std::is_sorted(pass.track.begin(), pass.track.end(),
                                           [](const TrackPoint& a, const TrackPoint& b) { return a.t < b.t; }));
                far_below += pass.peak.elevation - pass.at_max.elevation >= 1.0;
                ++passes;
            }
        }
        EXPECT_EQ(n, dense.peaks.size());
    }
    std::cout << "passes: " << passes << ", schedule's MAX a degree or more below the peak: " << far_below << "\n";
    EXPECT_GT(far_below, 0);
}

// The station's position as the page writes it: N/S and E/W, so that a
// longitude written with the wrong sign shows at once.
TEST(Sky, StationPositionInWords)
{
    struct Case {
        double lat;
        double lon; // west positive
        const char* words;
    } cases[] = {
        {48.1, -11.6, "<p>48.1&#176; N, 11.6&#176; E, 520 m"},
        {-33.9, -151.2, "<p>33.9&#176; S, 151.2&#176; E, 520 m"},
        {40.7, 74.0, "<p>40.7&#176; N, 74&#176; W, 520 m"},
        {10.0, 200.0, "<p>10&#176; N, 160&#176; E, 520 m"},
        {10.0, -270.0, "<p>10&#176; N, 90&#176; W, 520 m"},
    };
    for (const Case& c : cases) {
        StationState station = place_station(c.lat, c.lon, 520.0, k_year_2018);
        SkySchedule sky;
        sky.station = station; // the page draws the station it is given
        sky.start_time = 21.0;
        sky.start_text = "21JAN18 000000";
        EXPECT_NE(sky_page(sky, PageOptions{}).find(c.words), std::string::npos) << c.words;
    }
}

TEST(Sky, PolarGeometry)
{
    struct Case {
        double azimuth;
        double elevation;
        double x;
        double y;
    } cases[] = {
        {0.0, 90.0, 0.0, 0.0},    {123.0, 90.0, 0.0, 0.0}, {0.0, 0.0, 0.0, -100.0}, {90.0, 0.0, 100.0, 0.0},
        {180.0, 0.0, 0.0, 100.0}, {270.0, 45.0, -50.0, 0.0}, {0.0, 60.0, 0.0, -100.0 / 3.0}, {90.0, -5.0, 100.0, 0.0},
    };
    for (const Case& c : cases) {
        double x = 1e9;
        double y = 1e9;
        polar_point(c.azimuth, c.elevation, 100.0, &x, &y);
        EXPECT_NEAR(x, c.x, 1e-9) << c.azimuth << " " << c.elevation;
        EXPECT_NEAR(y, c.y, 1e-9) << c.azimuth << " " << c.elevation;
    }
}

TEST(Sky, TextOfNames)
{
    struct Case {
        const char* text;
        const char* html;
        const char* calendar;
    } cases[] = {
        {"AO-7", "AO-7", "AO-7"},
        {"R&D <1> \"x\" 'y'", "R&amp;D &lt;1&gt; &quot;x&quot; &#39;y&#39;", "R&D <1> \"x\" 'y'"},
        {"M\xC3\x9CNCHEN", "M&#xDC;NCHEN", "M\xC3\x9CNCHEN"},
        {"caf\xE9", "caf?", "caf?"}, // a Latin-1 byte is no UTF-8
        {"\x1B[2J\xC2\x9B", "?[2J?", "?[2J?"},
        // An overlong "<" (E0 80 BC), a surrogate, a value above U+10FFFF:
        // never decoded, so the calendar stays UTF-8 and the page whole.
        {"a\xE0\x80\xBC" "b", "a???b", "a???b"},
        {"\xED\xA0\x80\xF4\x90\x80\x80", "???????", "???????"},
        // Bidirectional overrides and isolates, and a byte-order mark.
        {"\xE2\x80\xAE" "AO-7\xE2\x81\xA6" "x\xE2\x81\xA9\xEF\xBB\xBF", "?AO-7?x??", "?AO-7?x??"},
        {"a,b;c\\d\ne", "a,b;c\\d?e", "a\\,b\\;c\\\\d\\ne"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(html_text(c.text), c.html) << c.text;
        EXPECT_EQ(calendar_text(c.text), c.calendar) << c.text;
    }
}

// The local axis follows the zone as the system reads it, daylight saving
// included; a zone the system does not know gives UT only.
TEST(Sky, LocalTimeAxis)
{
    struct Case {
        const char* zone;
        bool known;
        double first_midnight; // day numbers of 2018 of the first two local midnights
        double second_midnight;
    } cases[] = {
        {"UTC0", true, 301.0, 302.0},
        {"CET-1CEST,M3.5.0,M10.5.0/3", true, 301.0 - 2.0 / 24.0, 302.0 - 1.0 / 24.0}, // 28 October 2018
        {"JST-9", true, 301.0 - 9.0 / 24.0, 302.0 - 9.0 / 24.0},
        {"EST5EDT", true, 301.0 + 4.0 / 24.0, 302.0 + 4.0 / 24.0},
        {"Europe/Berlin", true, 301.0 - 2.0 / 24.0, 302.0 - 1.0 / 24.0},
        {"Asia/Kolkata", true, 301.0 - 5.5 / 24.0, 302.0 - 5.5 / 24.0},
        {"Mars/Olympus", false, 0.0, 0.0},
        {"XX", false, 0.0, 0.0},
    };
    const char* kept = std::getenv("TZ");
    const std::string before = kept != nullptr ? kept : "";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        EXPECT_EQ(zone_is_known(c.zone), c.known);
        if (!c.known) {
            continue;
        }
        setenv("TZ", c.zone, 1);
        tzset();
        // From 27 October 2018 12:00 UT over two days.
        const std::vector<LocalTick> ticks = local_ticks(300.5, 302.5, k_year_2018);
        std::vector<LocalTick> midnights;
        std::copy_if(ticks.begin(), ticks.end(), std::back_inserter(midnights),
                     [](const LocalTick& t) { return t.label.size() > 2; });
        ASSERT_GE(midnights.size(), 2u);
        EXPECT_NEAR(midnights[0].t, c.first_midnight, 1e-9);
        EXPECT_NEAR(midnights[1].t, c.second_midnight, 1e-9);
        EXPECT_EQ(midnights[1].label, "29 Oct");
    }
    setenv("TZ", before.c_str(), 1);
    tzset();
}

// What a zone as written is: read whole as a rule or a zone file, with or
// without the dates of its daylight saving, or unknown, never taken in part.
TEST(Sky, ZoneKinds)
{
    struct Case {
        const char* zone;
        ZoneKind kind;
    } cases[] = {
        {"UTC0", ZoneKind::fixed},
        {"JST-9", ZoneKind::fixed},
        {"<+0530>-5:30", ZoneKind::fixed},
        {"CET-1CEST,M3.5.0,M10.5.0/3", ZoneKind::ruled},
        {"EST5EDT4,M3.2.0/2:00:00,M11.1.0/2:00:00", ZoneKind::ruled},
        {"AAA3BBB,J60/2,300/-1", ZoneKind::ruled},
        {"Europe/Berlin", ZoneKind::ruled},
        {":Asia/Kolkata", ZoneKind::ruled},
        // Daylight saving without its dates: the library's default, US dates.
        {"CET-1CEST", ZoneKind::default_rule},
        {"EST5EDT", ZoneKind::default_rule},
        // Not read whole, or no zone at all.
        {":/etc/passwd", ZoneKind::unknown},
        {"ABC0<script>", ZoneKind::unknown},
        {"CET-1CEST,M3.5.0", ZoneKind::unknown},
        {"CET-1CEST,M13.5.0,M10.5.0", ZoneKind::unknown},
        {"CET-1CEST,M3.5.0,M10.5.0/3x", ZoneKind::unknown},
        {"ABC", ZoneKind::unknown},
        {"XX0", ZoneKind::unknown},
        {"Mars/Olympus", ZoneKind::unknown},
        {"../../etc/passwd", ZoneKind::unknown},
        {"", ZoneKind::unknown},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zone_kind(c.zone), c.kind) << c.zone;
    }
}

// Every local time with its zone's abbreviation and offset, and the hour
// that comes twice when the clocks go back named as the first or second.
TEST(Sky, LocalTimesSayTheirZone)
{
    const char* kept = std::getenv("TZ");
    const std::string before = kept != nullptr ? kept : "";
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    // 28 October 2018: 00:30 UT is 02:30 CEST, 01:30 UT is 02:30 CET.
    EXPECT_EQ(local_clock(utc_instant(2018, 10, 28, 0, 30, 0)), "02:30 CEST (first)");
    EXPECT_EQ(local_clock(utc_instant(2018, 10, 28, 1, 30, 0)), "02:30 CET (second)");
    EXPECT_EQ(local_clock(utc_instant(2018, 10, 28, 2, 30, 0)), "03:30 CET");
    EXPECT_EQ(zone_mark(utc_instant(2018, 10, 27, 12, 0, 0)), "CEST, UTC+2");
    EXPECT_EQ(zone_mark(utc_instant(2018, 10, 29, 12, 0, 0)), "CET, UTC+1");
    setenv("TZ", "Asia/Kolkata", 1);
    tzset();
    EXPECT_EQ(zone_mark(utc_instant(2018, 10, 29, 12, 0, 0)), "IST, UTC+5:30");
    setenv("TZ", "America/St_Johns", 1);
    tzset();
    EXPECT_EQ(zone_mark(utc_instant(2018, 12, 1, 12, 0, 0)), "NST, UTC-3:30");
    setenv("TZ", before.c_str(), 1);
    tzset();
}

// What the text schedule cannot say: a satellite never up, one up all
// along, one refused.
TEST(Sky, SatellitesWithoutPasses)
{
    StationState station = place_station(0.0, 0.0, 0.0, k_year_2018);
    std::string problem;
    // Geostationary over 0 degrees (in view) and over 180 degrees (never),
    // and an eccentricity of 1.5.
    const double epoch = 21.0;
    // The mean anomaly puts the satellite over the station's meridian at
    // the epoch: the sidereal angle there, in degrees.
    double gmst = 0.0;
    gmst_of_base_year(&gmst, k_year_2018);
    const double over_zero = std::fmod((gmst + epoch * 1.002737909) * 360.0, 360.0);
    char in_view[160];
    char never[160];
    std::snprintf(in_view, sizeof in_view, "GEO IN VIEW\n\n%.6f 0.1 0 0 0 %.6f 1.00273791 0 0 0 0 0 W 0 0\n", epoch,
                  over_zero);
    std::snprintf(never, sizeof never, "GEO BEHIND\n\n%.6f 0.1 0 0 0 %.6f 1.00273791 0 0 0 0 0 W 0 0\n", epoch,
                  std::fmod(over_zero + 180.0, 360.0));
    SatelliteTables satellites = read_element_text(std::string(in_view) + never + "BAD\n\n21 51 0 1.5 0 0 15.5 0 0 0 0 0 W 0 0\n", &problem);
    ASSERT_EQ(problem, "");
    SkySchedule sky;
    sky.start_text = "21JAN18 000000";
    find_sky_passes(station, satellites, day_number_of(sky.start_text, k_year_2018), &sky);
    ASSERT_EQ(sky.satellites.size(), 3u);
    EXPECT_TRUE(sky.satellites[0].passes.empty());
    EXPECT_TRUE(sky.satellites[0].above_all_along);
    EXPECT_GT(sky.satellites[0].at_start.elevation, 80.0);
    EXPECT_TRUE(sky.satellites[1].passes.empty());
    EXPECT_FALSE(sky.satellites[1].above_all_along);
    EXPECT_EQ(sky.satellites[2].refusal, "kepc.dat: entry 3 (BAD): its eccentricity 1.5 lies outside [0, 1)");
    const std::string page = sky_page(sky, PageOptions{});
    EXPECT_NE(page.find("<p>0&#176; N, 0&#176; E, 0 m &#183; times in UTC</p>\n<p class=\"span\"><b>Passes from "
                        "Sun 21 Jan 00:00 UTC to Wed 24 Jan 00:00 UTC; refresh before Wed 24 Jan 00:00 UTC.</b>"),
              std::string::npos);
    EXPECT_NE(page.find("<tr><td>GEO IN VIEW</td><td class=\"num\">0.0</td><td class=\"num\">0</td><td>above the "
                        "horizon all along, at "),
              std::string::npos);
    EXPECT_NE(page.find("class=\"up\""), std::string::npos);
    EXPECT_NE(page.find("<tr><td>GEO BEHIND</td><td class=\"num\">0.0</td><td class=\"num\">0</td><td>no pass in "
                        "these three days</td>"),
              std::string::npos);
    EXPECT_NE(page.find("<td>not scheduled; kepc.dat: entry 3 (BAD): its eccentricity 1.5"), std::string::npos);
    // The refusal is also a warning at the top, folded by its kind.
    EXPECT_NE(page.find("<details class=\"warn\"><summary>1 satellite is not scheduled</summary><ul><li>kepc.dat: "
                        "entry 3 (BAD)"),
              std::string::npos);
}

// One event per shown pass, in order of the lines; CR LF, folded at 75
// octets; a pass keeps its UID when the schedule starts an hour later.
TEST(Sky, CalendarFile)
{
    SatelliteTables satellites = load_bundled_rows(k_year_2018);
    std::string schedule;
    const SkySchedule sky = sky_for(satellites, 52.0, -5.0, utc_instant(2018, 1, 21, 9, 30, 0), &schedule);
    const std::string ics = sky_calendar(sky, PageOptions{});
    EXPECT_EQ(ics.rfind("BEGIN:VCALENDAR\r\nVERSION:2.0\r\n", 0), 0u);
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < ics.size();) {
        const std::size_t end = ics.find("\r\n", at);
        ASSERT_NE(end, std::string::npos);
        lines.push_back(ics.substr(at, end - at));
        EXPECT_LE(end - at, 75u);
        EXPECT_EQ(ics.substr(at, end - at).find('\n'), std::string::npos);
        at = end + 2;
    }
    std::size_t events = 0;
    std::vector<std::string> uids;
    std::string start;
    for (const std::string& line : lines) {
        events += line == "BEGIN:VEVENT";
        if (line.rfind("UID:", 0) == 0) {
            uids.push_back(line.substr(4));
        }
        if (line.rfind("DTSTART:", 0) == 0) {
            start = line.substr(8);
        }
        if (line.rfind("DTEND:", 0) == 0) {
            EXPECT_LT(start, line.substr(6));
            EXPECT_EQ(start.size(), 16u);
        }
    }
    EXPECT_EQ(events, pass_lines(schedule).size());
    EXPECT_EQ(lines.back(), "END:VCALENDAR");
    EXPECT_EQ(std::set<std::string>(uids.begin(), uids.end()).size(), uids.size());

    const SkySchedule later = sky_for(satellites, 52.0, -5.0, utc_instant(2018, 1, 21, 10, 30, 0), &schedule);
    const std::string again = sky_calendar(later, PageOptions{});
    std::size_t kept = 0;
    for (const std::string& uid : uids) {
        kept += again.find("UID:" + uid + "\r\n") != std::string::npos;
    }
    EXPECT_GT(kept, uids.size() * 9 / 10);

    // Another station's calendar of the same satellites shares no UID.
    const SkySchedule elsewhere = sky_for(satellites, 40.7, 74.0, utc_instant(2018, 1, 21, 9, 30, 0), &schedule);
    const std::string other = sky_calendar(elsewhere, PageOptions{});
    for (const std::string& uid : uids) {
        EXPECT_EQ(other.find("UID:" + uid + "\r\n"), std::string::npos) << uid;
    }

    // DTSTAMP is the time the file is written; an alarm comes when asked.
    PageOptions asked;
    asked.written = utc_instant(2018, 1, 21, 9, 31, 7);
    asked.alarm_minutes = 10;
    const std::string alarmed = sky_calendar(sky, asked);
    EXPECT_NE(alarmed.find("\r\nDTSTAMP:20180121T093107Z\r\n"), std::string::npos);
    EXPECT_EQ(ics.find("VALARM"), std::string::npos);
    std::size_t alarms = 0;
    for (std::size_t at = 0; (at = alarmed.find("BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT10M\r\n"
                                                   "DESCRIPTION:", at)) != std::string::npos; ++at) {
        ++alarms;
    }
    EXPECT_EQ(alarms, events);

    // A calendar parser reads every event without a problem.
    const std::string dir = make_scratch_dir();
    write_text_file(dir + "/passes.ics", ics);
    write_text_file(dir + "/alarmed.ics", alarmed);
    for (const char* file : {"passes.ics", "alarmed.ics"}) {
        const ProcessResult parsed = run_shell_in(dir, "/usr/bin/python3 '" + std::string(ORBIMOND_SOURCE_DIR) +
                                                           "/tests/calendar_check.py' " + file);
        EXPECT_EQ(parsed.output, "events " + std::to_string(events) + "\n") << file;
    }

    // A long line folds at 75 octets, never inside a UTF-8 character.
    const std::string folded = folded_line("DESCRIPTION:" + std::string(70, 'x') + "\xC3\xA9\xC3\xA9" + std::string(80, 'y'));
    EXPECT_EQ(folded.substr(0, 77), "DESCRIPTION:" + std::string(63, 'x') + "\r\n");
    EXPECT_NE(folded.find("\r\n x"), std::string::npos);
    for (std::size_t at = 0, end; (end = folded.find("\r\n", at)) != std::string::npos; at = end + 2) {
        EXPECT_LE(end - at, 75u);
        EXPECT_NE(static_cast<unsigned char>(folded[at + (at == 0 ? 0 : 1)]) & 0xC0, 0x80u);
    }
}

// The program in a station directory: what it refuses, with its status
// and message, every file kept; what it writes.
TEST(Orbisky, AnswersAndRefusals)
{
    struct Case {
        const char* label;
        const char* setup;     // shell commands after orbimond has written the schedule
        const char* arguments;
        int status;
        const char* message;   // standard error; {S} is the schedule's start
        const char* output = ">/dev/null"; // where standard output goes
    } cases[] = {
        {"sound", "", "", 0, ""},
        {"changed_elements", "sed -i '3s/^[0-9.]*/21.5/' kepc.dat", "", 1,
         "orbisky: the schedule file \"schedule.txt\" is not the schedule that qthbbs and kepc.dat give from its "
         "start {S}; run orbimond again\n"},
        {"edited_line", "sed -i '3s/EL/XX/' schedule.txt", "", 1,
         "orbisky: the schedule file \"schedule.txt\" is not the schedule that qthbbs and kepc.dat give from its "
         "start {S}; run orbimond again\n"},
        {"empty_schedule", ": > schedule.txt", "", 1,
         "orbisky: the schedule file \"schedule.txt\" holds no heading to start from; run orbimond again\n"},
        {"no_schedule", "rm schedule.txt", "", 1, "orbisky: cannot read \"schedule.txt\": No such file or directory\n"},
        {"page_over_the_station_file", "", "-o qthbbs", 1,
         "orbisky: \"qthbbs\" is the input qthbbs; write the page to another file\n"},
        {"calendar_over_the_schedule", "", "--ics ./schedule.txt", 1,
         "orbisky: \"./schedule.txt\" is the input schedule.txt; write the calendar to another file\n"},
        // The page and the calendar: a failure of either changes neither.
        {"page_to_a_full_stream", "echo old > schedule.html", "-o -", 1,
         "orbisky: cannot write to standard output: No space left on device; no file was replaced\n", ">/dev/full"},
        {"page_to_a_closed_stream", "", "-o -", 1,
         "orbisky: cannot write to standard output: Bad file descriptor; no file was replaced\n", ">&-"},
        {"calendar_to_a_full_stream", "echo old > schedule.html", "--ics -", 1,
         "orbisky: cannot write to standard output: No space left on device; no file was replaced\n", ">/dev/full"},
        {"calendar_in_no_directory", "echo old > schedule.html", "--ics no/dir/passes.ics", 1,
         "orbisky: cannot write \"no/dir/passes.ics\": No such file or directory; nothing was written\n"},
        {"one_file_for_both", "echo old > both.html", "-o both.html --ics ./both.html", 1,
         "orbisky: \"./both.html\" is named for both the page and the calendar; write them to two files\n"},
        {"calendar_over_the_default_page", "echo old > schedule.html", "--ics schedule.html", 1,
         "orbisky: \"schedule.html\" is named for both the page and the calendar; write them to two files\n"},
        {"one_file_by_two_links", "echo old > a.html && ln a.html b.ics", "-o a.html --ics b.ics", 1,
         "orbisky: \"b.ics\" is named for both the page and the calendar; write them to two files\n"},
        {"both_to_standard_output", "", "-o - --ics -", 1,
         "orbisky: the page and the calendar cannot both go to standard output; write one of them to a file\n"},
        {"unknown_zone", "sed -i 's/UTC0/Mars\\/Olympus/' qthbbs", "", 0,
         "orbisky: warning: the time zone \"Mars/Olympus\" of qthbbs is not one this system knows; times in UT "
         "only\n"},
        {"zone_read_in_part", "sed -i 's/UTC0/:\\/etc\\/passwd/' qthbbs", "", 0,
         "orbisky: warning: the time zone \":/etc/passwd\" of qthbbs is not one this system knows; times in UT "
         "only\n"},
        {"zone_without_dates", "sed -i 's/UTC0/CET-1CEST/' qthbbs", "", 0,
         "orbisky: warning: the time zone \"CET-1CEST\" of qthbbs has daylight saving but no dates for it; local "
         "times follow the system's default (posixrules: US dates on Debian), which may be an hour off; write a zone "
         "name such as Europe/Berlin or America/New_York, or the whole rule (CET-1CEST,M3.5.0,M10.5.0/3)\n"},
        {"unknown_argument", "", "--frobnicate", 2, "orbisky: unknown argument \"--frobnicate\"; see orbisky --help\n"},
        {"min_el_out_of_range", "", "--min-el 91", 2,
         "orbisky: --min-el \"91\" is not an elevation from -90 to 90 degrees; see orbisky --help\n"},
        {"classes_backwards", "", "--el-classes 30,10", 2,
         "orbisky: --el-classes \"30,10\" is not LOW,HIGH with 0 <= LOW < HIGH <= 90; see orbisky --help\n"},
        {"events_over_the_frequencies", "echo '25544 down=437.8' > frequencies", "--events frequencies", 1,
         "orbisky: \"frequencies\" is the input frequencies; write the events file to another file\n"},
        {"doppler_and_events_in_one_file", "", "--doppler out.txt --events ./out.txt", 1,
         "orbisky: \"./out.txt\" is named for both the Doppler file and the events file; write them to two "
         "files\n"},
        {"doppler_and_page_to_standard_output", "", "-o - --doppler -", 1,
         "orbisky: the page and the Doppler file cannot both go to standard output; write one of them to a file\n"},
        {"fm_step_of_nothing", "", "--fm-step 0", 2,
         "orbisky: --fm-step \"0\" is not a step in kHz from 0.1 to 1000; see orbisky --help\n"},
        {"alarm_in_part_minutes", "", "--alarm 7.5 --ics passes.ics", 2,
         "orbisky: --alarm \"7.5\" is not a whole number of minutes from 0 to 1440; see orbisky --help\n"},
        // Options that would do nothing.
        {"alarm_without_a_calendar", "", "--alarm 10", 2,
         "orbisky: --alarm sets the alarm of the calendar's events; give --ics FILE too; see orbisky --help\n"},
        {"doppler_to_no_file", "", "--doppler ''", 2,
         "orbisky: --doppler needs a file name; \"\" names none; see orbisky --help\n"},
        {"calendar_to_no_file", "", "--ics=", 2, "orbisky: --ics needs a file name; \"\" names none; see orbisky --help\n"},
        // The station's other files are no outputs either.
        {"calendar_over_the_satellites", "echo ISS > satellites", "--ics satellites", 1,
         "orbisky: \"satellites\" is the station's file satellites; write the calendar to another file\n"},
        // A frequencies file's bad word is quoted short, its warnings capped.
        {"frequencies_with_a_long_word", "printf 'ISS down=%0900d\\n' 0 > frequencies", "", 0,
         "orbisky: warning: frequencies: line 1: \"down=00000000000000000000000000000000000...\" is not a frequency in "
         "MHz (1 to 300000); the line is left out\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string dir = make_scratch_dir();
        int clock_year = 0;
        int base = 0;
        write_text_file(dir + "/kepc.dat", element_file_for_today(&clock_year, &base));
        write_text_file(dir + "/qthbbs", "HOME\n52 -5 20 " + std::to_string(base) + " UTC0 schedule.txt\n");
        ASSERT_EQ(run_shell_in(dir, "\"$ORBIMOND\" </dev/null").status, 0);
        const std::string schedule = read_text_file(dir + "/schedule.txt");
        const std::string start = schedule.substr(schedule.find(" FROM EPOCH ") + 12, 14);
        if (c.setup[0] != '\0') {
            ASSERT_EQ(run_shell_in(dir, c.setup).status, 0);
        }
        const std::string before = directory_listing(dir);
        const ProcessResult run = run_shell_in(dir, "'" + std::string(ORBISKY_EXE) + "' " + c.arguments + " 2>&1 " +
                                                        c.output);
        EXPECT_EQ(run.status, c.status);
        std::string message = c.message;
        if (const std::size_t at = message.find("{S}"); at != std::string::npos) {
            message.replace(at, 3, start);
        }
        EXPECT_EQ(run.output, message);
        if (c.status == 0) {
            EXPECT_EQ(read_text_file(dir + "/schedule.html").rfind("<!DOCTYPE html>\n", 0), 0u);
            EXPECT_EQ(run_shell_in(dir, "ls -A | grep -v -x frequencies").output,
                      "kepc.dat\nqthbbs\nschedule.html\nschedule.txt\n");
        } else {
            EXPECT_EQ(directory_listing(dir), before);
        }
    }
}

// The calendar the program writes is stamped with the time it was written,
// not the schedule's start, and carries the alarm asked for.
TEST(Orbisky, CalendarStampedWhenWritten)
{
    const std::string dir = make_scratch_dir();
    int clock_year = 0;
    int base = 0;
    write_text_file(dir + "/kepc.dat", element_file_for_today(&clock_year, &base));
    write_text_file(dir + "/qthbbs", "HOME\n52 -5 20 " + std::to_string(base) + " UTC0 schedule.txt\n");
    ASSERT_EQ(run_shell_in(dir, "\"$ORBIMOND\" </dev/null && sleep 2").status, 0);
    const std::string before = run_shell_in(dir, "date -u +%Y%m%dT%H%M%SZ").output;
    const ProcessResult run =
        run_shell_in(dir, "'" + std::string(ORBISKY_EXE) + "' --alarm 15 --ics passes.ics && date -u +%Y%m%dT%H%M%SZ");
    ASSERT_EQ(run.status, 0);
    const std::string ics = read_text_file(dir + "/passes.ics");
    const std::size_t at = ics.find("\r\nDTSTAMP:");
    ASSERT_NE(at, std::string::npos);
    const std::string stamp = ics.substr(at + 10, 16) + "\n";
    EXPECT_LE(before, stamp);
    EXPECT_LE(stamp, run.output);
    EXPECT_NE(ics.find("TRIGGER:-PT15M\r\n"), std::string::npos);
}

// The page's words for directions, lengths, names and times.
TEST(Page, TextsOfDirectionsTimesAndNames)
{
    // A text longer than the formatter's buffer comes out whole.
    const std::string long_text(2000, 'x');
    EXPECT_EQ(page::format("<%s|%d>", long_text.c_str(), 7), "<" + long_text + "|7>");
    EXPECT_EQ(page::format("%.1f", 2.25), "2.2");
    struct Direction {
        double azimuth;
        const char* text;
    } directions[] = {{0.0, "N 0&#176;"},      {359.6, "N 0&#176;"},   {11.2, "N 11&#176;"},
                      {11.3, "NNE 11&#176;"},  {22.0, "NNE 22&#176;"}, {191.0, "S 191&#176;"},
                      {192.0, "SSW 192&#176;"}, {270.0, "W 270&#176;"}, {-10.0, "N 350&#176;"}};
    for (const Direction& d : directions) {
        EXPECT_EQ(page::compass(d.azimuth), d.text) << d.azimuth;
    }
    EXPECT_EQ(page::duration_text(638.0 / 86400.0), "10 min 38 s");
    EXPECT_EQ(page::duration_text(37980.0 / 86400.0), "10 h 33 min");
    EXPECT_EQ(page::short_name("ISS (ZARYA)"), "ISS");
    EXPECT_EQ(page::short_name("SAUDISAT 1C (SO-50)"), "SO-50");
    EXPECT_EQ(page::short_name("OSCAR 7 (AO-7)"), "AO-7");
    EXPECT_EQ(page::short_name("FUNCUBE-1 (AO-73)"), "AO-73");
    EXPECT_EQ(page::short_name("MOLNIYA 3-8"), "MOLNIYA 3-8");
    EXPECT_EQ(page::short_name("A <b> (X-1)"), "A &lt;b&gt;");

    const char* kept = std::getenv("TZ");
    const std::string before = kept != nullptr ? kept : "";
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    const double year = k_year_2018;
    page::Clock local{true, false, year};
    const page::Clock utc{false, false, year};
    // 28 October 2018 (day 301), 00:30:05 UT: 02:30:05 CEST, the first of two.
    const double t = 301.0 + (30.0 * 60.0 + 5.0) / 86400.0;
    EXPECT_EQ(local.day(t), "Sun 28 Oct");
    EXPECT_EQ(local.time(t), "02:30:05 (first)");
    EXPECT_EQ(local.time(t + 1.0 / 24.0), "02:30:05 (second)");
    EXPECT_EQ(local.time(t + 2.0 / 24.0, false), "03:30");
    EXPECT_EQ(local.stamp(t + 2.0 / 24.0), "Sun 28 Oct 03:30 CET");
    EXPECT_EQ(local.zone(t - 1.0, t + 1.0), "CEST, UTC+2 / CET, UTC+1");
    local.marked = true;
    EXPECT_EQ(local.time(t - 1.0), "02:30:05 CEST");
    EXPECT_EQ(utc.time(t), "00:30:05");
    EXPECT_EQ(utc.stamp(t), "Sun 28 Oct 00:30 UTC");
    EXPECT_EQ(utc.day(7.5), "Sun 7 Jan");
    setenv("TZ", before.c_str(), 1);
    tzset();
}

// What the page puts first: the span and until when it holds, the
// warnings one line per kind, and the next 24 hours' passes of the highest
// class in time order.
TEST(Page, TonightFirst)
{
    SatelliteTables satellites = load_bundled_rows(k_year_2018);
    std::string schedule;
    SkySchedule sky = sky_for(satellites, 52.0, -5.0, utc_instant(2018, 1, 21, 9, 30, 0), &schedule);
    for (SkySatellite& sat : sky.satellites) {
        sat.age_note = "kepc.dat: entry (" + sat.name + "): its elements are old";
    }
    const std::string html = sky_page(sky, PageOptions{});
    EXPECT_NE(html.find("<p class=\"span\"><b>Passes from Sun 21 Jan 09:30 UTC to Wed 24 Jan 09:30 UTC; refresh "
                        "before Wed 24 Jan 09:30 UTC.</b>"),
              std::string::npos);
    // One line for the 14 notes, the notes behind it.
    const std::regex folded("<details class=\"warn\"><summary>14 element sets are [0-9,]+ to [0-9,]+ days old: the "
                            "passes may be far off</summary><ul>(<li>[^<]*</li>){14}</ul></details>");
    EXPECT_TRUE(std::regex_search(html, folded));
    EXPECT_LT(html.find("id=\"tonight\""), html.find("id=\"timeline\""));

    // The passes listed first: the next 24 hours, 30 degrees and up, as
    // the heading says; the legend says how the orbit is counted.
    EXPECT_NE(html.find("<h2>The next 24 hours: passes reaching 30&#176; or higher</h2>"), std::string::npos);
    EXPECT_NE(html.find("the orbit is the schedule's count: the element set's revolution number plus the revolutions "
                        "the model counts from its epoch, each from a perigee"),
              std::string::npos);
    // Written at the start, and five hours later: the coming passes are
    // those not over then, rising within 24 hours of then; a line counts
    // those over.
    std::vector<std::pair<const SkySatellite*, const SkyPass*>> passes;
    for (const SkySatellite& sat : sky.satellites) {
        for (const SkyPass& pass : sat.passes) {
            passes.push_back({&sat, &pass});
        }
    }
    std::stable_sort(passes.begin(), passes.end(),
                     [](const auto& a, const auto& b) { return a.second->listed.aos_time < b.second->listed.aos_time; });
    const std::regex link("href=\"#pass-([^\"]+)\"");
    for (const double hours : {0.0, 5.0}) {
        SCOPED_TRACE(hours);
        PageOptions options;
        options.written = utc_instant(2018, 1, 21, 9, 30, 0) + static_cast<std::time_t>(hours * 3600.0);
        const std::string page = sky_page(sky, options);
        EXPECT_NE(page.find(hours == 0.0 ? "<p class=\"written\">Written Sun 21 Jan 09:30 UTC.</p>"
                                         : "<p class=\"written\">Written Sun 21 Jan 14:30 UTC.</p>"),
                  std::string::npos);
        const std::size_t from = page.find("<section id=\"tonight\"");
        const std::string tonight = page.substr(from, page.find("</section>", from) - from);
        std::vector<std::string> listed;
        for (std::sregex_iterator m(tonight.begin(), tonight.end(), link), end; m != end; ++m) {
            listed.push_back((*m)[1].str());
        }
        // Day numbers of 2018: 21 January 09:30 is 21.395833.
        const double written = 21.0 + (9.5 + hours) / 24.0;
        std::vector<std::string> expected;
        long over = 0;
        long high_over = 0;
        for (const auto& [sat, pass] : passes) {
            const bool is_over = pass->listed.los_time <= written + 0.5 / 86400.0;
            over += is_over ? 1 : 0;
            high_over += is_over && pass->highest >= 30.0 ? 1 : 0;
            if (!is_over && pass->listed.aos_time < written + 1.0 && pass->highest >= 30.0) {
                expected.push_back(pass_identity(*sat, pass->listed));
            }
        }
        ASSERT_GT(expected.size(), 5u);
        EXPECT_EQ(listed, expected);
        if (hours == 0.0) {
            EXPECT_EQ(over, 0);
            EXPECT_EQ(tonight.find("over when the page was written"), std::string::npos);
        } else {
            ASSERT_GT(over, 10);
            EXPECT_NE(tonight.find(std::to_string(over) + " passes were over when the page was written (" +
                                   std::to_string(high_over) + " of them reaching 30&#176;)"),
                      std::string::npos)
                << tonight.substr(0, 600);
        }
        // Every plot of these passes stands open, every other one is
        // folded in a day's <details>.
        const std::size_t plots = page.find("<section id=\"plots\"");
        const std::string sky_tracks = page.substr(plots, page.find("</section>", plots) - plots);
        for (const auto& [sat, pass] : passes) {
            const std::string id = "id=\"pass-" + pass_identity(*sat, pass->listed) + "\"";
            const std::size_t at = sky_tracks.find(id);
            ASSERT_NE(at, std::string::npos) << id;
            const std::string before = sky_tracks.substr(0, at);
            // Open days begin with their heading, folded parts with a <details>.
            const std::size_t fold = before.rfind("<details class=\"day\">");
            const std::size_t day = before.rfind("\n<h3>");
            const bool folded = fold != std::string::npos && (day == std::string::npos || fold > day);
            const bool open = std::find(expected.begin(), expected.end(), pass_identity(*sat, pass->listed)) !=
                              expected.end();
            EXPECT_NE(folded, open) << id;
        }
    }
}

// The pointing table of every pass: from AOS to LOS every 30 s (coarser on
// long passes), above the horizon, and a flag wherever the azimuth passes
// north between two rows close enough to tell.
TEST(Page, PointingTables)
{
    SatelliteTables satellites = load_bundled_rows(k_year_2018);
    std::string schedule;
    const SkySchedule sky = sky_for(satellites, 64.8, 147.7, utc_instant(2018, 1, 21, 9, 30, 0), &schedule);
    int crossings = 0;
    for (const SkySatellite& sat : sky.satellites) {
        for (const SkyPass& pass : sat.passes) {
            const std::vector<PointingRow>& rows = pass.pointing;
            ASSERT_GE(rows.size(), 2u);
            EXPECT_EQ(rows.front().t, pass.listed.aos_time);
            EXPECT_EQ(rows.back().t, pass.listed.los_time);
            EXPECT_LE(rows.size(), 82u) << pass.line;
            const double step = (pass.listed.los_time - pass.listed.aos_time) <= 40.0 / 1440.0 ? 30.0 : 60.0;
            for (std::size_t k = 1; k < rows.size(); ++k) {
                const double gap = (rows[k].t - rows[k - 1].t) * 86400.0;
                if (k + 1 < rows.size()) {
                    EXPECT_NEAR(gap, step == 30.0 ? 30.0 : std::round(gap / 60.0) * 60.0, 1e-3);
                    EXPECT_GE(gap, step - 1e-3);
                }
                EXPECT_GT(rows[k].elevation, -0.6);
                EXPECT_GT(rows[k].range, 0.0);
                // Two rows on either side of north, each within 20 degrees.
                const double a = rows[k - 1].azimuth;
                const double b = rows[k].azimuth;
                if ((a > 340.0 && b < 20.0) || (a < 20.0 && b > 340.0)) {
                    EXPECT_TRUE(rows[k].crosses_north) << pass.line << " " << a << " to " << b;
                    ++crossings;
                }
                if (a > 90.0 && a < 270.0 && b > 90.0 && b < 270.0) {
                    EXPECT_FALSE(rows[k].crosses_north) << pass.line;
                }
            }
        }
    }
    EXPECT_GT(crossings, 3);
}

// The classes' colours keep their order in grey: on the light page the
// best passes darkest, on the dark page lightest.
TEST(Page, ColoursKeepTheirOrderInGrey)
{
    SkySchedule sky;
    StationState station = place_station(48.1, -11.6, 520.0, k_year_2018);
    sky.station = station;
    sky.start_time = 21.0;
    const std::string html = sky_page(sky, PageOptions{});
    const auto lightness = [&](std::size_t from, const char* name) {
        const std::size_t at = html.find(std::string("--") + name + ":#", from);
        EXPECT_NE(at, std::string::npos) << name;
        const std::string hex = html.substr(html.find('#', at) + 1, 6);
        double linear[3];
        for (int i = 0; i < 3; ++i) {
            const double c = std::stoi(hex.substr(static_cast<std::size_t>(2 * i), 2), nullptr, 16) / 255.0;
            linear[i] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        }
        // Relative luminance (sRGB, Rec. 709 primaries).
        return 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2];
    };
    const std::size_t dark = html.find("prefers-color-scheme:dark");
    ASSERT_NE(dark, std::string::npos);
    EXPECT_GT(lightness(0, "low"), lightness(0, "mid") * 2.0);
    EXPECT_GT(lightness(0, "mid"), lightness(0, "high") * 2.0);
    EXPECT_LT(lightness(dark, "low") * 2.0, lightness(dark, "mid"));
    EXPECT_LT(lightness(dark, "mid") * 2.0, lightness(dark, "high"));
}

// Every umbra entry and exit within the passes of the 14 bundled sets over
// Munich, Sydney and Fairbanks for three days, against an outside
// computation on the same satellite positions with a Sun of another source
// (tests/data/reference/shadow_times.txt; its script and command are in
// tests/data/reference/shadow_times.py).
TEST(SkyAgainstReference, ShadowTimesWithinTenSeconds)
{
    const std::vector<Crossing> expected = reference_crossings("reference/shadow_times.txt");
    ASSERT_GT(expected.size(), 200u);
    std::vector<Crossing> found;
    for (int s = 0; s < 3; ++s) {
        SatelliteTables satellites = load_bundled_rows(k_year_2018);
        StationState station = place_station(k_reference_stations[s][0], k_reference_stations[s][1], 0.0, k_year_2018);
        SkySchedule sky;
        find_sky_passes(station, satellites, day_number_of("21JAN18 093000", k_year_2018), &sky);
        for (const SkySatellite& sat : sky.satellites) {
            for (const SkyPass& pass : sat.passes) {
                for (const ShadowEvent& e : pass.shadow_events) {
                    if (e.change == ShadowChange::umbra_in || e.change == ShadowChange::umbra_out) {
                        found.push_back({s, sat.row, e.t, e.change == ShadowChange::umbra_in ? "in" : "out"});
                    }
                }
            }
        }
    }
    const double largest = largest_crossing_difference(expected, found, 10.0);
    std::cout << "umbra crossings: " << expected.size() << ", largest difference " << largest << " s\n";
}

// The model's range rate against SGP4's own velocity at the same moments
// (tests/data/reference/sgp4_range_rates.txt, made by
// tests/data/reference/sgp4_range_rates.py): the ISS, FO-29, SO-50 and
// AO-73 over Munich every 10 s of their passes in three days. At 437 MHz
// the Doppler shifts agree within 1 kHz on 95 % of the moments.
TEST(SkyAgainstReference, RangeRateAgainstSgp4)
{
    class Prepared : public PassSink {
    public:
        void pass(const SatElements& sat, const OrbitState& prepared, const SchedulePass& p, std::string_view) override
        {
            passes.push_back({p.row, p.aos_time, p.los_time, sat, prepared});
        }
        struct Held {
            int row;
            double aos;
            double los;
            SatElements sat;
            OrbitState prepared;
        };
        std::vector<Held> passes;
    };
    const std::vector<long> numbers = {25544, 24278, 27607, 39444};
    std::vector<ElementSet> sets;
    for (long number : numbers) {
        for (const ElementSet& set : element_sets_from("amateur-2018.tle")) {
            if (set.catalogue == number) {
                sets.push_back(set);
            }
        }
    }
    ASSERT_EQ(sets.size(), 4u);
    SatelliteTables satellites = load_rows(sets, k_year_2018);
    StationState station = place_station(48.1, -11.6, 520.0, k_year_2018);
    Prepared sink;
    char time_text[16] = {};
    const double start = 21.0;
    write_satellite_schedules(sink, station, satellites, start, time_text);

    std::istringstream reference(read_text_file(data_path("reference/sgp4_range_rates.txt")));
    long number = 0;
    double seconds = 0.0;
    double rate = 0.0;
    std::vector<double> differences; // Hz at 437 MHz
    while (reference >> number >> seconds >> rate) {
        const int row = static_cast<int>(std::find(numbers.begin(), numbers.end(), number) - numbers.begin());
        const double t = start + seconds / 86400.0;
        for (const Prepared::Held& h : sink.passes) {
            if (h.row == row && t >= h.aos && t <= h.los) {
                const OnOrbit on = on_orbit_at(h.sat, h.prepared, t);
                const Position p = position_at(h.sat, h.prepared, on, t, sink.gmst, sink.place);
                differences.push_back(437e6 * std::fabs(range_rate_of(h.sat, h.prepared, on, p, t) - rate) /
                                      299792.458);
            }
        }
    }
    ASSERT_GT(differences.size(), 4000u);
    std::sort(differences.begin(), differences.end());
    const double p95 = differences[differences.size() * 95 / 100];
    std::cout << "moments compared: " << differences.size() << ", Doppler difference at 437 MHz: median "
              << differences[differences.size() / 2] << " Hz, p95 " << p95 << " Hz, largest " << differences.back()
              << " Hz\n";
    EXPECT_LT(p95, 1000.0);
}

// The frequencies file: lines chosen as tle2kepc chooses, each bad line
// refused with its reason and nothing else changed.
TEST(Radio, FrequenciesFileLineByLine)
{
    SatelliteTables satellites = load_bundled_rows(k_year_2018);
    std::string schedule;
    SkySchedule sky = sky_for(satellites, 52.0, -5.0, utc_instant(2018, 1, 21, 9, 30, 0), &schedule);
    // The names tle2kepc writes where the whole name does not fit.
    for (SkySatellite& sat : sky.satellites) {
        sat.name = sat.catalogue == "27607" ? "SO-50" : sat.catalogue == "39444" ? "AO-73" : sat.name;
    }
    const std::string text = "\xEF\xBB\xBF# the station's radios\n"
                             "SO-50  down=436.795 up=145.850\n"
                             "ao73 down=145.950 UP=435.150 inverting   # loosely, any case\n"
                             "25544  down=437.800\n"
                             "\n"
                             "down=145.8\n"
                             "FO-29 down=abc\n"
                             "FO-29 down=0.5\n"
                             "FO-29 sideband=usb\n"
                             "FO-29 inverting\n"
                             "XO-99 down=145.9\n"
                             "ISS up=145.990\n"             // line 12: adds to line 4
                             "iss down=437.800\n"           // 13: given on line 4
                             "SO-50 down=145.9 down=145.9\n" // 14: twice on one line
                             "27607 down=437.1\n"           // 15: adds to line 2, by its number
                             "ISS offset=-1.2\n"            // 16: the radio's calibration for the ISS
                             "ISS offset=0.5\n"             // 17: a second one
                             "SO-50 offset=99\n";           // 18: beyond 50 kHz
    const std::vector<std::string> problems = read_frequencies(text, &sky);
    EXPECT_EQ(problems, (std::vector<std::string>{
                            "frequencies: line 6: it names no satellite before \"down=145.8\"",
                            "frequencies: line 7: \"down=abc\" is not a frequency in MHz (1 to 300000)",
                            "frequencies: line 8: \"down=0.5\" is not a frequency in MHz (1 to 300000)",
                            "frequencies: line 9: \"sideband=usb\" is neither down=MHz, up=MHz, offset=kHz, ppm=N nor inverting",
                            "frequencies: line 10: it gives no frequency (down=MHz or up=MHz)",
                            "frequencies: line 11: no satellite of kepc.dat is \"XO-99\"",
                            "frequencies: line 13: down=437.8 is given for ISS (ZARYA) on an earlier line",
                            "frequencies: line 14: \"down=145.9\" is given twice",
                            "frequencies: line 17: an offset is given for ISS (ZARYA) on an earlier line",
                            "frequencies: line 18: \"offset=99\" is not an offset in kHz (-50 to 50)",
                        }));
    std::map<std::string, const Radio*> radios;
    for (const SkySatellite& sat : sky.satellites) {
        if (sat.radio.any()) {
            radios[sat.name] = &sat.radio;
        }
    }
    ASSERT_EQ(radios.size(), 3u);
    EXPECT_EQ(radios.at("SO-50")->down, (std::vector<double>{436.795e6, 437.1e6}));
    EXPECT_EQ(radios.at("SO-50")->up, std::vector<double>{145.85e6});
    EXPECT_FALSE(radios.at("SO-50")->inverting);
    EXPECT_TRUE(radios.at("AO-73")->inverting);
    EXPECT_EQ(radios.at("AO-73")->up, std::vector<double>{435.15e6});
    EXPECT_EQ(radios.at("ISS (ZARYA)")->down, std::vector<double>{437.8e6});
    EXPECT_EQ(radios.at("ISS (ZARYA)")->up, std::vector<double>{145.99e6});
    EXPECT_EQ(radios.at("ISS (ZARYA)")->offset, -1200.0);
    EXPECT_EQ(radios.at("SO-50")->offset, 0.0);
}

// The Doppler arithmetic at a range rate of 5 km/s receding (16.678 parts
// in a million), and the FM channels through real passes.
TEST(Radio, ShiftsAndChannels)
{
    EXPECT_NEAR(downlink_heard(437.8e6, 5.0), 437.8e6 - 7301.74, 0.05);
    EXPECT_NEAR(uplink_sent(145.85e6, 5.0), 145.85e6 + 2432.52, 0.05);
    EXPECT_NEAR(downlink_heard(437.8e6, -5.0), 437.8e6 + 7301.74, 0.05);
    // One's own signal through a transponder, uplink held: both shifts add,
    // unless the transponder inverts, where the uplink's comes back turned.
    EXPECT_NEAR(own_signal_drift(435.15e6, 145.95e6, false, 5.0), -(7257.54 + 2434.18), 0.05);
    EXPECT_NEAR(own_signal_drift(435.15e6, 145.95e6, true, 5.0), 7257.54 - 2434.18, 0.05);

    SatelliteTables satellites = load_bundled_rows(k_year_2018);
    std::string schedule;
    const SkySchedule sky = sky_for(satellites, 52.0, -5.0, utc_instant(2018, 1, 21, 9, 30, 0), &schedule);
    int passes = 0;
    for (const SkySatellite& sat : sky.satellites) {
        for (const SkyPass& pass : sat.passes) {
            const std::vector<ChannelStep> steps = channel_steps(pass, 436.795e6, 5000.0, k_most_channels);
            ASSERT_FALSE(steps.empty());
            EXPECT_EQ(steps.front().t, pass.listed.aos_time);
            for (std::size_t i = 0; i < steps.size(); ++i) {
                // Whole channels, one step at a time, in time order within
                // the pass, each the channel nearest the heard frequency.
                EXPECT_NEAR(std::fmod(steps[i].frequency, 5000.0), 0.0, 1e-6);
                if (i > 0) {
                    EXPECT_NEAR(std::fabs(steps[i].frequency - steps[i - 1].frequency), 5000.0, 1e-6);
                    EXPECT_GE(steps[i].t, steps[i - 1].t);
                }
                EXPECT_LE(steps[i].t, pass.listed.los_time);
            }
            // The heard frequency at LOS lies within half a step of the last channel.
            EXPECT_LE(std::fabs(downlink_heard(436.795e6, pass.track.back().range_rate) - steps.back().frequency),
                      2500.0 + 1e-6);
            ++passes;
        }
    }
    EXPECT_GT(passes, 100);
}

// The program with a frequencies file: its bad lines named, the Doppler
// and events files written in their forms, in time order.
TEST(Orbisky, DopplerAndEventsFiles)
{
    const std::string dir = make_scratch_dir();
    int clock_year = 0;
    int base = 0;
    write_text_file(dir + "/kepc.dat", element_file_for_today(&clock_year, &base));
    write_text_file(dir + "/qthbbs", "HOME\n52 -5 20 " + std::to_string(base) + " UTC0 schedule.txt\n");
    write_text_file(dir + "/frequencies", "25544 down=437.800\nFO-29 down=435.850 up=145.950 inverting\nXX down=1\n");
    ASSERT_EQ(run_shell_in(dir, "\"$ORBIMOND\" </dev/null").status, 0);
    const ProcessResult run = run_shell_in(dir, "'" + std::string(ORBISKY_EXE) +
                                                    "' --doppler doppler.txt --events events.txt --ics passes.ics 2>&1");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, "orbisky: warning: frequencies: line 3: no satellite of kepc.dat is \"XX\"; the line is "
                          "left out\n");
    const std::string doppler = read_text_file(dir + "/doppler.txt");
    const std::string calendar = read_text_file(dir + "/passes.ics");
    // The format's name, version and fields first; then every line once,
    // in time order within its pass, its link named, its pass one of the
    // calendar's.
    ASSERT_EQ(doppler.substr(0, doppler.find('\n')),
              "# orbisky doppler 2: utc catalogue pass link nominal_hz shift_hz name");
    const std::regex doppler_line("([0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}Z) (25544|24278) ([0-9]+\\.[0-9]-[A-Z0-9_-]+) "
                                  "(down 437800000|down 435850000|up 145950000) (-?[0-9]+) (ISS \\(ZARYA\\)|JAS-2 \\(FO-29\\))");
    std::istringstream lines(doppler.substr(doppler.find('\n') + 1));
    int count = 0;
    std::set<std::string> seen;
    std::map<std::string, std::string> last_of_pass;
    for (std::string line; std::getline(lines, line); ++count) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, doppler_line)) << line;
        EXPECT_TRUE(seen.insert(line).second) << "given twice: " << line;
        EXPECT_LE(last_of_pass[m[3]], m[1].str()) << line;
        last_of_pass[m[3]] = m[1];
        EXPECT_NE(calendar.find("UID:" + m[3].str() + "."), std::string::npos) << m[3];
        // A shift a low orbit can give: under 7.8 km/s of range rate.
        const long nominal = std::stol(m[4].str().substr(m[4].str().find(' ') + 1));
        EXPECT_LT(std::labs(std::stol(m[5])), nominal / 38000 + 1) << line;
    }
    EXPECT_GT(count, 100);
    const std::string events = read_text_file(dir + "/events.txt");
    ASSERT_EQ(events.substr(0, events.find('\n')),
              "# orbisky events 2: utc catalogue pass event azimuth elevation name");
    // Each event with where the satellite is: on the horizon at AOS and
    // LOS (the schedule's half degree), above it between.
    const std::regex event_line("[0-9T:Z-]{20} [0-9-]+ [0-9]+\\.[0-9]-[A-Za-z0-9_-]+ (aos|max|los|shadow-in|shadow-out) "
                                "([0-9]+\\.[0-9]) (-?[0-9]+\\.[0-9]) .+");
    std::istringstream event_lines(events.substr(events.find('\n') + 1));
    std::string last;
    int kinds[2] = {0, 0};
    for (std::string line; std::getline(event_lines, line);) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, event_line)) << line;
        const double azimuth = std::stod(m[2]);
        const double elevation = std::stod(m[3]);
        EXPECT_LT(azimuth, 360.0) << line;
        if (m[1] == "aos" || m[1] == "los") {
            EXPECT_LT(std::fabs(elevation), 1.0) << line;
        } else {
            EXPECT_GT(elevation, -1.0) << line;
        }
        EXPECT_LE(last.substr(0, 20), line.substr(0, 20));
        last = line;
        kinds[0] += line.find(" aos ") != std::string::npos;
        kinds[1] += line.find(" los ") != std::string::npos;
    }
    EXPECT_EQ(kinds[0], kinds[1]);
    EXPECT_GT(kinds[0], 50);

    // The manual's examples read both files as it says.
    const std::string manual =
        run_shell_in(".", "groff -man -Tascii -P-cbou '" ORBIMOND_SOURCE_DIR "/man/orbisky.1' 2>/dev/null").output;
    std::vector<std::string> awk;
    std::string python;
    std::istringstream manual_lines(manual);
    for (std::string line; std::getline(manual_lines, line);) {
        const std::size_t at = line.find_first_not_of(' ');
        if (at != std::string::npos && line.compare(at, 5, "awk '") == 0) {
            awk.push_back(line.substr(at));
        }
        if (!python.empty() && at == std::string::npos) {
            break; // the example ends at the blank line after it
        }
        if (at != std::string::npos && (line.compare(at, 8, "for line") == 0 || !python.empty())) {
            python += line.substr(std::min(at, static_cast<std::size_t>(7))) + "\n";
        }
    }
    ASSERT_EQ(awk.size(), 2u) << manual;
    const std::string rises = run_shell_in(dir, awk[0]).output;
    EXPECT_EQ(static_cast<int>(std::count(rises.begin(), rises.end(), '\n')), kinds[0]);
    EXPECT_TRUE(std::regex_search(rises, std::regex("^[0-9T:Z-]{20} [0-9.]+ -?[0-9.]+ [0-9]+\\.[0-9]-")));
    const std::string tuned = run_shell_in(dir, awk[1]).output;
    EXPECT_TRUE(std::regex_search(tuned, std::regex("^[0-9T:Z-]{20} 43[57][0-9]{6}\n"))) << tuned.substr(0, 200);
    write_text_file(dir + "/rises.py", python);
    const std::string by_python = run_shell_in(dir, "python3 rises.py").output;
    EXPECT_EQ(static_cast<int>(std::count(by_python.begin(), by_python.end(), '\n')), kinds[0]) << by_python;

    // Without the bad line the same files: a refused line changes nothing.
    write_text_file(dir + "/frequencies", "25544 down=437.800\nFO-29 down=435.850 up=145.950 inverting\n");
    const ProcessResult again = run_shell_in(dir, "'" + std::string(ORBISKY_EXE) +
                                                      "' --doppler doppler2.txt --events events2.txt 2>&1");
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.output, "");
    EXPECT_TRUE(read_text_file(dir + "/doppler2.txt") == doppler);
    EXPECT_TRUE(read_text_file(dir + "/events2.txt") == events);

    // Asked for Doppler shifts with no frequencies: an empty file, and why.
    ASSERT_EQ(run_shell_in(dir, "rm frequencies").status, 0);
    const ProcessResult none = run_shell_in(dir, "'" + std::string(ORBISKY_EXE) + "' --doppler doppler3.txt 2>&1");
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(none.output, "orbisky: warning: no satellite has frequencies (the file frequencies names none); the "
                           "Doppler file is empty\n");
    EXPECT_EQ(read_text_file(dir + "/doppler3.txt"),
              "# orbisky doppler 2: utc catalogue pass link nominal_hz shift_hz name\n");
}
