/*
 * Turns the schedule's times, angles, names and light events into the short texts of the page, and
 * settles which passes it shows and which of them are over or still to come. shown_passes flattens
 * the satellites into one numbered list in order of rising; its entries point into the schedule,
 * which must outlive them. Times enter as day numbers, become instants through instant_of with the
 * station's base year, and are then written by Clock in local time or UTC. clock_of and coming_of
 * fix the zone and the window for a whole page.
 */
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "common/constants.h"
#include "sky/page/page_parts.h"

namespace page {

std::string format(const char* pattern, ...)
{
    // Most texts fit the buffer at once; a longer one is written again
    // whole into a string of its length, never cut.
    char text[512];
    va_list args;
    va_start(args, pattern);
    va_list again;
    // The first vsnprintf uses up args, so a second write needs this copy, taken beforehand.
    va_copy(again, args);
    const int length = std::vsnprintf(text, sizeof text, pattern, args);
    va_end(args);
    std::string out;
    // A length of 511 still fits; 512 leaves no room for the terminating null and goes the long
    // way. A negative length, a failed conversion, gives an empty string.
    if (length >= 0 && static_cast<std::size_t>(length) < sizeof text) {
        out.assign(text, static_cast<std::size_t>(length));
    } else if (length > 0) {
        out.resize(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(out.data(), out.size(), pattern, again);
        out.resize(static_cast<std::size_t>(length));
    }
    va_end(again);
    return out;
}

std::vector<Listed> shown_passes(const SkySchedule& schedule, const PageOptions& options)
{
    std::vector<Listed> shown;
    for (const SkySatellite& sat : schedule.satellites) {
        for (const SkyPass& pass : sat.passes) {
            if (pass_shown(pass, options)) {
                shown.push_back({&sat, &pass, 0, schedule.station.base_year, pass_identity(sat, pass.listed)});
            }
        }
    }
    // Stable, so passes rising at the same time keep the schedule's satellite order. The numbers
    // are given only after this, and so run from 1 in order of rising, without gaps for passes
    // left out.
    std::stable_sort(shown.begin(), shown.end(),
                     [](const Listed& a, const Listed& b) { return a.pass->listed.aos_time < b.pass->listed.aos_time; });
    for (std::size_t i = 0; i < shown.size(); ++i) {
        shown[i].number = static_cast<int>(i) + 1;
    }
    return shown;
}

Coming coming_of(const SkySchedule& schedule, const PageOptions& options)
{
    // The window runs 24 hours from the later of writing and schedule start; with written at 0 it
    // runs from the start.
    const std::time_t from = std::max(options.written, instant_of(schedule.start_time, schedule.station.base_year));
    return {options.written, from + k_whole_seconds_per_day};
}

bool Coming::over(const Listed& l) const
{
    return instant_of(l.pass->listed.los_time, l.year) <= over_by;
}

bool Coming::holds(const Listed& l) const
{
    // A pass already up still counts, since over() tests its set; one rising exactly at until does
    // not.
    return !over(l) && instant_of(l.pass->listed.aos_time, l.year) < until;
}

namespace {

// The instant of a day number: the second the schedule writes for it.
std::time_t schedule_instant(double t, double year)
{
    return instant_of(t, year);
}

} // namespace

std::string Clock::day(double t) const
{
    return day_at(schedule_instant(t, year));
}

std::string Clock::day_at(std::time_t instant) const
{
    std::string out = instant_text(instant, local, "%a %e %b");
    if (const std::size_t blank = out.find("  "); blank != std::string::npos) {
        out.erase(blank, 1); // "Tue  2 Dec": one blank
    }
    return out;
}

std::string Clock::time(double t, bool seconds) const
{
    return time_at(schedule_instant(t, year), seconds);
}

std::string Clock::time_at(std::time_t instant, bool seconds) const
{
    const std::string out = instant_text(instant, local, seconds ? "%H:%M:%S" : "%H:%M");
    if (!local) {
        return out;
    }
    return out + (marked ? instant_text(instant, true, " %Z") : std::string()) + repeated_hour(instant);
}

std::string Clock::stamp(double t) const
{
    return day(t) + instant_text(schedule_instant(t, year), local, local ? " %H:%M %Z" : " %H:%M UTC");
}

long Clock::day_index(double t) const
{
    // Year and day of the year as one number in the clock's zone: 2 December 2025 gives 2025336.
    // Good for telling days apart, not for counting between them, as 2025365 is followed by
    // 2026001.
    return std::stol(instant_text(schedule_instant(t, year), local, "%Y%j"));
}

std::string Clock::zone(double from, double to) const
{
    if (!local) {
        return "UTC";
    }
    const std::string first = zone_mark(schedule_instant(from, year));
    const std::string last = zone_mark(schedule_instant(to, year));
    return last == first ? first : first + " / " + last;
}

double span_end(const SkySchedule& schedule)
{
    double end = three_days_end(schedule);
    for (const SkySatellite& sat : schedule.satellites) {
        for (const SkyPass& pass : sat.passes) {
            end = std::max(end, pass.listed.los_time);
        }
    }
    return end;
}

Clock clock_of(const SkySchedule& schedule, const PageOptions& options)
{
    Clock clock;
    clock.year = schedule.station.base_year;
    clock.local = !options.zone.empty();
    // zone() reads year and local, so both are set first. A slash in its text means the zone's
    // mark differs between the two ends, and times then carry it; the span reaches to the last
    // set, which may lie past the three days.
    clock.marked = clock.local && clock.zone(schedule.start_time, span_end(schedule)).find('/') != std::string::npos;
    return clock;
}

std::string utc_time(double t, double year)
{
    // Only the year is set: this relies on a new Clock writing UTC.
    Clock utc;
    utc.year = year;
    return utc.time(t);
}

std::string compass(double azimuth, bool degrees)
{
    static const char* const points[16] = {"N", "NNE", "NE", "ENE", "E", "ESE", "SE", "SSE",
                                           "S", "SSW", "SW", "WSW", "W", "WNW", "NW", "NNW"};
    // Brings the angle into 0 to 360, 360 left out: -10 becomes 350, which is 16.06 sectors after
    // the half-sector shift, and the remainder by 16 makes that N.
    const double a = std::fmod(std::fmod(azimuth, 360.0) + 360.0, 360.0);
    const int point = static_cast<int>(std::floor(a / 22.5 + 0.5)) % 16;
    const std::string name = points[point];
    // 359.6 rounds to 360, which is written as 0.
    return degrees ? name + format(" %.0f&#176;", std::round(a) == 360.0 ? 0.0 : std::round(a)) : name;
}

std::string duration_text(double days)
{
    // Rounded before it is split, so 659.7 s reads 11 min 00 s and not 10 min 60 s.
    const long seconds = std::lround(days * k_seconds_per_day);
    if (seconds < 3600) {
        return format("%ld min %02ld s", seconds / 60, seconds % 60);
    }
    return format("%ld h %02ld min", seconds / 3600, seconds % 3600 / 60);
}

std::string short_name(const std::string& name)
{
    const std::size_t open = name.rfind(" (");
    if (open == std::string::npos) {
        return html_text(name);
    }
    if (name.back() != ')') {
        return html_text(std::string_view(name).substr(0, open)); // the nickname cut short in the element file
    }
    const std::string_view nick = std::string_view(name).substr(open + 2, name.size() - open - 3);
    // An amateur designation: two or three letters, a hyphen, digits.
    const std::size_t hyphen = nick.find('-');
    // The length test comes first: with no hyphen, npos fails it and the iterators are not moved
    // by it. ALPHA (AB-12) gives AB-12, ALPHA (BETA) gives ALPHA.
    const bool designation =
        hyphen >= 2 && hyphen <= 3 && hyphen + 1 < nick.size() &&
        std::all_of(nick.begin(), nick.begin() + static_cast<long>(hyphen), [](char c) { return c >= 'A' && c <= 'Z'; }) &&
        std::all_of(nick.begin() + static_cast<long>(hyphen) + 1, nick.end(), [](char c) { return c >= '0' && c <= '9'; });
    return html_text(designation ? nick : std::string_view(name).substr(0, open));
}

const char* light_word(const TrackPoint& p)
{
    switch (light_of(p.shadow)) {
    case Light::sunlit: return "sunlight";
    case Light::penumbra: return "penumbra";
    case Light::umbra: break;
    }
    return "shadow";
}

std::string light_story(const SkyPass& pass, const Clock& clock)
{
    std::string story = std::string("in ") + light_word(pass.track.front());
    const std::vector<ShadowEvent>& events = pass.shadow_events;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const ShadowEvent& e = events[i];
        if (e.change == ShadowChange::umbra_in) {
            story += ", into shadow " + clock.time(e.t);
            if (i > 0 && events[i - 1].change == ShadowChange::penumbra_in) {
                story += format(" (penumbra %.0f s before)", (e.t - events[i - 1].t) * k_seconds_per_day);
            }
        } else if (e.change == ShadowChange::umbra_out) {
            story += ", sunlit from " + clock.time(e.t);
            if (i + 1 < events.size() && events[i + 1].change == ShadowChange::penumbra_out) {
                story += format(" (penumbra %.0f s after)", (events[i + 1].t - e.t) * k_seconds_per_day);
            }
        } else {
            // A penumbra change that no umbra change follows or precedes.
            const bool into = e.change == ShadowChange::penumbra_in;
            const bool paired = into ? i + 1 < events.size() && events[i + 1].change == ShadowChange::umbra_in
                                     : i > 0 && events[i - 1].change == ShadowChange::umbra_out;
            // A paired penumbra change is already told in brackets with its umbra change, so only
            // a lone one, as in a pass that does not reach full shadow, gets words of its own.
            if (!paired) {
                story += (into ? ", into penumbra " : ", sunlit from ") + clock.time(e.t);
            }
        }
    }
    return story;
}

double primary_frequency(const Radio& radio, bool* uplink)
{
    *uplink = radio.down.empty();
    return *uplink ? radio.up.front() : radio.down.front();
}

double primary_shift(const Radio& radio, double range_rate)
{
    bool uplink = false;
    const double f = primary_frequency(radio, &uplink);
    return (uplink ? uplink_sent(f, range_rate) : downlink_heard(f, range_rate)) - f;
}

const char* elevation_class(double highest, const PageOptions& options)
{
    // The limits belong to the class above: a pass of exactly high_class is el-high. The names are
    // those the style sheet colours.
    return highest < options.low_class ? "el-low" : highest < options.high_class ? "el-mid" : "el-high";
}

} // namespace page
