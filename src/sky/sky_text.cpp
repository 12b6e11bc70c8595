/*
 * Turns text, instants and directions into what calendars and charts show, and judges whether a
 * time zone string can be used. Calendar text is escaped character by character, then folded into
 * short physical lines. Zone strings are tried first as a written rule, then as the name of a
 * compiled zone file. The local clock functions depend on the zone set for the process, so that
 * must be set before they are called.
 */
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

#include "common/calendar.h"
#include "common/constants.h"
#include "common/input_text.h"
#include "sky/sky.h"
#include "timescale/timescale.h"

namespace {

void put_utf8(std::uint32_t c, std::string* out)
{
    // The number of bytes follows from the size of the code point, the lead byte taking the top
    // bits and each later byte six more. U+00E9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
    if (c < 0x80) {
        *out += static_cast<char>(c);
    } else if (c < 0x800) {
        *out += static_cast<char>(0xC0 | (c >> 6));
        *out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out += static_cast<char>(0xE0 | (c >> 12));
        *out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *out += static_cast<char>(0xF0 | (c >> 18));
        *out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        *out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace


std::string calendar_text(std::string_view text)
{
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        const std::uint32_t c = next_character(text, &at);
        // These three characters have a meaning of their own in iCalendar text values, so each
        // gets a backslash.
        if (c == '\\' || c == ';' || c == ',') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            // A real line break would end the property, so it becomes a backslash and the letter
            // n. This test stands before the masking one, so a newline is never turned into a
            // question mark.
            out += "\\n";
        } else if (is_masked_character(c)) {
            out += '?';
        } else {
            put_utf8(c, &out);
        }
    }
    return out;
}

std::string folded_line(std::string_view line)
{
    std::string out;
    std::size_t room = 75; // octets on this physical line
    for (std::size_t at = 0; at < line.size();) {
        std::size_t next = at;
        next_character(line, &next);
        // The break comes before a character that does not fit, so a multi-byte character is never
        // split. A line of 80 ASCII characters gives 75, then a blank and the other 5. The closing
        // line end is not counted.
        if (next - at > room) {
            out += "\r\n ";
            room = 74; // the leading blank counts
        }
        out.append(line.substr(at, next - at));
        room -= next - at;
        at = next;
    }
    return out + "\r\n";
}

namespace {

// A POSIX TZ rule read to its end: std offset [dst [offset] [,start[/time],end[/time]]].
class ZoneRule {
public:
    explicit ZoneRule(std::string_view text) : s_(text) {}

    // The rule's kind, or unknown when it is not read whole.
    ZoneKind kind()
    {
        if (!name() || !offset(24)) {
            return ZoneKind::unknown;
        }
        if (done()) {
            return ZoneKind::fixed;
        }
        if (!name()) {
            return ZoneKind::unknown;
        }
        // The second offset is optional, so a comma here goes straight to the dates.
        // CET-1CEST,M3.5.0,M10.5.0/3 skips it and ends as ruled, while UTC0 has already returned
        // fixed and EST5EDT gives default_rule below.
        if (!done() && s_[at_] != ',' && !offset(24)) {
            return ZoneKind::unknown;
        }
        if (done()) {
            return ZoneKind::default_rule;
        }
        return take(',') && change() && take(',') && change() && done() ? ZoneKind::ruled : ZoneKind::unknown;
    }

private:
    bool done() const { return at_ == s_.size(); }

    bool take(char c)
    {
        if (!done() && s_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }

    // Up to most digits from at_, within [low, high].
    bool number(std::size_t most, int low, int high)
    {
        std::size_t digits = 0;
        int v = 0;
        // At most three digits are asked for, so v cannot overflow. A further digit stays unread
        // and makes the next part or the final done() fail. The cast is needed because isdigit is
        // undefined for negative char values.
        while (!done() && digits < most && std::isdigit(static_cast<unsigned char>(s_[at_]))) {
            v = v * 10 + (s_[at_++] - '0');
            ++digits;
        }
        return digits > 0 && v >= low && v <= high;
    }

    // Three letters or more, or <...> of letters, digits and signs; the
    // quoted form is there for the digits and signs (<+0330>), so it holds
    // one.
    bool name()
    {
        const std::size_t from = at_;
        if (take('<')) {
            bool numeric = false;
            while (!done() && (std::isalnum(static_cast<unsigned char>(s_[at_])) || s_[at_] == '+' || s_[at_] == '-')) {
                numeric = numeric || !std::isalpha(static_cast<unsigned char>(s_[at_]));
                ++at_;
            }
            // The 1 taken off is the opening bracket: <+0330> leaves 5 characters. The closing
            // bracket is taken last, as that moves at_.
            return at_ - from - 1 >= 3 && numeric && take('>');
        }
        while (!done() && std::isalpha(static_cast<unsigned char>(s_[at_]))) {
            ++at_;
        }
        return at_ - from >= 3;
    }

    // [+-]hh[:mm[:ss]], hours up to most_hours.
    bool offset(int most_hours)
    {
        // The sign is optional and is dropped, since only the form is checked, not the value.
        if (!take('+')) {
            take('-');
        }
        if (!number(3, 0, most_hours)) {
            return false;
        }
        for (int part = 0; part < 2 && take(':'); ++part) {
            if (!number(2, 0, 59)) {
                return false;
            }
        }
        return true;
    }

    // Jn, n or Mm.w.d, then an optional /time.
    bool change()
    {
        bool date = false;
        // Jn counts from 1 and leaves out 29 February; plain n counts from 0 and includes it,
        // hence the different lower limits. In the M form, week 5 means the last such weekday of
        // the month.
        if (take('J')) {
            date = number(3, 1, 365);
        } else if (take('M')) {
            date = number(2, 1, 12) && take('.') && number(1, 1, 5) && take('.') && number(1, 0, 6);
        } else {
            date = number(3, 0, 365);
        }
        // The time after the slash has the form of an offset, so it may carry a sign and run to
        // 167 hours.
        return date && (!take('/') || offset(167));
    }

    std::string_view s_;
    std::size_t at_ = 0;
};

// A compiled zone file begins with its magic.
bool zone_file(const std::string& zone)
{
    // A leading colon is allowed and dropped. The caller has already turned away an empty zone.
    const std::string name = zone[0] == ':' ? zone.substr(1) : zone;
    if (name.empty() || name.find("..") != std::string::npos) {
        return false;
    }
    const char* dir = std::getenv("TZDIR");
    const std::string path = name[0] == '/' ? name : std::string(dir != nullptr ? dir : "/usr/share/zoneinfo") + "/" + name;
    struct stat st {};
    // Only a regular file goes on to be opened; a directory or a pipe ends here.
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return false;
    }
    char magic[4] = {};
    std::FILE* f = std::fopen(path.c_str(), "rb");
    const bool read = f != nullptr && std::fread(magic, 1, sizeof magic, f) == sizeof magic;
    if (f != nullptr) {
        std::fclose(f);
    }
    // The length is given because magic has no terminating zero. A file shorter than four bytes
    // fails in the read already.
    return read && std::string_view(magic, sizeof magic) == "TZif";
}

} // namespace

ZoneKind zone_kind(const std::string& zone)
{
    if (zone.empty()) {
        return ZoneKind::unknown;
    }
    // The written rule wins over a file of the same name. EST has no offset and Europe/Paris stops
    // at the slash, so both fall through to the file lookup.
    const ZoneKind rule = ZoneRule(zone).kind();
    if (rule != ZoneKind::unknown) {
        return rule;
    }
    return zone_file(zone) ? ZoneKind::ruled : ZoneKind::unknown;
}

bool zone_is_known(const std::string& zone)
{
    return zone_kind(zone) != ZoneKind::unknown;
}

std::string zone_mark(std::time_t instant)
{
    std::tm fields{};
    localtime_r(&instant, &fields);
    char name[16];
    std::strftime(name, sizeof name, "%Z", &fields);
    // tm_gmtoff is in seconds east of UTC, so 19800 becomes 330 minutes and the mark ends in
    // UTC+5:30. The sign is taken from the minutes, not the hours, so that an offset of -30
    // minutes still shows as UTC-0:30.
    const long minutes = fields.tm_gmtoff / 60;
    std::string mark = std::string(name) + ", UTC" + (minutes < 0 ? "-" : "+") + std::to_string(std::labs(minutes) / 60);
    if (minutes % 60 != 0) {
        char part[8];
        std::snprintf(part, sizeof part, ":%02ld", std::labs(minutes) % 60);
        mark += part;
    }
    return mark;
}

std::string instant_text(std::time_t instant, bool local, const char* pattern)
{
    std::tm fields{};
    if (local) {
        localtime_r(&instant, &fields);
    } else {
        gmtime_r(&instant, &fields);
    }
    char text[64];
    // strftime returns 0 when the text does not fit, and the buffer must not be read then, so the
    // result is empty.
    return std::strftime(text, sizeof text, pattern, &fields) > 0 ? text : "";
}

std::string repeated_hour(std::time_t instant)
{
    std::tm fields{};
    localtime_r(&instant, &fields);
    // The same hour an hour earlier or later, at another offset.
    for (const int hours : {-1, 1}) {
        const std::time_t other = instant + hours * 3600;
        std::tm o{};
        localtime_r(&other, &o);
        if (o.tm_hour == fields.tm_hour && o.tm_mday == fields.tm_mday && o.tm_gmtoff != fields.tm_gmtoff) {
            // When clocks go back from 03:00 to 02:00, the earlier 02:30 finds another 02:30 an
            // hour later and is the first; the later one finds its twin an hour before and is the
            // second.
            return hours > 0 ? " (first)" : " (second)";
        }
    }
    return "";
}

std::string local_clock(std::time_t instant)
{
    return instant_text(instant, true, "%H:%M %Z") + repeated_hour(instant);
}

std::string clock_text(std::time_t instant, bool local)
{
    return instant_text(instant, local, "%Y-%m-%d %H:%M:%S");
}

std::vector<LocalTick> clock_ticks(double from, double to, double year, bool local)
{
    std::vector<LocalTick> ticks;
    // Quarter-hour steps (96 a day) are needed because some zones are off by part of an hour: at
    // +05:45, local 06:00 is 00:15 UTC. Of these quarters only the local hours 0, 6, 12 and 18 are
    // kept.
    for (double q = std::ceil(from * 96.0) / 96.0; q <= to; q += 1.0 / 96.0) {
        // A hair past the quarter, so that the date text does not fall a
        // second short of it.
        const std::time_t instant = instant_of(q + 1e-7, year);
        const std::string hour_minute = instant_text(instant, local, "%H%M");
        const int hour = std::stoi(hour_minute.substr(0, 2));
        if (hour_minute.substr(2) != "00" || hour % 6 != 0) {
            continue;
        }
        // The tick keeps the unshifted q as its position. Midnight is labelled with the date, the
        // other ticks with the hour.
        ticks.push_back(
            {q, hour == 0 ? instant_text(instant, local, "%d %b") : instant_text(instant, local, "%H"), hour, instant});
    }
    return ticks;
}

std::vector<LocalTick> local_ticks(double from, double to, double year)
{
    return clock_ticks(from, to, year, true);
}

void polar_point(double azimuth, double elevation, double radius, double* x, double* y)
{
    // The zenith is the centre and the horizon the rim; clamping puts anything below the horizon
    // on the rim. With radius 90, elevation 30 gives r = 60.
    const double r = (90.0 - std::clamp(elevation, 0.0, 90.0)) / 90.0 * radius;
    // North is at negative y, the top where y grows downwards, and azimuth runs clockwise from
    // there, so east is at positive x.
    const double a = azimuth * k_pi / 180.0;
    *x = r * std::sin(a);
    *y = -r * std::cos(a);
}
