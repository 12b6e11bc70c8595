#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

#include "common/calendar.h"
#include "common/input_text.h"
#include "common/run_constants.h"
#include "sky/sky.h"
#include "timescale/timescale.h"

namespace {

void put_utf8(std::uint32_t c, std::string* out)
{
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

std::string html_text(std::string_view text)
{
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        const std::uint32_t c = next_character(text, &at);
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default:
            if (is_masked_character(c)) {
                out += '?';
            } else if (c < 0x80) {
                out += static_cast<char>(c);
            } else {
                char ref[16];
                std::snprintf(ref, sizeof ref, "&#x%X;", static_cast<unsigned>(c));
                out += ref;
            }
        }
    }
    return out;
}

std::string calendar_text(std::string_view text)
{
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        const std::uint32_t c = next_character(text, &at);
        if (c == '\\' || c == ';' || c == ',') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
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

std::time_t instant_of(double t, double year)
{
    char text[16] = {};
    day_number_to_text(t, year, text);
    static const char* const months = "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";
    const std::string_view month(text + 2, 3);
    const std::size_t m = std::string_view(months).find(month) / 3;
    const auto number = [&](int from, int length) { return std::atoi(std::string(text + from, length).c_str()); };
    // The full year: the one of the two digits at or after the base year.
    const long base = 1900 + static_cast<long>(year);
    const long full = base + ((number(5, 2) - base % 100) % 100 + 100) % 100;
    const std::int64_t days = days_from_civil(full, static_cast<int>(m) + 1, number(0, 2));
    return static_cast<std::time_t>(days * 86400 + number(8, 2) * 3600 + number(10, 2) * 60 + number(12, 2));
}

bool zone_is_known(const std::string& zone)
{
    if (zone.empty()) {
        return false;
    }
    // A POSIX rule: a name of three letters or more (or in <>) and an offset.
    std::size_t at = 0;
    if (zone[0] == '<') {
        at = zone.find('>');
        at = at == std::string::npos ? zone.size() : at + 1;
    } else {
        while (at < zone.size() && std::isalpha(static_cast<unsigned char>(zone[at]))) {
            ++at;
        }
        if (at < 3) {
            at = zone.size();
        }
    }
    if (at < zone.size() && (zone[at] == '+' || zone[at] == '-' || std::isdigit(static_cast<unsigned char>(zone[at])))) {
        return true;
    }
    // A zone file.
    const std::string name = zone[0] == ':' ? zone.substr(1) : zone;
    if (name.empty() || name.find("..") != std::string::npos) {
        return false;
    }
    const char* dir = std::getenv("TZDIR");
    const std::string path = name[0] == '/' ? name : std::string(dir != nullptr ? dir : "/usr/share/zoneinfo") + "/" + name;
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string clock_text(std::time_t instant, bool local)
{
    std::tm fields{};
    if (local) {
        localtime_r(&instant, &fields);
    } else {
        gmtime_r(&instant, &fields);
    }
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &fields);
    return text;
}

std::vector<LocalTick> local_ticks(double from, double to, double year)
{
    std::vector<LocalTick> ticks;
    for (double q = std::ceil(from * 96.0) / 96.0; q <= to; q += 1.0 / 96.0) {
        // A hair past the quarter, so that the date text does not fall a
        // second short of it.
        const std::time_t instant = instant_of(q + 1e-7, year);
        std::tm fields{};
        localtime_r(&instant, &fields);
        if (fields.tm_min != 0 || fields.tm_hour % 6 != 0) {
            continue;
        }
        char label[16];
        if (fields.tm_hour == 0) {
            std::strftime(label, sizeof label, "%d %b", &fields);
        } else {
            std::snprintf(label, sizeof label, "%02d", fields.tm_hour);
        }
        ticks.push_back({q, label});
    }
    return ticks;
}

void polar_point(double azimuth, double elevation, double radius, double* x, double* y)
{
    const double r = (90.0 - std::clamp(elevation, 0.0, 90.0)) / 90.0 * radius;
    const double a = azimuth * k_pi / 180.0;
    *x = r * std::sin(a);
    *y = -r * std::cos(a);
}
