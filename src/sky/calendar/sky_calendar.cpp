#include <cmath>
#include <cstdio>
#include <string>

#include "elements/satellites.h"
#include "orbit/orbit.h"
#include "sky/page/page_parts.h"
#include "sky/sky.h"
#include "station/station.h"
#include "timescale/timescale.h"

namespace {

std::string utc_stamp(std::time_t instant)
{
    return instant_text(instant, false, "%Y%m%dT%H%M%SZ");
}

std::string utc_stamp(double t, double year)
{
    return utc_stamp(instant_of(t, year));
}

// A UID that stays with the pass from run to run: its identity (the
// orbit number to a tenth of a revolution at the MAX moment, as two passes
// can fall in one revolution, one early and one late in it, and the
// satellite's name), and the station's name and place, so that the
// calendars of two stations never share one.
std::string pass_uid(const SkySatellite& sat, const SchedulePass& p, const StationState& place)
{
    char where[64];
    std::snprintf(where, sizeof where, "%+.4f%+.4f", place.station_lat, place.station_lon);
    return pass_identity(sat, p) + "." + uid_text(place.station_name) + where + "@orbisky";
}

} // namespace

std::string pass_identity(const SkySatellite& sat, const SchedulePass& p)
{
    return pass_identity_of(sat.name, sat.elements, p);
}

namespace {

// The zone's abbreviation at t, "CET".
std::string zone_abbreviation(double t, double year)
{
    return instant_text(instant_of(t, year), true, "%Z");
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

// "WSW 250°" as calendar text.
std::string direction(double azimuth)
{
    const double degrees = std::round(azimuth) == 360.0 ? 0.0 : std::round(azimuth);
    return page::compass(azimuth, false) + page::format(" %.0f\u00B0", degrees);
}

// The pass in the page's words: rise, highest point and set in the page's
// clock, with UTC where that is local.
std::string times_text(const SkyPass& pass, const page::Clock& clock, double year)
{
    const SchedulePass& p = pass.listed;
    std::string out = "rises " + clock.day(p.aos_time) + " " + clock.time(p.aos_time) +
                      (clock.local && !clock.marked ? " " + zone_abbreviation(p.aos_time, year) : std::string()) + ", " +
                      direction(pass.track.front().azimuth) + "\nhighest " + clock.time(pass.peak.t) +
                      page::format(", %.0f\u00B0 ", pass.peak.elevation) + direction(pass.peak.azimuth) + "\nsets " +
                      clock.time(p.los_time) + ", " + direction(pass.track.back().azimuth);
    if (clock.local) {
        out += "\nUTC " + page::utc_time(p.aos_time, year) + " to " + page::utc_time(p.los_time, year);
    }
    out += "\n" + page::light_story(pass, clock);
    if (pass.visible) {
        out += "\nvisible " + clock.time(pass.visible_from, false) + " to " + clock.time(pass.visible_to, false) +
               " (sunlit, above 10\u00B0, the Sun below -6\u00B0)";
    }
    return out;
}

} // namespace

std::string sky_calendar(const SkySchedule& schedule, const PageOptions& options)
{
    std::string ics = folded_line("BEGIN:VCALENDAR") + folded_line("VERSION:2.0") +
                      folded_line("PRODID:-//orbimond//orbisky " ORBIMOND_VERSION "//EN") + folded_line("CALSCALE:GREGORIAN");
    const std::string stamp = utc_stamp(options.written);
    const page::Clock clock = page::clock_of(schedule, options);
    for (const SkySatellite& sat : schedule.satellites) {
        for (const SkyPass& pass : sat.passes) {
            if (!pass_shown(pass, options) || !pass.clears) {
                continue;
            }
            const SchedulePass& p = pass.listed;
            // From clearing the station's horizon to going behind it.
            const double from = pass.mask_changes.empty() ? p.aos_time : pass.mask_changes.front().t;
            const double to = pass.mask_changes.empty() ? p.los_time : pass.mask_changes.back().t;
            const std::string summary = page::format(" pass, up to %.0f\u00B0 ", pass.highest) +
                                        page::compass(pass.peak.azimuth, false) + ", " +
                                        page::compass(pass.track.front().azimuth, false) + " to " +
                                        page::compass(pass.track.back().azimuth, false);
            char orbit[32];
            std::snprintf(orbit, sizeof orbit, "\norbit %.0f", p.orbit_number);
            ics += folded_line("BEGIN:VEVENT") + folded_line("UID:" + pass_uid(sat, p, schedule.station)) +
                   folded_line("DTSTAMP:" + stamp) + folded_line("DTSTART:" + utc_stamp(from, schedule.station.base_year)) +
                   folded_line("DTEND:" + utc_stamp(to, schedule.station.base_year)) +
                   folded_line("SUMMARY:" + calendar_text(sat.name + summary)) +
                   folded_line("DESCRIPTION:" + calendar_text(times_text(pass, clock, schedule.station.base_year) + orbit + "\nschedule line: " + pass.line)) +
                   folded_line("TRANSP:TRANSPARENT") +
                   (options.alarm_minutes >= 0 ? alarm(sat, options.alarm_minutes) : std::string()) +
                   folded_line("END:VEVENT");
        }
    }
    return ics + folded_line("END:VCALENDAR");
}
