#include <cmath>
#include <cstdio>
#include <string>

#include "elements/satellites.h"
#include "orbit/orbit.h"
#include "sky/sky.h"
#include "station/station.h"
#include "timescale/timescale.h"

namespace {

std::string utc_stamp(std::time_t instant)
{
    std::tm fields{};
    gmtime_r(&instant, &fields);
    char text[24];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &fields);
    return text;
}

std::string utc_stamp(double t, double year)
{
    return utc_stamp(instant_of(t, year));
}

// A name as UID text: letters, digits and hyphens as they are, any other
// byte as _ and its hexadecimal.
std::string uid_text(std::string_view name)
{
    std::string uid;
    for (unsigned char c : name) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-') {
            uid += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "_%02X", c);
            uid += hex;
        }
    }
    return uid;
}

// A UID that stays with the pass from run to run: the orbit number to a
// tenth of a revolution at the MAX moment (two passes can fall in one
// revolution, one early and one late in it), the satellite's name, and the
// station's name and place, so that the calendars of two stations never
// share one.
std::string pass_uid(const SkySatellite& sat, const SchedulePass& p, const StationState& place)
{
    const double phase = phase_at(sat.elements, p.max_time);
    const int tenth = static_cast<int>(std::floor((phase - std::floor(phase)) * 10.0));
    char orbit[48];
    std::snprintf(orbit, sizeof orbit, "%.0f.%d-", p.orbit_number, tenth);
    char where[64];
    std::snprintf(where, sizeof where, "%+.4f%+.4f", place.station_lat, place.station_lon);
    return orbit + uid_text(sat.name) + "." + uid_text(place.station_name) + where + "@orbisky";
}

// A display alarm the given minutes before AOS.
std::string alarm(const SkySatellite& sat, int minutes)
{
    return folded_line("BEGIN:VALARM") + folded_line("ACTION:DISPLAY") +
           folded_line("TRIGGER:-PT" + std::to_string(minutes) + "M") +
           folded_line("DESCRIPTION:" + calendar_text(sat.name + " rises in " + std::to_string(minutes) +
                                                      (minutes == 1 ? " minute" : " minutes"))) +
           folded_line("END:VALARM");
}

std::string times_text(const SkyPass& pass, double year)
{
    char text[16] = {};
    std::string out;
    const char* const names[3] = {"AOS", "MAX", "LOS"};
    const double times[3] = {pass.listed.aos_time, pass.listed.max_time, pass.listed.los_time};
    for (int i = 0; i < 3; ++i) {
        day_number_to_text(times[i], year, text);
        out += std::string(i == 0 ? "" : "\n") + names[i] + " " + text + " UT";
    }
    return out;
}

} // namespace

std::string sky_calendar(const SkySchedule& schedule, const PageOptions& options)
{
    std::string ics = folded_line("BEGIN:VCALENDAR") + folded_line("VERSION:2.0") +
                      folded_line("PRODID:-//orbimond//orbisky " ORBIMOND_VERSION "//EN") + folded_line("CALSCALE:GREGORIAN");
    const std::string stamp = utc_stamp(options.written);
    for (const SkySatellite& sat : schedule.satellites) {
        for (const SkyPass& pass : sat.passes) {
            if (pass.highest < options.min_elevation) {
                continue;
            }
            const SchedulePass& p = pass.listed;
            char summary[96];
            std::snprintf(summary, sizeof summary, " pass: highest %.0f deg, azimuth %.0f to %.0f", pass.highest,
                          pass.track.front().azimuth, pass.track.back().azimuth);
            char orbit[32];
            std::snprintf(orbit, sizeof orbit, "\norbit %.0f", p.orbit_number);
            ics += folded_line("BEGIN:VEVENT") + folded_line("UID:" + pass_uid(sat, p, schedule.station)) +
                   folded_line("DTSTAMP:" + stamp) + folded_line("DTSTART:" + utc_stamp(p.aos_time, schedule.station.base_year)) +
                   folded_line("DTEND:" + utc_stamp(p.los_time, schedule.station.base_year)) +
                   folded_line("SUMMARY:" + calendar_text(sat.name + summary)) +
                   folded_line("DESCRIPTION:" + calendar_text(times_text(pass, schedule.station.base_year) + orbit + "\nschedule line: " + pass.line)) +
                   folded_line("TRANSP:TRANSPARENT") +
                   (options.alarm_minutes >= 0 ? alarm(sat, options.alarm_minutes) : std::string()) +
                   folded_line("END:VEVENT");
        }
    }
    return ics + folded_line("END:VCALENDAR");
}
